/*
 * Builds the table of walks that the memory figure types into seven station programs, and turns
 * their events into terminal input. Small helpers compose the longer walks: labels are made first,
 * wrapped as scan events, then joined behind the keys that open the screen. The events stay in
 * scenario form in the table; TtyKeys translates them one at a time when a walk is about to be
 * typed. The codes must match the rows of the database the walk runs on.
 */
#include "bench/stations/memory_walks.h"

#include <cstdio>

#include "bench/stations/station_bench.h"

namespace ostrel::bench {

namespace {

std::vector<std::string> Scans(const std::vector<std::string>& codes) {
    std::vector<std::string> events;
    for (const std::string& code : codes) events.push_back("scan CODE_128 " + code);
    return events;
}

// `first` is taken by value, so the caller's list is left alone and the copy is extended and
// returned.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The carton counter's two demo labels in turn, a full pallet's worth.
std::vector<std::string> CountedLabels(int cartons) {
    std::vector<std::string> codes;
    for (int i = 0; i < cartons; ++i) codes.push_back(i % 2 == 0 ? "JGAQ1100C18BT00001" : "JFUQ1100C18BT00001");
    return Scans(codes);
}

// Box labels of one layout, each a carton of its own: lead then a serial of `digits` from first on.
std::vector<std::string> NumberedLabels(const char* lead, int digits, int first, int cartons) {
    std::vector<std::string> codes;
    for (int i = 0; i < cartons; ++i) {
        char code[32];
        // Pads the serial with zeros to `digits`: lead "E12", 6 digits and first 5501 give
        // E12005501, then E12005502. Consecutive serials keep the labels distinct, and the buffer
        // has room for 31 characters.
        std::snprintf(code, sizeof code, "%s%0*d", lead, digits, first + i);
        codes.push_back(code);
    }
    return Scans(codes);
}

}  // namespace

// Looks the executables up with at(), so a program missing from the settings throws here, before
// anything is measured.
std::vector<MemoryWalk> MemoryWalks(const BenchSettings& settings) {
    const std::vector<std::string> signIn = {"text pack42"};
    // The same number sets how many labels are scanned and appears in the screen's description, so
    // the table tells a quick run's 10 boxes from a full run's 50.
    const int cartons = settings.quick ? 10 : 50;
    // The entries are filled by position, in the order of MemoryWalk's fields: moving a field
    // there silently shifts strings or lists here.
    return {
        {"OstrelIntake",
         settings.programs.at("OstrelIntake"),
         {"RFTERM_COLS=30"},
         signIn,
         // The raw bin's batch is fully packed on these rows: a key passes its notice.
         {"key 5", "scan CODE_128 X101101000001", "key x", "scan CODE_128 Z01000011", "key ENTER"},
         "a new pallet of a batch"},
        {"OstrelCarton",
         settings.programs.at("OstrelCarton"),
         {},
         signIn,
         Then({"key 1", "key 1"}, CountedLabels(cartons)),
         std::to_string(cartons) + " boxes counted"},
        {"OstrelSessionRun",
         settings.programs.at("OstrelSessionRun"),
         {},
         signIn,
         Then({"key 1", "key 1", "scan CODE_128 L01", "scan CODE_128 K71", "key ."},
              NumberedLabels("E12", 6, 5501, cartons)),
         std::to_string(cartons) + " boxes on the add list"},
        {"OstrelMixedRun",
         settings.programs.at("OstrelMixedRun"),
         {},
         signIn,
         Then({"key 1", "key 1"}, NumberedLabels("C0181", 8, 9101, cartons)),
         std::to_string(cartons) + " boxes on the add list"},
        {"OstrelPrecoded",
         settings.programs.at("OstrelPrecoded"),
         {},
         signIn,
         Then({"key 2", "scan CODE_128 VP000111"},
              Scans({"W00020009531", "W00020009532", "W00020009533", "W00020009501"})),
         "the demo's boxes on the add list"},
        {"OstrelChosenRun",
         settings.programs.at("OstrelChosenRun"),
         {},
         signIn,
         Then({"key 1", "fkey 24", "key ENTER", "key 2", "key 1"}, NumberedLabels("C01B1", 8, 10101, cartons)),
         std::to_string(cartons) + " boxes on the add list"},
        {"Yardkeep",
         settings.programs.at("Yardkeep"),
         {"RFTERM_COLS=30"},
         {"key TAB", "text PACK42", "key x"},  // the password field takes the focus from Tab
         {"key 4", "scan CODE_128 P01000143", "key 9"},
         "the send screen of a consignment"},
    };
}

std::string TtyKeys(const std::string& event) {
    const auto after = [&](const std::string& lead) { return event.substr(lead.size()); };
    if (event.starts_with("text ")) return after("text ") + "\r";
    // The named keys must be tested before the general "key " rule, which would otherwise type the
    // letters of "ENTER" or "TAB".
    if (event == "key ENTER") return "\r";
    if (event == "key TAB") return "\t";
    // What follows the prefix is typed with no Enter: "key x" sends "x", while "text pack42" sends
    // "pack42" and a carriage return.
    if (event.starts_with("key ")) return after("key ");
    if (event.starts_with("scan CODE_128 ")) return "\x02" + after("scan CODE_128 ") + "\r";  // prefix ^B, suffix Enter
    if (event == "fkey 24") return "\x1b[B";                                                  // Down
    // An event that matches no rule is typed as it is written, so a walk using another function
    // key needs a rule above first.
    return event;
}

}  // namespace ostrel::bench
