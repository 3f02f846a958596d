#pragma once
// The shift's settings from its command line:
//   shift [--terminals N] [--minutes M] [--faults LIST] [--grown] [--pace human|none]
#include <string>

#include "tests/shift/faults.h"

namespace ostrel::shift {

struct Options {
    int terminals = 12;
    double minutes = 1;
    FaultPlan faults;
    std::string faultNames = "all";
    bool grown = false;
    bool paced = true;
};

// Throws std::invalid_argument with the usage when the line cannot be read.
Options ReadOptions(int argc, char** argv);

}  // namespace ostrel::shift
