#pragma once
// What the two bin entry screens (by weight and by percent full) and the two bin validations
// share: the heading rows, the entry of the bin's line, the typed value and its refusal.

#include <functional>
#include <optional>
#include <string>

#include "domain/batch.h"
#include "domain/packed_bin.h"
#include "domain/packed_produce.h"

namespace ostrel::intake {

// A bin's weight and its percent full are held in 16 bits: a larger figure cannot be stored.
inline constexpr double kLargestBinFigure = 32767;

// Why the value typed in the pass before was refused; none when it was taken.
using BinRefusal = const char*;

// Clears the screen and runs passes of an entry screen while a pass asks to go again; an
// error ends the screen, reported under its name. A pass that refuses the typed value sets
// the refusal, which the next pass shows.
void RunBinEntry(const char* source, const std::function<bool(BinRefusal& refusal)>& pass);

// After the bin's validation: the screen is cleared; true when the entry is to be made again.
bool AgainAfterValidation(bool doneWithBin);

// The terminal session is lost: every later read answers at once with nothing, so a screen
// that asked again would never end.
bool TerminalLost();

// Prints the title and the bin, batch and line number rows.
void PrintBinEntryHeading(const char* title, const clsPackedBin& objBin, const clsBatch& objBatch);

// Loads the bin's entry for the batch and the bin's line, and says whether it is on file.
// False when it could not be read (reported): the entry must then not be written.
bool LoadBinEntry(clsPackedBin& objBin, const clsBatch& objBatch, clsPackedProduce& objEntry);

// Reads the value typed at (col, row): six characters, whole numbers. None when the terminal
// was lost meanwhile.
std::optional<std::string> ReadBinValue(int col, int row);

// "Invalid entry! Try again." and the reason below it, with the refusal tone, under the
// heading of the pass that asks again (its title clears the screen). Nothing when there was
// no refusal.
void PrintBinRefusal(BinRefusal reason);

}  // namespace ostrel::intake
