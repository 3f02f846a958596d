#pragma once
// Whether the terminal session has been lost: a prompt answered by a lost session returns
// empty text like any other, so a screen asks the terminal before it takes the answer.

#include "platform/rfterm/terminal.h"

namespace ostrel::intake {

inline bool TerminalSessionLost() { return rfterm::TerminalIO().ReadLastError() != 0; }

}  // namespace ostrel::intake
