#include "terminal/text/message_answer.h"

#include "platform/rfterm/terminal.h"

namespace ostrel {

void AwaitMessageAnswer(int col, int row) {
    rfterm::TerminalIO terminal;
    // Scans too: a scan given at a message is the screen's scan, or refused there aloud.
    terminal.PromptInput("", 1, col, row, "", 0, 1);
    terminal.PassAnswerOn();
}

}  // namespace ostrel
