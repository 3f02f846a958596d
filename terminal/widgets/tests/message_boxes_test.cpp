/*
 * Opens message and error boxes over a prepared screen and checks what they draw, how long they
 * sleep, how many events they read and whether the screen beneath comes back. SetUp draws that
 * screen and keeps a copy of its rows for comparison. Boxes that wait for a key also depend on the
 * clock, which a test can replace with fixed readings.
 */
#include "terminal/widgets/message_boxes.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/os/clock.h"
#include "platform/rfterm/terminal.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/tests/widget_fixture.h"

namespace ostrel::widgets::testing {
namespace {

class MessageBox : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A screen beneath: a title print and a widget of the current screen.
        rfterm::TerminalIO().PrintAt(0, 0, "MAIN MENU", 5);
        CreateButton(1, 10, 10, 1, "Back", screen.WidgetColl, -1);
        screen.WidgetColl.Draw();
        // Taken after the draw, so it holds both the printed title and the button.
        beneath = rfterm::ScreenRows();
    }
    void TearDown() override {
        os::SetClockHook(previousClock);
        WidgetTest::TearDown();
    }
    // The clock reads these milliseconds, one a reading, the last one from then on.
    void ClockReads(std::deque<std::int64_t> readings) {
        previousClock = os::SetClockHook([readings]() mutable {
            const std::int64_t now = readings.front();
            // The last reading stays in the queue, so front() has something to return however
            // often the clock is asked. The list passed in must hold at least one value.
            if (readings.size() > 1) readings.pop_front();
            return now;
        });
    }
    std::vector<std::string> beneath;
    os::ClockHook previousClock = os::SetClockHook({});
};

TEST_F(MessageBox, TimedBoxShowsItsLinesThenRestoresTheScreenBeneath) {
    // SetUp has already drawn and printed, so the transcript is examined from this mark onwards.
    const size_t mark = TranscriptMark();
    ShowMessage(2, false, {Variant("Pallet or Bin"), Variant(" does not exist !")});
    const Texts drawn = Lines("draw ", mark);
    // The message area has four lines. Two are given here, and the other two are drawn as empty
    // labels between the rules.
    EXPECT_EQ(drawn,
              (Texts{"draw 2 label 0 2 20 0 \"-------- Message ---------\"", "draw 3 label 0 3 20 0 \"Pallet or Bin\"",
                     "draw 4 label 0 4 20 0 \" does not exist !\"", "draw 5 label 0 5 20 0 \"\"",
                     "draw 6 label 0 6 20 0 \"\"", "draw 7 label 0 7 20 0 \"--------------------------\""}));
    // The wait is given in seconds and slept in milliseconds: 2 becomes 2000.
    EXPECT_EQ(Lines("sleep ", mark), (Texts{"sleep 2000"}));
    EXPECT_EQ(Lines("erase ", mark), (Texts{"erase 1"}));  // the current screen's widgets leave first
    EXPECT_EQ(rfterm::ScreenRows(), beneath);
    EXPECT_TRUE(Lines("read", mark).empty());
}

TEST_F(MessageBox, KeptOnScreenItStaysUntilRestored) {
    // Six texts for four lines: "Moved !" to "3" fill rows 3 to 6, and "4" and "5" are dropped.
    ShowMessage(2, true, {Variant("Moved !"), Variant("1"), Variant("2"), Variant("3"), Variant("4"), Variant("5")});
    EXPECT_EQ(Row(3), "      Moved !       ");
    EXPECT_EQ(Row(6), "         3          ");  // four lines at most
    EXPECT_EQ(Row(7), "------------------->");  // the rule is wider than the screen
    RestoreMessageScreen();
    EXPECT_EQ(rfterm::ScreenRows(), beneath);
}

TEST_F(MessageBox, NoWaitLeavesTheBoxWithoutButton) {
    const size_t mark = TranscriptMark();
    ShowMessageNoWait({Variant("Working")});
    // Two rules and four message lines. A Continue button would make it seven.
    EXPECT_EQ(Lines("draw ", mark).size(), 6u);
    EXPECT_TRUE(Lines("read", mark).empty());
    EXPECT_EQ(Row(3), "      Working       ");
}

TEST_F(MessageBox, AKeyInTheSecondTheBoxAppearedIsFollowedByAnotherRead) {
    // Both readings fall in second 5, so the first key counts as pressed too early and one more
    // read follows. The third key stays unread, which shows that the repeat happens once.
    ClockReads({5000, 5900});
    Send({Event::Key("1"), Event::Key("2"), Event::Key("3")});
    ShowMessage(0, false, {Variant("Continue?")});
    EXPECT_EQ(Lines("-> "), (Texts{"-> key \"1\"", "-> key \"2\""}));
    EXPECT_EQ(rfterm::ScreenRows(), beneath);
}

TEST_F(MessageBox, AKeyInALaterSecondEndsTheBox) {
    // Just 100 ms apart, but in seconds 5 and 6. Whole seconds are compared, not the time elapsed,
    // so one key is enough here.
    ClockReads({5900, 6000});
    Send({Event::Key("1"), Event::Key("2")});
    const size_t mark = TranscriptMark();
    ShowMessage(0, false, {Variant("Continue?")});
    EXPECT_EQ(Lines("-> ", mark), (Texts{"-> key \"1\""}));
    EXPECT_EQ(Lines("draw ", mark).back(), "draw 8 button 1 9 18 2 \"Continue...\"");
}

TEST_F(MessageBox, TheScriptClockStandsStillSoAReplayAlwaysReadsTwice) {
    Send({Event::Key("1"), Event::Key("2")});
    const size_t mark = TranscriptMark();
    ShowMessage(0, false, {Variant("Continue?")});
    // No readings are set here, so the unmoving clock puts the box and the key in the same second.
    EXPECT_EQ(Lines("-> ", mark).size(), 2u);
}

TEST_F(MessageBox, LongWaitsDoNotOverflow) {
    const size_t mark = TranscriptMark();
    ShowMessage(40, false, {Variant("x")});
    ShowErrorBox(300, {Variant("y")});
    // 40 * 1000 is more than a signed 16-bit number holds, and 300 * 1000 more than an unsigned
    // one.
    EXPECT_EQ(Lines("sleep ", mark), (Texts{"sleep 40000", "sleep 300000"}));
}

TEST_F(MessageBox, TheErrorBoxPrintsInsideTheScreenAndRestoresIt) {
    Send({Event::Key("x")});
    const size_t mark = TranscriptMark();
    ShowErrorBox(0, {Variant("a"), Variant("b"), Variant("c")});
    // This box is printed, not built from widgets. Its rules are cut to the twenty columns and its
    // texts are padded to that width, so whatever was on those rows is covered.
    EXPECT_EQ(Lines("print ", mark),
              (Texts{"print 0 2 5 \"--------- Error ----\"", "print 2 4 1 \"         a          \"",
                     "print 2 5 1 \"         b          \"", "print 2 6 1 \"         c          \"",
                     "print 0 9 17 \"------- Press a Key \"", "print 0 15 1 \"\""}));
    EXPECT_EQ(Lines("-> ", mark), (Texts{"-> key \"x\""}));
    // The screen is brought back from a copy saved under this name.
    EXPECT_EQ(Lines("restore ", mark), (Texts{"restore \"TempErr\""}));
    EXPECT_EQ(rfterm::ScreenRows(), beneath);
}

}  // namespace
}  // namespace ostrel::widgets::testing
