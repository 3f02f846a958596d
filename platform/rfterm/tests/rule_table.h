#pragma once
// The rule tables that the script backend's tests and the tty's tmux test share: a case a
// line, its parts separated by the word ":", keys named as tmux names them.

#include <string>
#include <vector>

#include "platform/rfterm/event.h"

namespace ostrel::rfterm {

struct RuleCase {
    int line = 0;
    std::vector<std::string> head;    // what the case sets up
    std::vector<std::string> keys;    // what is typed, in order
    std::vector<std::string> answer;  // what the terminal answers
};

// Reads "HEAD : KEYS : ANSWER" lines, skipping blank and '#' lines; a line whose head or
// answer has not the given number of words is a failure of the test.
std::vector<RuleCase> ReadRuleTable(const char* path, std::size_t headWords, std::size_t answerWords);

// A key of a table as the script event that tty key gives (README.md, "tty keys"): a
// printable character, Enter, BSpace, Escape, Up, Left, Right, Down, End, F1, F3 .. F12, or
// scan:DATA for a scanner's barcode.
Event KeyOf(const std::string& key);
std::vector<Event> KeysOf(const std::vector<std::string>& keys);

}  // namespace ostrel::rfterm
