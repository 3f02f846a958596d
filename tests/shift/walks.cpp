/*
 * Turns a station, a terminal number and a unit number into the input events of one piece of work,
 * and later reads the transcript of the run to tell what became of it. MakeUnit fills the events
 * together with the serials and codes they use, and ReadOutcome takes the same unit again to match
 * the transcript against them, so the two have to agree on codes and screen texts. Serials are
 * computed from the terminal and unit numbers alone, which keeps terminals apart without any
 * shared state. The precoded station also needs the rows of PrecodedCartonsSql in the database
 * before its cartons are scanned.
 */
#include "tests/shift/walks.h"

#include <cstdio>
#include <regex>
#include <string>

namespace ostrel::shift {

namespace {

// The format must take exactly one long. Its width pads but does not cut: "E07%06ld" with 200000
// gives E07200000, and a serial of seven digits would make the code one character longer.
std::string Code(const char* format, long serial) {
    char code[32];
    std::snprintf(code, sizeof code, format, serial);
    return code;
}

void Add(std::vector<std::string>& events, const std::vector<std::string>& more) {
    events.insert(events.end(), more.begin(), more.end());
}

// A quoted text of a transcript line: print COL ROW ATTR "TEXT", draw N label ... "TEXT".
std::string Shown(const std::string& line) {
    const std::size_t open = line.find('"');
    if (open == std::string::npos || (!line.starts_with("print ") && !line.starts_with("draw "))) return "";
    // Takes everything between the first quote and the last character, which is expected to be the
    // closing quote. Lines that are neither print nor draw give an empty text, which none of the
    // readers' patterns match.
    return line.substr(open + 1, line.size() - open - 2);
}

// Every input line counts, not only scans, as does a line such as "-> lost 18"; ReadPallet uses
// this to find where the screens that answer a scan end.
bool IsEvent(const std::string& line) { return line.starts_with("-> "); }

// The counter of the add screen after each scan: " 003 Boxes " or " 003 New   003 Total".
Outcome ReadPallet(const Unit& unit, const std::vector<std::string>& transcript) {
    static const std::regex title(R"(^\[Add Boxes to (P\d+)\]$)");
    // Open at the end, so that it fits both forms of the counter; of " 003 New   003 Total" the
    // first number is taken.
    static const std::regex counter(R"(^ (\d{3}) (Boxes|New))");
    Outcome out;
    int count = 0;
    // Once set it stays set for the rest of the transcript. Without it, a card offered before any
    // finalise question would pass for a confirmation.
    bool finalising = false;
    for (std::size_t i = 0; i < transcript.size(); ++i) {
        const std::string& line = transcript[i];
        const std::string text = Shown(line);
        std::smatch m;
        if (std::regex_search(text, m, title)) {
            out.record = m[1];
            out.numbers.push_back(m[1]);
            // A new title starts a new count; otherwise the first scan would be measured against
            // the last counter of the pallet before.
            count = 0;
        } else if (std::regex_search(text, m, counter)) {
            count = std::stoi(m[1]);
        } else if (text == "Conf Finalise?") {
            finalising = true;
        } else if (text == "!! Other Pallet") {
            out.refusedAsTaken = true;
        } else if (finalising && text == "1 - Print Pallet Card") {
            out.confirmed = true;
        }
        if (!IsEvent(line) || !line.starts_with("-> scan ")) continue;
        // The scan took its carton when the counter went up before the next event.
        int after = count;
        // Looks ahead only as far as the next event, and the last counter in that stretch wins.
        // With 001 shown before the scan and 002 after it, count is 1 and after is 2, so the
        // carton was taken. count itself moves on when the outer loop reaches those lines.
        for (std::size_t j = i + 1; j < transcript.size() && !IsEvent(transcript[j]); ++j) {
            const std::string shown = Shown(transcript[j]);
            if (std::regex_search(shown, m, counter)) after = std::stoi(m[1]);
        }
        // The code is searched with its quotes, so that one code cannot match inside a longer one.
        // Scans of other labels match no code and add nothing, and a unit without codes, as at the
        // Carton station, leaves accepted empty whatever the counter does.
        if (after > count)
            for (std::size_t k = 0; k < unit.codes.size(); ++k)
                if (line.find("\"" + unit.codes[k] + "\"") != std::string::npos)
                    out.accepted.push_back(unit.serials[k]);
    }
    out.shownCount = count;
    // Cartons taken by the screen but not confirmed must not be claimed, so they are dropped here.
    // The record, the numbers and the shown count stay.
    if (!out.confirmed) out.accepted.clear();
    return out;
}

Outcome ReadReceival(const Unit& unit, const std::vector<std::string>& transcript) {
    static const std::regex number(R"(^Receival number is: (RCV\d+))");
    static const std::regex validated(R"(^\[Validate Receival - (RCV\d+)\]$)");
    static const std::regex total(R"(^Total Bin Count: +(\d+))");
    Outcome out;
    bool validating = false;
    for (const std::string& line : transcript) {
        const std::string text = Shown(line);
        std::smatch m;
        if (std::regex_search(text, m, number)) {
            out.record = m[1];
            out.numbers.push_back(m[1]);
        } else if (std::regex_search(text, m, validated)) {
            // Set anew by each validation title, so a total that follows the title of another
            // receival is ignored. The receival number must have been shown first, since an empty
            // record equals no title.
            validating = m[1] == out.record;
        } else if (text == "Bin already in ") {  // kept by an earlier run: the next row says where
            out.refusedAsTaken = true;
        } else if (validating && std::regex_search(text, m, total)) {
            out.shownCount = std::stoi(m[1]);
            // Judged again at each total, so the last one decides: for a unit of three bins, a
            // total of 2 leaves it unconfirmed and a later 3 confirms it.
            out.confirmed = out.shownCount == static_cast<int>(unit.serials.size());
        }
    }
    // Bins are not followed scan by scan as cartons are: the total matches the unit, so all its
    // serials count as accepted, or else none.
    if (out.confirmed) out.accepted = unit.serials;
    return out;
}

Outcome ReadConsignment(const Unit& unit, const std::vector<std::string>& transcript) {
    static const std::regex header(R"(^(C\d{5}) \()");
    static const std::regex pallets(R"(^Pallets: (\d+))");
    Outcome out;
    out.record = unit.resume;  // not new: its number was shown to this terminal before
    for (const std::string& line : transcript) {
        const std::string text = Shown(line);
        std::smatch m;
        // Only the first header is taken, and none at all when the unit resumes a consignment.
        if (out.record.empty() && std::regex_search(text, m, header)) {
            out.record = m[1];
            out.numbers.push_back(m[1]);
        } else if (std::regex_search(text, m, pallets)) {
            out.shownCount = std::stoi(m[1]);
        } else if (text == "Consignment Sent !") {
            // Relies on a pallet count shown earlier in the transcript. accepted stays empty, as a
            // consignment is made of pallets and not of serials.
            out.confirmed = out.shownCount == static_cast<int>(unit.pallets.size());
        }
    }
    return out;
}

}  // namespace

const char* ProgramName(Station station) {
    switch (station) {
        case Station::SessionRun: return "OstrelSessionRun";
        case Station::MixedRun: return "OstrelMixedRun";
        case Station::ChosenRun: return "OstrelChosenRun";
        case Station::Precoded: return "OstrelPrecoded";
        case Station::Carton: return "OstrelCarton";
        case Station::Intake: return "OstrelIntake";
        case Station::Yardkeep: return "Yardkeep";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that checks enum switches can point out a station added without a name.
    return "";
}

std::vector<Station> StationsOfShift(int terminals) {
    // Packers first: stock control loads what they finish.
    static const Station order[] = {Station::SessionRun, Station::Carton,   Station::MixedRun, Station::Intake,
                                    Station::ChosenRun,  Station::Yardkeep, Station::Precoded};
    std::vector<Station> out;
    // The 7 must equal the length of order. Terminal 5 is the first Yardkeep, and terminal 7
    // starts again with SessionRun.
    for (int i = 0; i < terminals; ++i) out.push_back(order[i % 7]);
    return out;
}

// Terminal 0 has 200000 to 206999, and terminal 3 starts at 221000.
long FirstSerial(int terminal) { return 200000 + terminal * kSerialsPerTerminal; }
// 7000 serials in steps of 4 give 1750 units; a unit number from 1750 on would run into the
// serials of the next terminal.
int UnitsPerTerminal() { return static_cast<int>(kSerialsPerTerminal / kCartonsPerPallet); }

std::vector<std::string> SignIn(Station station) {
    // Stock control shows its bay notation after the password: any key passes it.
    if (station == Station::Yardkeep) return {"text pack42", "key x"};
    return {"text pack42"};
}

std::vector<std::string> Leave(Station) { return {"key ."}; }

// The same arguments always give the same serials and events, so a unit can be made again after a
// lost run and will scan the very labels it scanned before.
Unit MakeUnit(Station station, int terminal, int unit, const std::vector<std::string>& pallets,
              const std::string& resume) {
    Unit u{station, {}, {}, {}, pallets, resume};
    // Terminal 3, unit 2 starts at 221000 + 2 * 4 = 221008. The step is four for every station, so
    // receivals of three bins leave one number unused between them.
    const long first = FirstSerial(terminal) + static_cast<long>(unit) * kCartonsPerPallet;
    // Serials, codes and events grow together. ReadPallet depends on codes[k] being the label of
    // serials[k].
    const auto cartons = [&](const char* format) {
        for (int k = 0; k < kCartonsPerPallet; ++k) {
            u.serials.push_back(first + k);
            u.codes.push_back(Code(format, first + k));
            u.events.push_back("scan CODE_128 " + u.codes.back());
        }
    };
    // Finalise, confirm, confirm the under-full pallet, no card.
    const std::vector<std::string> finalise = {"key 1", "key ENTER", "key ENTER", "key 2"};
    // A look at the owner's open pallets (ADD's list), left with "." for a new pallet: the
    // day's finalised pallets stay open until they are sold, so the list is read over hundreds.
    const std::vector<std::string> lookAtOpenPallets = {"key 2", "key ."};
    switch (station) {
        case Station::SessionRun:
            // Line 01 under block 91, Tamsin Orchards' open Gala batch (09_session_run.sql).
            Add(u.events, lookAtOpenPallets);
            Add(u.events, {"key 1", "key 1", "scan CODE_128 L01", "scan CODE_128 K91", "key ."});
            cartons("E07%06ld");
            Add(u.events, finalise);
            break;
        case Station::MixedRun:
            Add(u.events, lookAtOpenPallets);
            Add(u.events, {"key 1", "key 1"});
            cartons("C0181%08ld");  // block 81 (14_mixed_run.sql)
            Add(u.events, finalise);
            break;
        case Station::ChosenRun:
            // BT00120, the sixth of the batch list on every demo file (16_chosen_run.sql).
            Add(u.events,
                {"key 1", "fkey 24", "fkey 24", "fkey 24", "fkey 24", "fkey 24", "key ENTER", "key 2", "key 1"});
            cartons("C01B1%08ld");
            Add(u.events, finalise);
            break;
        case Station::Precoded:
            Add(u.events, lookAtOpenPallets);
            Add(u.events, {"key 1", "key 1"});
            cartons("W0002%07ld");  // on file: PrecodedCartonsSql
            Add(u.events, finalise);
            break;
        case Station::Carton:
            // Line labels carry no serial: the pallet counts them.
            Add(u.events, {"key 1", "key 1"});
            // Three labels in turn: JGAQ, JFUQ, JGAQ. Serials and codes stay empty, so only the
            // shown count can tell how many boxes the pallet took.
            for (int k = 0; k < kLabelsPerPallet; ++k)
                u.events.push_back(k % 2 == 0 ? "scan CODE_128 JGAQ1100C18BT00001"
                                              : "scan CODE_128 JFUQ1100C18BT00001");
            // One "key ENTER" fewer than in finalise, so the shared list does not fit here.
            Add(u.events, {"key 1", "key ENTER", "key 2"});
            break;
        case Station::Intake:
            // A new receival at the first site, batched later; each bin weighed.
            Add(u.events, {"key 1", "key ENTER", "key 3"});
            for (int k = 0; k < kBinsPerReceival; ++k) {
                u.serials.push_back(first + k);
                u.codes.push_back(Code("X101106%06ld", first + k));
                // The text typed after each scan rises by ten, giving 300, 310 and 320 for the
                // three bins.
                Add(u.events, {"scan CODE_128 " + u.codes.back(), "text " + std::to_string(300 + 10 * k)});
            }
            Add(u.events, {"key .", "key 1", "key x"});
            break;
        case Station::Yardkeep:
            // A new consignment with what it proposes, each pallet added and confirmed, sent.
            if (resume.empty())
                Add(u.events, {"key 3", "fkey 1"});
            else
                Add(u.events, {"key 4", "widget \"OR Enter Cons#\" " + resume});
            for (const std::string& pallet : pallets) {
                // The label carries the digits of the pallet number behind another prefix: P000007
                // is scanned as P01000007. Each pallet is scanned twice, once after "key 0" and
                // once after "key 3".
                const std::string scan = "scan CODE_128 P01" + pallet.substr(1);
                Add(u.events, {"key 0", scan, "fkey 1", "key .", "key 3", scan, "fkey 1", "key ."});
            }
            Add(u.events, {"key 9", "key 1"});
            break;
    }
    return u;
}

Outcome ReadOutcome(const Unit& unit, const std::vector<std::string>& transcript) {
    switch (unit.station) {
        case Station::Intake: return ReadReceival(unit, transcript);
        case Station::Yardkeep: return ReadConsignment(unit, transcript);
        // The five packing stations share one reader, and a station added later would fall to it
        // too unless it gets a case of its own.
        default: return ReadPallet(unit, transcript);
    }
}

std::string PrecodedCartonsSql(int terminal) {
    // Like the demo's cartons 9531-9538: Packham pears of BT00155, labelled by EMP-ANNA.
    const std::string first = std::to_string(FirstSerial(terminal));
    // generate_series includes its upper end, hence the minus one: terminal 6 gets 242000 to
    // 248999, and the next terminal's rows do not collide with them.
    const std::string last = std::to_string(FirstSerial(terminal) + kSerialsPerTerminal - 1);
    const std::string serials = "generate_series(" + first + ", " + last + ") s";
    // Each serial gets one row in each of three tables, tied together by ItemXID: 242000 becomes
    // 90242000 in all of them. CartonRef holds the bare serial and PackerShedRef the 0002, the two
    // parts of which MakeUnit builds the label for this station.
    return "INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, "
           "RecursionDepth, IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)\n"
           "SELECT 90000000 + s, 90000000 + s, NULL, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0 FROM " +
           serials +
           ";\n"
           "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, EmployeeID)\n"
           "SELECT 90000000 + s, s, '0002', 155501, 0, 155001 FROM " +
           serials +
           ";\n"
           "INSERT INTO tblLabelCache (ItemXID, ProduceTypeID, VarietyID, BrandID, ClassID, GradeID, ItemTypeID, "
           "ColourID, LabelDate)\n"
           "SELECT 90000000 + s, 102, 1201, 1302, 1402, 1503, 100120, 1, '2026-03-12'::timestamp FROM " +
           serials + ";\n";
}

}  // namespace ostrel::shift
