#pragma once
// The bin validation loop that both measuring modes share: the fill against the limit, the
// alarm when the bin is exactly full, and the operator's choice of what comes next.

#include <functional>
#include <optional>

#include "domain/packed_bin.h"
#include "platform/rfterm/terminal.h"

namespace ostrel::intake {

struct BinValidation {
    const char* source = "";       // the screen's name in error reports
    const char* fullText = "";     // the row shown when the fill equals the limit
    const char* reenterText = "";  // option 2
    int16_t fill = 0;
    // None when there is nothing to compare with: no message, and Enter finalises nothing.
    std::optional<int16_t> limit;
    // Prints the figure rows of each pass.
    std::function<void(rfterm::TerminalIO&)> printFigures;
    // Option 3 after a line number was chosen (now the bin's): the screen's result.
    std::function<bool()> useAnotherLine;
};

// Runs the screen until the operator chooses; true when the operator is done with the bin,
// false when the entry is to be made again (also after an error, or once the terminal is lost).
bool RunBinValidation(clsPackedBin& objBin, const BinValidation& validation);

}  // namespace ostrel::intake
