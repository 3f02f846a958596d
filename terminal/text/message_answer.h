#pragma once
// The wait after a message that asks for nothing (a refusal, "Pallet Check OK"): the input that
// clears it is the operator's next entry on the screen beneath, never used up on the message.

namespace ostrel {

// Waits in a one-character field at (col, row) for a key, a function key or a scan. The screen's
// next read or prompt gets that input as its own, and takes it or refuses it aloud. A message
// that asks for a key ("Press a key") takes the key as its answer instead.
void AwaitMessageAnswer(int col, int row);

}  // namespace ostrel
