#pragma once
// The shift's settings from its command line:
//   shift [--terminals N[,N...]] [--minutes M] [--faults LIST] [--grown] [--pace human|none]
// Several counts of terminals run one shift each, in turn, on a fresh cluster each, and are
// set side by side at the end.
#include <string>
#include <vector>

#include "tests/shift/faults.h"

namespace ostrel::shift {

struct Options {
    int terminals = 12;             // of this shift
    std::vector<int> terminalRuns;  // every count asked for, in order (terminals is the first)
    double minutes = 1;
    FaultPlan faults;
    std::string faultNames = "all";
    bool grown = false;
    bool paced = true;
};

// Throws std::invalid_argument with the usage when the line cannot be read.
Options ReadOptions(int argc, char** argv);

}  // namespace ostrel::shift
