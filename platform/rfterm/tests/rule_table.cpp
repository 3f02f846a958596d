/*
 * Turns a text table into cases, and their key names into script events. ReadRuleTable splits each
 * line into words and keeps the keys as text; KeysOf converts them later, one event per name, in
 * order. A malformed line is reported and skipped, while an unknown key name throws.
 */
#include "platform/rfterm/tests/rule_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ostrel::rfterm {

std::vector<RuleCase> ReadRuleTable(const char* path, std::size_t headWords, std::size_t answerWords) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<RuleCase> cases;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream words(text);
        std::vector<std::string> parts[3];
        int part = 0;
        for (std::string word; words >> word;) {
            // Only a line's first word can start a comment, so "3 : # : 1" still types a '#' key.
            if (word.front() == '#' && part == 0 && parts[0].empty()) break;
            if (word == ":") {
                ++part;
            } else if (part < 3) {
                // Words after a third ":" are dropped to stay inside the array; the separator
                // count then fails the line below.
                parts[part].push_back(word);
            }
        }
        if (part == 0 && parts[0].empty()) continue;
        if (part != 2 || parts[0].size() != headWords || parts[2].size() != answerWords) {
            ADD_FAILURE() << path << ":" << number << ": not a rule case";
            continue;
        }
        cases.push_back(RuleCase{number, parts[0], parts[1], parts[2]});
    }
    return cases;
}

Event KeyOf(const std::string& key) {
    if (key.rfind("scan:", 0) == 0) return Event::Scan(kSymbologyCode128, key.substr(5));
    // Comes before the named keys, so a lone "F" is the letter, while "F12" reaches the last test
    // and gives function key "12".
    if (key.size() == 1) return Event::Key(key);
    if (key == "Enter") return Event::Enter();
    if (key == "BSpace") return Event::Backspace();
    if (key == "Escape") return Event::Escape();
    if (key == "Up") return Event::FKey(kFKeyUp);
    if (key == "Left") return Event::FKey(kFKeyLeft);
    if (key == "Right") return Event::FKey(kFKeyRight);
    if (key == "Down") return Event::FKey(kFKeyDown);
    if (key == "End") return Event::FKey(kFKeyEnd);
    if (key.size() >= 2 && key.front() == 'F') return Event::FKey(key.substr(1));  // F2 is the scan key
    throw std::invalid_argument("no key named " + key);
}

std::vector<Event> KeysOf(const std::vector<std::string>& keys) {
    std::vector<Event> events;
    for (const std::string& key : keys) events.push_back(KeyOf(key));
    return events;
}

}  // namespace ostrel::rfterm
