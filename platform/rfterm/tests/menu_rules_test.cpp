// The menu rules on the script backend. The key cases come from menu_rules.txt, which the
// tty's tmux test runs too; the cases below it are inputs only a script delivers (typed
// text, widget events, a lost session).

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/tests/rule_table.h"

namespace ostrel::rfterm {
namespace {

// A menu of `count` items "Item 1" ... on three rows at (2, 10), as the probe stores it.
void StoreItems(int count) {
    MenuObject menu;
    menu.ResetMenu();
    for (int item = 1; item <= count; ++item) menu.AddMenuItem("Item " + std::to_string(item));
    menu.SetMenuGeometry(2, 10, 10, 3);
    menu.StoreMenu("Rule");
}

TEST(MenuRules, TheTableOfKeysAnswersAsOnTheTty) {
    // ITEMS : KEYS : ITEM
    const std::vector<RuleCase> cases = ReadRuleTable(RFTERM_MENU_RULES, 1, 1);
    ASSERT_GE(cases.size(), 10u);
    for (const RuleCase& one : cases) {
        SCOPED_TRACE("menu_rules.txt:" + std::to_string(one.line));
        const std::vector<Event> keys = KeysOf(one.keys);
        ScriptBackend& script = UseScript(keys);
        StoreItems(std::stoi(one.head[0]));
        EXPECT_EQ(MenuObject().RunMenu("Rule"), std::stoi(one.answer[0]));
        EXPECT_EQ(TerminalIO().ReadLastError(), kNoError);
        EXPECT_EQ(script.Remaining(), 0u);  // the last key answered, none before it
        EXPECT_EQ(TranscriptLines().end()[-2], "-> " + Describe(keys.back()));
    }
}

TEST(MenuRules, TypedTextAnswersOnlyWithAnItemTheMenuHas) {
    const struct {
        Event offered;
        int item;  // 0: refused
    } cases[] = {
        {Event::Text("3"), 3},      {Event::Text(" 2 "), 2},
        {Event::Text("item 2"), 2}, {Event::Text(""), 1},  // Enter on the highlighted first item
        {Event::Text("4"), 0},      {Event::Text("0"), 0},
        {Event::Text("Item 9"), 0}, {Event::Key("12"), 0},  // a key is one key, as on the terminal
        {Event::Touch(3, "2"), 0},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(Describe(one.offered));
        UseScript({one.offered, Event::Key("1")});
        StoreItems(3);
        const int item = MenuObject().RunMenu("Rule");
        const std::vector<std::string>& lines = TranscriptLines();
        if (one.item != 0) {
            EXPECT_EQ(item, one.item);
            EXPECT_EQ(lines.end()[-2], "-> " + Describe(one.offered));
        } else {
            // Skipped as a person's refused key is: the next event answers.
            EXPECT_EQ(item, 1);
            EXPECT_EQ(lines.end()[-3], "refused " + Describe(one.offered));
            EXPECT_EQ(lines.end()[-2], R"(-> key "1")");
        }
    }
}

TEST(MenuRules, TheTranscriptTellsEachMoveAndRefusalAndTheScreenComesBack) {
    UseScript({Event::FKey(kFKeyDown), Event::Key("x"), Event::FKey(kFKeyDown), Event::Enter()});
    TerminalIO().PrintAt(0, 10, "under the menu", kPrintText);
    StoreItems(5);
    EXPECT_EQ(MenuObject().RunMenu("Rule"), 3);
    const std::vector<std::string>& lines = TranscriptLines();
    const auto run = std::find(lines.begin(), lines.end(), R"(runmenu "Rule")");
    ASSERT_NE(run, lines.end());
    EXPECT_EQ(std::vector<std::string>(run + 1, lines.end()),
              (std::vector<std::string>{R"(typed fkey "24")", R"(refused key "x")", R"(typed fkey "24")",
                                        R"(-> key "\r")", "item 3"}));
    EXPECT_EQ(*(run - 16 + 10), "|unItem 1    nu      |");  // three rows of ten columns at (2, 10)
    EXPECT_EQ(*(run - 16 + 13), "|                    |");
    EXPECT_EQ(ScreenRow(10), "under the menu      ");
}

TEST(MenuRules, ALostSessionEndsTheMenuAtOnceAndEveryLaterOne) {
    ScriptBackend& script =
        UseScript({Event::FKey(kFKeyDown), Event::Key("x"), Event::Lost(kCommError), Event::Key("1")});
    StoreItems(3);
    MenuObject menu;
    EXPECT_EQ(menu.RunMenu("Rule"), 0);
    EXPECT_EQ(TranscriptLines().end()[-2], "-> lost 1");
    EXPECT_EQ(TerminalIO().ReadLastError(), kCommError);
    EXPECT_EQ(menu.RunMenu("Rule"), 0);
    EXPECT_EQ(script.Remaining(), 1u);
}

TEST(MenuRules, TheEndOfTheScriptEndsAMenuThatRefusedEverything) {
    UseScript({Event::Key("7"), Event::Scan("PAL-42")});
    StoreItems(3);
    EXPECT_EQ(MenuObject().RunMenu("Rule"), 0);
    EXPECT_EQ(TerminalIO().ReadLastError(), kTimeoutError);
}

}  // namespace
}  // namespace ostrel::rfterm
