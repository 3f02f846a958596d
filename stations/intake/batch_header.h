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

// How the footer names the batch's grower: the bin screen shows the anonymous reference that
// the grower's labels carry, the pallet screen the grower's own reference.
enum class GrowerNamed { ByReference, ByAnonymousReference };

// A rule of "_", then the batch's reference, its grower and block, and its bins and variety,
// on the last rows but one of the screen.
void PrintBatchHeader(rfterm::TerminalIO& terminal, clsBatch& batch, GrowerNamed grower);

}  // namespace ostrel::intake
