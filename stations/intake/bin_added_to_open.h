#pragma once
// The word a screen gives when a bin went into an open batch that the operator did not pick
// for it on that screen.

#include <cstdint>

#include "domain/batch.h"

namespace ostrel::intake {

// The batch state of a batch packed in full that still takes bins at the intake.
bool FullyPackedButOpen(const clsBatch& batch);

// "Bin added to open" and "batch " with the reference, from the row given, then the wait for
// a key; a batch in state R says first why it took the bin ("Batch fully packed!": it is
// still open for bins).
void ShowBinAddedToOpen(const clsBatch& batch, int16_t row);

}  // namespace ostrel::intake
