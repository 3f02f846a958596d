// The prompt rules on the script backend. The key cases come from prompt_rules.txt, which
// the tty's tmux test runs too; the cases below it are inputs only a script delivers
// (typed text as a whole, widget events).

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/tests/rule_table.h"

namespace ostrel::rfterm {
namespace {

// Control characters in caret form, as the probe shows them.
std::string Visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            out += '^';
            out += static_cast<char>(c + 64);
        } else {
            out += c;
        }
    }
    return out;
}

TEST(PromptRules, TheTableOfKeysAnswersAsOnTheTty) {
    // LENGTH FLAGS : KEYS : ANSWER TYPE
    const std::vector<RuleCase> cases = ReadRuleTable(RFTERM_PROMPT_RULES, 2, 2);
    ASSERT_GE(cases.size(), 10u);
    for (const RuleCase& one : cases) {
        SCOPED_TRACE("prompt_rules.txt:" + std::to_string(one.line));
        ScriptBackend& script = UseScript(KeysOf(one.keys));
        TerminalIO io;
        const std::string answer = io.PromptInput("", std::stoi(one.head[0]), 0, 10, "", 0, std::stoi(one.head[1]));
        EXPECT_EQ(Visible(answer), one.answer[0]);
        EXPECT_EQ(io.ReadInputType(), std::stoi(one.answer[1]));
        EXPECT_EQ(io.ReadLastError(), kNoError);
        EXPECT_EQ(script.Remaining(), 0u);  // the last key answered, none before it
    }
}

TEST(PromptRules, TypedTextAndWidgetsAnswerOnlyWhatTheyFit) {
    const struct {
        int length;
        int flags;
        Event offered;
        bool taken;
    } cases[] = {
        {3, kPromptNumeric | kPromptWholeNumber, Event::Text("12abc.5xyz"), false},
        {3, kPromptNumeric | kPromptWholeNumber, Event::Text("12.5"), false},
        {3, kPromptNumeric | kPromptWholeNumber, Event::Text("-12"), true},
        {6, kPromptNumeric, Event::Text("-12.5"), true},
        {6, kPromptNumeric, Event::Text("1e5"), false},
        {3, 0, Event::Text("abcd"), false},
        {3, 0, Event::Text("abc"), true},
        {3, 0, Event::Text("a\tb"), false},
        {3, 0, Event::Text(""), true},
        {1, 0, Event::Text("ab"), false},
        {1, 0, Event::Text("a"), true},
        {1, kPromptNumeric, Event::Text("a"), false},
        {1, 0, Event::Key("ab"), false},
        {5, 0, Event::Touch(3), false},
        {1, 0, Event::Touch(3), false},
        {5, kPromptNoScan, Event::Scan(5, "9400000000017"), false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(Describe(one.offered) + " at a prompt of " + std::to_string(one.length) + " flags " +
                     std::to_string(one.flags));
        UseScript({one.offered, Event::Text("0")});
        TerminalIO io;
        const std::string answer = io.PromptInput("", one.length, 0, 10, "", 0, one.flags);
        const std::vector<std::string>& lines = TranscriptLines();
        if (one.taken) {
            EXPECT_EQ(answer, one.offered.text.empty() ? "\r" : one.offered.text);
            EXPECT_EQ(lines.back(), "-> " + Describe(Event{one.offered.kind, answer}));
        } else {
            // Skipped as a person's refused key is: the next event answers.
            EXPECT_EQ(answer, "0");
            EXPECT_EQ(lines.end()[-2], "refused " + Describe(one.offered));
            EXPECT_EQ(lines.back(), R"(-> text "0")");
        }
    }
}

TEST(PromptRules, KeysEditTheFieldFromItsDefaultAndTheTranscriptTellsEachOne) {
    UseScript({Event::Backspace(), Event::Key("x"), Event::Key("7"), Event::Enter()});
    TerminalIO io;
    io.PrintAt(0, 2, "Qty:", kPrintText);
    EXPECT_EQ(io.PromptInput("15", 3, 5, 2, "", 0, kPromptNumeric | kPromptWholeNumber), "17");
    EXPECT_EQ(io.ReadInputType(), kInputKey);
    EXPECT_EQ(ScreenRow(2), "Qty: 17             ");
    const std::vector<std::string>& lines = TranscriptLines();
    const auto prompt = std::find(lines.begin(), lines.end(), R"(prompt 3 5 2 288 "15")");
    ASSERT_NE(prompt, lines.end());
    EXPECT_EQ(
        std::vector<std::string>(prompt + 1, lines.end()),
        (std::vector<std::string>{R"(typed key "\b")", R"(refused key "x")", R"(typed key "7")", R"(-> text "17")"}));
    // The field shows the default before the first key, as on the tty.
    EXPECT_EQ(*(prompt - 14), "|Qty: 15             |");
}

}  // namespace
}  // namespace ostrel::rfterm
