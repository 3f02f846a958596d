#include "foundation/session/refused_tone.h"

#include "platform/rfterm/terminal.h"

namespace ostrel {

// Passes kRefusedTone to the player that rfterm::TonePlayer returns.
void PlayRefusedTone() { rfterm::TonePlayer().Play(kRefusedTone); }

}  // namespace ostrel
