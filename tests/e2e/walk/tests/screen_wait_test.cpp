/*
 * Feeds hand-written screen rows and transcripts to CaptionKeys and FinalWait and checks what they
 * read back. No program is run, so each transcript must carry the lines the parser relies on, in
 * order: menu before the popup that uses it, screen before its rows, and a "-> lost" line to end
 * the wait. Each optional result is asserted before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/walk/screen_wait.h"

namespace ostrel::e2e {
namespace {

TEST(WalkCaptions, KeysOfEveryCaptionOnARowOnce) {
    const std::vector<std::string> rows = {
        "|[Add Boxes to P0000>|",  "|Scan - Add Box      |", "|1 - Finalise        |",
        "|. - Cancel          |",  "| 1 - Send  2 - Back |", "|F3 - Sales Advice   |",
        "|Qty 12-3  20/12 - x |",  // no caption: a figure and a date
        "|   4 -      5 - Back|",  // captions whose text went on to the next row, and one beside them
        "| Confirm   6 - Go 7 -|", "|             Back   |",
    };
    // The second row's 1 is dropped as a repeat, so the order is that of first appearance, top to
    // bottom and left to right.
    EXPECT_EQ(CaptionKeys(rows), (std::vector<std::string>{"1", ".", "2", "F3", "4", "5", "6", "7"}));
}

TEST(WalkWait, TheWaitTheScriptsEndAnsweredWithItsWidgetsAndMenu) {
    const std::vector<std::string> transcript = {
        "print 0 0 5 \"[Old]\"",
        "draw 1 button 0 5 10 0 \"gone\"",
        "print 0 0 5 \"[Pick]\"",  // a new screen takes every widget off
        "menu \"MenuCons\" 1 2 22 6 \"C00002-BRACKEN\" \"C00001 \\\"x\\\"\"",
        "draw 2 popup 1 2 22 6 \"C00002-BRACKEN\"",
        "draw 3 repeater 26 5 2 0 \"^\"",
        "draw 4 repeater 26 9 2 0 \"\"",  // disabled: shows nothing
        "draw 5 button 0 6 8 0 \"P000075\"",
        "erase 5",
        "screen",
        "|[Pick]                      |",
        "|                            |",
        "| C00002-BRACKEN             |",
        "|                            |",
        "|                            |",
        "|                          ^ |",
        "read",
        "-> key \"2\"",
        "screen",
        "|[Pick]                      |",
        "|                            |",
        "| C00002-BRACKEN             |",
        "|                            |",
        "|                            |",
        "|                          ^ |",
        "read",
        "-> lost 18",
        // The program reads on after the loss: its error box.
        "print 0 2 5 \"--------- Error ----\"",
        "screen",
        "|--------- Error ----         |",
        "read",
        "-> lost 18",
    };
    const auto wait = FinalWait(transcript);
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->wait, "read");
    // The first loss counts: five lines follow it, so its index is size - 6, and the error box
    // stays out of the result.
    EXPECT_EQ(wait->lost_line, transcript.size() - 6);
    // Attribute 5 has bit 4 set, so the second print discards widget 1. The survivors come in id
    // order, 2 then 3.
    ASSERT_EQ(wait->widgets.size(), 2u);
    EXPECT_EQ(wait->widgets[0].type, "popup");
    // The draw line carries only the popup's shown text; the items come from the menu line before
    // it, with their escapes undone.
    EXPECT_EQ(wait->widgets[0].items, (std::vector<std::string>{"C00002-BRACKEN", "C00001 \"x\""}));
    EXPECT_EQ(wait->widgets[1].shown, "^");
}

TEST(WalkWait, APromptOrMenuAndAProgramThatEnded) {
    const std::vector<std::string> prompt = {"menu \"M\" 0 1 20 3 \"One\" \"Two\"", "screen", "|x|", "runmenu \"M\"",
                                             "-> lost 18"};
    const auto menu = FinalWait(prompt);
    ASSERT_TRUE(menu);
    // The runmenu line names only "M"; its items are looked up from the stored menu of that name.
    EXPECT_EQ(menu->menu_items, (std::vector<std::string>{"One", "Two"}));
    const auto field = FinalWait({"screen", "|x|", "prompt 6 5 10 288 \"\"", "-> lost 18"});
    ASSERT_TRUE(field);
    // The length is the first number after "prompt ", here 6; the numbers after it are not read.
    EXPECT_EQ(field->prompt_length, 6);
    // Without a "-> lost" line the script never ran out, so there is no final wait even though a
    // read was answered.
    EXPECT_FALSE(FinalWait({"screen", "|x|", "read", "-> key \".\"", "print 0 2 17 \"Bye\""}));
}

}  // namespace
}  // namespace ostrel::e2e
