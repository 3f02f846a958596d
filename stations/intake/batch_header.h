#pragma once
// The active batch at the foot of the packing screens (pallets and bins): one routine, so that
// both name the batch, its grower and its figures the same way.

namespace ostrel {
class clsBatch;
namespace rfterm {
class TerminalIO;
}
}  // namespace ostrel

namespace ostrel::intake {

// A rule of "_", then the batch's reference, its grower and block, and its bins and variety,
// on the last rows but one of the screen.
void PrintBatchHeader(rfterm::TerminalIO& terminal, clsBatch& batch);

}  // namespace ostrel::intake
