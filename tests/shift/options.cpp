#include "tests/shift/options.h"

#include <stdexcept>

namespace ostrel::shift {

namespace {

constexpr const char* kUsage =
    "usage: shift [--terminals N] [--minutes M] [--faults all|none|backends,restart,kill,refuse] [--grown] "
    "[--pace human|none]";

}  // namespace

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value\n" + kUsage);
            return argv[++i];
        };
        try {
            if (arg == "--terminals") {
                options.terminals = std::stoi(value());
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
            throw std::invalid_argument(std::string(e.what()) + "\n" + kUsage);
        }
    }
    if (options.terminals < 1 || options.terminals > 100)
        throw std::invalid_argument(std::string("--terminals is 1 to 100\n") + kUsage);
    if (options.minutes <= 0) throw std::invalid_argument(std::string("--minutes must be above 0\n") + kUsage);
    return options;
}

}  // namespace ostrel::shift
