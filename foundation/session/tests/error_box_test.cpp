/*
 * Checks the message box drawn over an operator's screen against what the fixture records: the
 * terminal transcript, the screen as it stood at each sleep, and the rows left afterwards. A test
 * that reads BoxPrints first calls UseTerminal for the width and the key script, then DrawScreen,
 * whose mark in the transcript separates the screen's own prints from the box's. A box with
 * seconds shows up as one recorded sleep, a box without them as one key taken from the script. The
 * loggers and the error traps are run too, because they end in the same box.
 */
#include "foundation/session/error_box.h"

#include <gtest/gtest.h>

#include "foundation/db/gendb.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {
using rfterm::Event;

using Texts = std::vector<std::string>;

class ErrorBox : public testing::StationTest {
protected:
    // Something on the operator's screen for the box to cover.
    void DrawScreen() {
        // Any TerminalIO writes to the same process-wide transcript, so this short-lived one is
        // enough to fill the screen.
        rfterm::TerminalIO terminal;
        for (int row = 0; row < ScreenRowCount; ++row) terminal.PrintAt(0, row, "screen row " + std::to_string(row), 1);
        // Must come after the last row is printed, or BoxPrints would count screen rows as part of
        // the box.
        shownBefore_ = rfterm::TranscriptLines().size();
    }
    // The prints since the screen was drawn.
    Texts BoxPrints() const {
        // The transcript also holds saves and restores, so only entries beginning with "print" are
        // kept, in the order they were made.
        Texts out;
        const Texts& lines = rfterm::TranscriptLines();
        for (size_t i = shownBefore_; i < lines.size(); ++i)
            if (lines[i].rfind("print", 0) == 0) out.push_back(lines[i]);
        return out;
    }

private:
    // Index of the first transcript line after the drawn screen; at 0, before DrawScreen,
    // BoxPrints would return the prints of the whole transcript.
    size_t shownBefore_ = 0;
};

TEST_F(ErrorBox, TimedBoxCoversTheScreenThenRestoresIt) {
    // At 30 columns the 26-character frame has room and is centred, with two blanks on each side.
    UseTerminal({}, 30, 16);
    DrawScreen();
    const Texts before = rfterm::ScreenRows();

    ShowErrorBox(5, {Variant("Line one"), Variant(2), Variant("Line three")});

    // The numbers after "print" are column, row and attribute. Text starts on row 4 and the
    // closing line stands three rows below the last text: 6 + 3 = 9. An odd spare blank goes to
    // the right, so "2" has 14 blanks before it and 15 after. The row of the final empty print
    // follows the width: 32 for 30 columns, 22 for 20.
    EXPECT_EQ(BoxPrints(),
              (Texts{"print 0 2 5 \"  --------- Error ----------  \"", "print 0 4 1 \"           Line one           \"",
                     "print 0 5 1 \"              2               \"", "print 0 6 1 \"          Line three          \"",
                     "print 0 9 17 \"  --------------------------  \"", "print 0 32 1 \"\""}));
    // One sleep covers the whole wait, 5 * 1000 ms, and its screen capture is the evidence of what
    // the operator saw before the restore.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 5000);
    EXPECT_EQ(sleeps[0].screen[2], "  --------- Error ----------  ");
    EXPECT_EQ(sleeps[0].screen[3], std::string(30, ' ')) << "the title's attribute clears the screen first";
    EXPECT_EQ(sleeps[0].screen[9], "  --------------------------  ");
    EXPECT_EQ(Traced("save"), (Texts{"save \"TempErr\""}));
    EXPECT_EQ(Traced("restore"), (Texts{"restore \"TempErr\""}));
    // The box saves the screen under a name and restores it, so the rows match those taken before
    // the call.
    EXPECT_EQ(rfterm::ScreenRows(), before);
}

TEST_F(ErrorBox, WithoutSecondsItWaitsForOneKey) {
    // Two keys are scripted although the box needs one, so that a box which swallowed the second
    // would be noticed.
    auto& script = UseTerminal({Event::Key("x"), Event::Key("y")});
    DrawScreen();
    const Texts before = rfterm::ScreenRows();

    ShowErrorBox(0, {Variant("Check the pallet")});

    // At 20 columns the frame is cut to the width instead of centred, and the closing line asks
    // for a key. With one text line on row 4 it lands on row 7.
    EXPECT_EQ(BoxPrints(), (Texts{"print 0 2 5 \"--------- Error ----\"", "print 0 4 1 \"  Check the pallet  \"",
                                  "print 0 7 17 \"------- Press a Key \"", "print 0 22 1 \"\""}));
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(script.Remaining(), 1u);  // one key taken, the next left for the screen
    EXPECT_EQ(rfterm::ScreenRows(), before);
}

// A line longer than the screen is cut by its edge, and the row shows it; the frame is drawn
// to the width.
TEST_F(ErrorBox, ALineLongerThanANarrowScreenShowsItIsCut) {
    // A text of 25 characters keeps its first 19 and ends in ">", 20 in all. Exactly 20 characters
    // fit without the mark, and trailing blanks past the edge do not count as text that was cut.
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        {"A line longer than twenty", "A line longer than >"}, {"Defaults not loaded !", "Defaults not loaded>"},
        {"Exiting application ...", "Exiting application>"},   {"Twenty characters !!", "Twenty characters !!"},
        {"Blanks past the edge    ", "Blanks past the edge"},  {"Short", "       Short        "},
    };
    for (const auto& c : cases) {
        // A fresh terminal for each case also starts the record of sleeps again; without that the
        // count of one would fail on the second pass.
        UseTerminal({});
        ShowErrorBox(1, {Variant(c.line)});
        ASSERT_EQ(sleeps.size(), 1u) << c.line;
        EXPECT_EQ(sleeps[0].screen[2], "--------- Error ----") << c.line;
        EXPECT_EQ(sleeps[0].screen[4], c.row) << c.line;
        EXPECT_EQ(sleeps[0].screen[7], "--------------------") << c.line;
    }
}

// 40 seconds are 40000 ms, more than the 32767 a signed 16-bit integer can hold, so the product
// has to be made in a wider type.
TEST_F(ErrorBox, LongWaitsAreNotAnOverflow) {
    ShowErrorBox(40, {Variant("x")});
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 40000);
}

// A Null has no text form, and the box lets the error through instead of logging it, which leaves
// the decision to the caller.
TEST_F(ErrorBox, ALineThatIsNotTextGoesBackToTheCaller) { EXPECT_THROW(ShowErrorBox(2, {Variant::Null()}), AppError); }

// Rows before the last are printed empty with attribute 9 and the last with 25. A band of one row,
// 5 to 5, is its own last row and so gets 25 alone.
TEST_F(ErrorBox, ClearRowsEndsTheBandWithTheLastRowAttribute) {
    struct Case {
        int16_t first, last;
        Texts prints;
    };
    const Case cases[] = {
        {5, 5, {"print 0 5 25 \"\""}},
        {3, 6, {"print 0 3 9 \"\"", "print 0 4 9 \"\"", "print 0 5 9 \"\"", "print 0 6 25 \"\""}},
    };
    for (const Case& c : cases) {
        // Starts a new transcript, so that Traced returns the prints of this case without those of
        // the one before.
        UseTerminal({});
        ClearRows(c.first, c.last);
        EXPECT_EQ(Traced("print"), c.prints) << c.first << ".." << c.last;
    }
}

// The box carries fixed words, not the logged message, which goes to the row. At 26 columns
// "Server Error Occurred" (21 characters) fits uncut, with 2 blanks before it and 3 after.
TEST_F(ErrorBox, TheLoggerShowsItsBoxForTwoSeconds) {
    UseTerminal({}, 26, 16);
    LogError("It's down");
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 2000);
    EXPECT_EQ(sleeps[0].screen[4], "  Server Error Occurred   ");
    EXPECT_EQ(sleeps[0].screen[5], "    (Logged to table)     ");
    EXPECT_EQ(sleeps[0].screen[8], "--------------------------");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'It''s down'"}));

    // A logged string is a row only: no box.
    LogString("scan 123");
    EXPECT_EQ(sleeps.size(), 1u);
}

// An error the operator must act on: its row as any trapped error's, and a box in its own
// words (no "Server Error Occurred") that waits for a key; every trap tells it so.
TEST_F(ErrorBox, AnOperatorErrorIsLoggedAndToldInItsOwnWordsUntilAKey) {
    // The short text goes to the log row, while the list in braces supplies the lines of the box.
    const auto fail = [] { throw OperatorError(kErrInternal, "Work let go", {"Work let go", "Do it again"}); };
    // Two boxes take a key each, so one of the three must remain at the end.
    auto& script = UseTerminal({Event::Key("x"), Event::Key("y"), Event::Key("z")});
    DrawScreen();
    Trapped("Step", fail);
    TrappedPlain("Step", fail);
    // The same box appears twice, once for each trap. The line about the table is added after the
    // operator's two lines, which puts the closing line on row 9. The traps differ in the form of
    // the log row, not in the box.
    EXPECT_EQ(BoxPrints(), (Texts{"print 0 2 5 \"--------- Error ----\"", "print 0 4 1 \"    Work let go     \"",
                                  "print 0 5 1 \"    Do it again     \"", "print 0 6 1 \" (Logged to table)  \"",
                                  "print 0 9 17 \"------- Press a Key \"", "print 0 22 1 \"\"",
                                  "print 0 2 5 \"--------- Error ----\"", "print 0 4 1 \"    Work let go     \"",
                                  "print 0 5 1 \"    Do it again     \"", "print 0 6 1 \" (Logged to table)  \"",
                                  "print 0 9 17 \"------- Press a Key \"", "print 0 22 1 \"\""}));
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(script.Remaining(), 1u);
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'[Step] 51 - Work let go'", "JAZ:T:'Step: Error 51 - Work let go'"}));
}

TEST_F(ErrorBox, AnUnreachableDatabaseStillGetsOneBoxAndNoEndlessReports) {
    // Replaces the working connection with one that cannot be opened, so each attempt to write a
    // row fails.
    ODBC_Connection("host=/nonexistent;port=1;dbname=none;uid=nobody", true);
    UseTerminal({});

    LogError("Pallet not saved");  // its row cannot be written: event log and box only
    LogString("a trace");          // nothing to show at all

    // A single sleep shows two things: the failed row did not raise a box of its own, and the
    // trace raised none.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].screen[4], "Server Error Occurr>");
    EXPECT_EQ(sleeps[0].screen[5], std::string(20, ' ')) << "no row, so the box does not claim one";
}

}  // namespace
}  // namespace ostrel
