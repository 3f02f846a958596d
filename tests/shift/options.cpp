/*
 * Reads the command line of a shift in one pass, then fills in the default count of terminals and
 * checks the ranges. A later option overrides an earlier one of the same name. Input that cannot
 * be read leaves as one exception type, whichever parser refused it.
 */
#include "tests/shift/options.h"

#include <algorithm>
#include <stdexcept>

namespace ostrel::shift {

namespace {

constexpr const char* kUsage =
    "usage: shift [--terminals N[,N...]] [--minutes M] [--faults all|none|backends,restart,kill,refuse] [--grown] "
    "[--pace human|none]";

// "6,60": one shift of each count, in turn.
std::vector<int> TerminalCounts(const std::string& list) {
    std::vector<int> counts;
    std::size_t from = 0;
    // "6,60" gives 6, then 60: the missing second comma is capped to the length, 4, and from
    // becomes 5, which ends the loop. Because from may equal the length, an empty list or a
    // trailing comma yields an empty count, on which stoi throws.
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        std::size_t used = 0;
        const std::string count = list.substr(from, comma - from);
        counts.push_back(std::stoi(count, &used));
        // stoi stops at the first character that is no digit: "6x" reads as 6 with 1 of 2
        // characters used, and is refused here.
        if (used != count.size()) throw std::invalid_argument("--terminals takes numbers: " + list);
        from = comma + 1;
    }
    return counts;
}

}  // namespace

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value\n" + kUsage);
            // Moves i on as well, so the loop does not take the value for an option.
            return argv[++i];
        };
        try {
            if (arg == "--terminals") {
                options.terminalRuns = TerminalCounts(value());
            } else if (arg == "--minutes") {
                options.minutes = std::stod(value());
            } else if (arg == "--faults") {
                options.faultNames = value();
                options.faults = ReadFaultPlan(options.faultNames);
            } else if (arg == "--grown") {
                options.grown = true;
            } else if (arg == "--pace") {
                const std::string pace = value();
                if (pace != "human" && pace != "none") throw std::invalid_argument("--pace is human or none");
                options.paced = pace == "human";
            } else {
                throw std::invalid_argument("unknown option " + arg);
            }
        } catch (const std::logic_error& e) {
            // stoi and stod throw out_of_range for numbers too large; like invalid_argument it is
            // a logic_error, so both become the type the caller expects.
            throw std::invalid_argument(std::string(e.what()) + "\n" + kUsage);
        }
    }
    // Without --terminals the default of 12 becomes the one run, so the list is never empty when
    // front() is read below.
    if (options.terminalRuns.empty()) options.terminalRuns.push_back(options.terminals);
    for (int terminals : options.terminalRuns)
        if (terminals < 1 || terminals > 100)
            throw std::invalid_argument(std::string("--terminals is 1 to 100\n") + kUsage);
    options.terminals = options.terminalRuns.front();
    if (options.minutes <= 0) throw std::invalid_argument(std::string("--minutes must be above 0\n") + kUsage);
    return options;
}

}  // namespace ostrel::shift
