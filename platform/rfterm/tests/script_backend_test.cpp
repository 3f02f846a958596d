/*
 * Runs the terminal objects against a device that is driven by a script instead of an operator.
 * Each test first installs its events with UseScript or UseScriptText, because reads, prompts and
 * menus take their answers from that script in order. TerminalIO and the other objects then act on
 * this one shared device, so their results can be checked from outside through ScreenRow,
 * TranscriptLines and the script's Remaining. The tests cover what a read reports, how a session
 * is lost, how prints change the screen, what the transcript records, and how holds, sleeps and
 * the clock behave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/sleep.h"
#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"

namespace ostrel::rfterm {
namespace {

// What one read gives: its text and the four values that describe it. In the table below, -1
// stands for no barcode type or no widget.
struct Read {
    std::string text;
    int type;
    int symbology;
    int widget;
    int error;
};

// The text has to be read first: ReadInput takes the next event, and the four calls after it only
// report on the input just taken.
Read ReadOne(TerminalIO& io) {
    Read read;
    read.text = io.ReadInput();
    read.type = io.ReadInputType();
    read.symbology = io.ReadBarcodeType();
    read.widget = io.ReadWidgetID();
    read.error = io.ReadLastError();
    return read;
}

TEST(ScriptBackend, EachEventKindReadsAsTheTerminalReportsIt) {
    const struct {
        Event event;
        Read expected;
    } cases[] = {
        {Event::Key("a"), {"a", 4, -1, -1, 0}},
        {Event::Enter(), {"\r", 4, -1, -1, 0}},
        {Event::Backspace(), {"\b", 4, -1, -1, 0}},
        {Event::Escape(), {"\x1b", 4, -1, -1, 0}},
        {Event::FKey("24"), {"24", 2, -1, -1, 0}},
        {Event::FKey("7"), {"7", 2, -1, -1, 0}},
        {Event::Scan(5, "9400000000017"), {"9400000000017", 5, 5, -1, 0}},
        {Event::Text("typed"), {"typed", 4, -1, -1, 0}},
        {Event::Touch(42, "abc"), {"abc", 8, -1, 42, 0}},  // no such widget: a plain widget event
    };
    for (const auto& one : cases) {
        // A one-event script for each case means that the single read in ReadOne gets exactly the
        // event of that row.
        UseScript({one.event});
        TerminalIO io;
        const Read read = ReadOne(io);
        // The checks below compare bare strings and numbers, so the trace is what tells which
        // event failed.
        SCOPED_TRACE(Describe(one.event));
        EXPECT_EQ(read.text, one.expected.text);
        EXPECT_EQ(read.type, one.expected.type);
        EXPECT_EQ(read.symbology, one.expected.symbology);
        EXPECT_EQ(read.widget, one.expected.widget);
        EXPECT_EQ(read.error, one.expected.error);
    }
}

// An answer that comes through a prompt reports its kind just as one from ReadInput does, so a
// program can tell a scan or a function key from typed text after either call.
TEST(ScriptBackend, AnInputThatAnswersAPromptKeepsItsType) {
    UseScript({Event::Scan(12, "PAL-0042"), Event::FKey("21"), Event::Key("y")});
    TerminalIO io;
    EXPECT_EQ(io.PromptInput("", 18, 3, 4, "", 0, 1), "PAL-0042");
    EXPECT_EQ(io.ReadInputType(), kInputBarcode);
    EXPECT_EQ(io.ReadBarcodeType(), kSymbologyCode128);
    // Row 21 here, and column 20 in the next prompt, lie outside the 20 by 16 screen. The prompts
    // still take their answers.
    EXPECT_EQ(io.PromptInput("", 1, 0, 21, "", 0, 17), "21");
    EXPECT_EQ(io.ReadInputType(), kInputFunctionKey);
    EXPECT_EQ(io.PromptInput("", 1, 20, 8, "", 0, 1), "y");
    EXPECT_EQ(io.ReadInputType(), kInputKey);
    // The Code 128 of the first answer does not linger once later inputs that were no scans have
    // been read.
    EXPECT_EQ(io.ReadBarcodeType(), kNoSymbology);
}

TEST(ScriptBackend, TypedTextShowsInItsFieldAndAnEmptyEntryIsALoneCarriageReturn) {
    UseScript({Event::Text("15"), Event::Text("secret"), Event::Text("")});
    TerminalIO io;
    // The label fills columns 0 to 8, so the field at column 9 starts right after it.
    io.PrintAt(0, 11, "New Qty: ", 17);
    EXPECT_EQ(io.PromptInput("", 6, 9, 11, "", 0, 289), "15");
    EXPECT_EQ(ScreenRow(11), "New Qty: 15         ");
    // 89 is 64 + 16 + 8 + 1 and so holds the 8, while 289 is 256 + 32 + 1 and does not. That is
    // why 15 stays legible above and this entry shows as six asterisks.
    EXPECT_EQ(io.PromptInput("", 12, 8, 13, "", 0, 89), "secret");
    EXPECT_EQ(ScreenRow(13), "        ******      ");  // flag 8 hides what was typed
    // An empty entry must not come back as an empty string, since that is what a prompt gives once
    // the session is lost.
    EXPECT_EQ(io.PromptInput("", 6, 9, 11, "", 0, 289), "\r");
    EXPECT_EQ(io.ReadInputType(), kInputKey);
}

TEST(ScriptBackend, TheEndOfTheScriptLosesTheSessionWithTimeout) {
    UseScript({Event::Key("1")});
    TerminalIO io;
    // The menu is stored while the session still lives. RunMenu also answers 0 for a name the
    // terminal doesn't know, so without this the 0 below would prove nothing about the lost
    // session.
    MenuObject menu;
    menu.AddMenuItem("only");
    menu.StoreMenu("m");
    EXPECT_EQ(io.ReadInput(), "1");
    EXPECT_EQ(io.ReadLastError(), 0);
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), kTimeoutError);
    EXPECT_EQ(io.ReadInputType(), kInputKey);  // the last good input's type stays
    // Once lost, every wait ends at once with the same code.
    EXPECT_EQ(io.PromptInput("", 5, 0, 3, "", 0, 17), "");
    EXPECT_EQ(io.ReadLastError(), kTimeoutError);
    EXPECT_EQ(menu.RunMenu("m"), 0);
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), kTimeoutError);
}

TEST(ScriptBackend, LostEndsTheSessionWithItsCodeAndLaterEventsAreNeverRead) {
    ScriptBackend& script = UseScript({Event::Key("1"), Event::Lost(1), Event::Key("2")});
    TerminalIO io;
    io.ReadInput();
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), kCommError);
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), kCommError);
    // The first key and the loss have been taken, so 3 - 2 leaves one event. The second read after
    // the loss did not reach it.
    EXPECT_EQ(script.Remaining(), 1u);
}

// A loss with code 0 ends one read with no text, no error and type 0, and the session goes on to
// the next event. This differs from the end of the script, where the type of the last good input
// stays.
TEST(ScriptBackend, LostWithCodeZeroLosesNothing) {
    UseScript({Event::Key("1"), Event::Lost(0), Event::Key("2")});
    TerminalIO io;
    io.ReadInput();
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), 0);
    EXPECT_EQ(io.ReadInputType(), 0);
    EXPECT_EQ(io.ReadInput(), "2");
}

TEST(ScriptBackend, ScreensAreSavedAndRestoredByName) {
    UseScript();
    TerminalIO io;
    io.PrintAt(0, 0, "[Main]", 5);
    io.PrintAt(0, 2, "1 - Pallets", 1);
    io.SaveScreen("Scr2");
    // Attribute 5 is 4 + 1, and the 4 clears the whole screen before printing. The title in row 0
    // therefore goes, although this print is for row 2.
    io.PrintAt(0, 2, "--------- Error ----------", 5);
    io.SaveScreen("TempErr");
    EXPECT_EQ(ScreenRow(0), "                    ");
    io.RestoreScreen("Scr2");
    EXPECT_EQ(ScreenRow(0), "[Main]              ");
    EXPECT_EQ(ScreenRow(2), "1 - Pallets         ");
    io.RestoreScreen("TempErr");
    // The text is 26 characters long and the row holds 20, so its first 19 stay and the last
    // column carries the mark for cut text. The mark is saved and restored with the screen.
    EXPECT_EQ(ScreenRow(2), "--------- Error --->");
    io.RestoreScreen("Never");  // an unknown name leaves the screen as it is
    EXPECT_EQ(ScreenRow(2), "--------- Error --->");
}

TEST(ScriptBackend, PrintsOutsideTheScreenAreRecordedAndDrawnNowhere) {
    UseScript();
    TerminalIO io;
    // Taken before the three prints, so that one comparison shows that none of them changed a row.
    const std::vector<std::string> before = ScreenRows();
    io.PrintAt(0, 22, "", 1);  // a row two past the column count
    io.PrintAt(0, 16, "below", 1);
    io.PrintAt(0, -1, "above", 1);
    EXPECT_EQ(ScreenRows(), before);
    io.PrintAt(20, 3, "right", 1);  // wholly past the right edge: only the row's mark shows
    EXPECT_EQ(ScreenRow(3), "                   >");
    // Five columns are left from column 15: four take the digits 0 to 3 and the fifth the mark.
    io.PrintAt(15, 1, "0123456789", 1);  // runs past the right edge: cut, and marked so
    // From column -2, x and y fall off the left edge and z lands in column 0. Text lost on this
    // side leaves no mark.
    io.PrintAt(-2, 2, "xyz", 1);
    EXPECT_EQ(ScreenRow(1), "               0123>");
    EXPECT_EQ(ScreenRow(2), "z                   ");
    // The transcript keeps the column, row, attribute and text as they were passed, even where
    // nothing could be drawn.
    const auto& lines = TranscriptLines();
    EXPECT_EQ(lines[0], R"(print 0 22 1 "")");
    EXPECT_EQ(lines[1], R"(print 0 16 1 "below")");
}

// The attribute is a sum of flags, so several effects can come with one print. The sums used here
// are split at the lines that need it.
TEST(ScriptBackend, PrintAttributesClearTheScreenOrTheRowAndChooseTheStyle) {
    UseScript();
    TerminalIO io;
    const Screen& screen = Device::Instance().screen();
    io.PrintAt(0, 3, "old line three", 1);
    io.PrintAt(0, 4, "old line four", 1);
    // 9 is 8 + 1. Columns 0 to 4 keep "old l" and the rest of the row is blanked, even though the
    // text printed is empty.
    io.PrintAt(5, 4, "", 9);  // 8: the row is cleared from the column
    EXPECT_EQ(ScreenRow(4), "old l               ");
    // 10 is 8 + 2, so the old text goes from column 0 on and the new text is drawn highlighted.
    io.PrintAt(0, 4, "list", 10);  // 2: highlighted
    EXPECT_EQ(screen.At(0, 4).style, Style::Reverse);
    io.PrintAt(0, 0, "[Title]", 5);  // 4: the title clears the screen first
    EXPECT_EQ(ScreenRow(0), "[Title]             ");
    EXPECT_EQ(ScreenRow(3), "                    ");
    EXPECT_EQ(screen.At(0, 0).style, Style::Bold);
    io.PrintAt(0, 1, "kept", 1);
    io.PrintAt(0, 0, "", 16);  // the end of an update changes nothing
    EXPECT_EQ(ScreenRow(1), "kept                ");
    // 20 is 16 + 4. The 16 alone left the screen as it was just above; with the 4 added, both rows
    // are blank once EndClear has followed.
    io.PrintAt(1, 1, "", 20);  // the clearing print
    io.EndClear();
    EXPECT_EQ(ScreenRow(0), "                    ");
    EXPECT_EQ(ScreenRow(1), "                    ");
}

TEST(ScriptBackend, TheTranscriptTellsWhatWasShownAndRead) {
    // Four columns by two rows keep the pictures in the transcript short. The title, with its two
    // quotes, fills a row exactly.
    UseScript({Event::Key("1"), Event::Text("12")}, DeviceSetup{4, 2, {}});
    TerminalIO io;
    TonePlayer player;
    ToneStore store;
    io.PrintAt(0, 0, "H\"x\"", 5);
    io.SaveScreen("TempErr");
    os::Sleep(2000);
    player.Play("Chord.wav");
    store.Upload("/opt/ostrel/Chord.wav", "Chord.wav", true);
    io.ReadInput();
    io.RestoreScreen("TempErr");
    io.PromptInput("", 2, 2, 1, "", 0, 289);
    io.PrintAt(1, 1, "", 20);
    io.EndClear();
    io.ReadInput();
    // The whole list is compared, so an extra line fails the test as surely as a missing one.
    // Program calls stand in the order made, and a picture of the screen comes before each of the
    // three waits, not after each print. Quoted texts are escaped, while the rows between bars are
    // written as they show.
    const std::vector<std::string> expected = {
        R"(print 0 0 5 "H\"x\"")",
        R"(save "TempErr")",
        "sleep 2000",
        R"(tone "Chord.wav")",
        R"(upload "/opt/ostrel/Chord.wav" "Chord.wav" 1)",
        "screen",
        "|H\"x\"|",
        "|    |",
        "read",
        R"(-> key "1")",
        R"(restore "TempErr")",
        "screen",
        "|H\"x\"|",
        "|    |",
        R"(prompt 2 2 1 289 "")",
        R"(-> text "12")",
        R"(print 1 1 20 "")",
        "clear",
        "screen",
        "|    |",
        "|    |",
        "read",
        "-> lost 18",
    };
    EXPECT_EQ(TranscriptLines(), expected);
}

// The terminal waits at a hold until its file is made, and only there.
TEST(ScriptBackend, AHoldWaitsForItsFileBeforeTheNextEvent) {
    const std::string released = ::testing::TempDir() + "rfterm_hold_released";
    // A file left by an earlier run would release the hold at once.
    std::remove(released.c_str());
    ScriptBackend& script = UseScriptText("key 1\nhold " + released + "\nkey 2\n");
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "1");
    std::atomic<bool> made{false};
    std::thread releaser([&] {
        // The plain sleep is needed here: with a script in use, os::Sleep is only recorded and
        // moves the script's clock, so the file would be made without delay.
        os::SleepPlain(200);
        // Set before the file is made, because the waiting read may return as soon as the file
        // exists. In the other order the check below could fail although the hold worked.
        made = true;
        std::ofstream(released).put('x');
    });
    EXPECT_EQ(io.ReadInput(), "2");
    EXPECT_TRUE(made) << "the read went on before the hold was released";
    // Joined before the ASSERT below, which leaves the test when it fails: destroying a thread
    // that is still joinable ends the whole program.
    releaser.join();
    const auto& lines = TranscriptLines();
    const auto hold = std::find(lines.begin(), lines.end(), "hold \"" + released + "\"");
    ASSERT_NE(hold, lines.end());
    // Counting from the hold's line onward shows the order, since a key 2 recorded earlier would
    // not be counted.
    EXPECT_EQ(std::count(hold, lines.end(), "-> key \"2\""), 1) << "the hold comes before the event it holds";
    EXPECT_EQ(script.Remaining(), 0u);
    std::remove(released.c_str());
}

TEST(ScriptBackend, SleepsAreRecordedNotWaited) {
    UseScript();
    os::Sleep(3'600'000);  // an hour: the test would time out if it were waited
    EXPECT_EQ(TranscriptLines().back(), "sleep 3600000");
}

// Time under a script depends on the program's own sleeps alone, which makes times computed from
// it repeatable within a run.
TEST(ScriptBackend, ItsClockStartsAtAWholeSecondAndMovesOnlyBySleeps) {
    UseScript({Event::Key("1")});
    const std::int64_t start = os::NowMilliseconds();
    EXPECT_EQ(start % 1000, 0);
    TerminalIO().ReadInput();
    EXPECT_EQ(os::NowMilliseconds(), start);  // reading takes no time
    os::Sleep(2500);
    EXPECT_EQ(os::NowMilliseconds(), start + 2500);
}

}  // namespace
}  // namespace ostrel::rfterm
