// The line-number scan on the demo rows: line-code labels scanned or typed, the pallet and
// bin labels that carry a line, and what it refuses.

#include "foundation/session/login.h"
#include "platform/rfterm/testing.h"
#include "stations/intake/tests/intake_fixture.h"

namespace ostrel::testing {
namespace {

// Runs frmScanLineNumber against a scripted terminal and judges it by the line it returns and by
// what the terminal's transcript shows was printed. Each test sets the terminal first, with the
// events in the order the screen will ask for them, then calls the screen, then counts prints by
// row, attribute and text. Those counts are exact, so a redraw too many fails as surely as a
// missing message. The lines looked up are the demo rows loaded by the base fixture, under a demo
// login.
class LineNumberScan : public IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        ASSERT_EQ(Do_Login("demo", "frond", true), "");
    }

    // The closing quote is part of the pattern, so a longer text with the same beginning is not
    // counted, and an empty text counts only blank prints of that row.
    size_t TimesPrinted(int row, int attribute, const std::string& text) const {
        return Traced("print 0 " + std::to_string(row) + " " + std::to_string(attribute) + " \"" + text + "\"").size();
    }
};

TEST_F(LineNumberScan, OpensWithItsPromptAndReturnsTheScannedLine) {
    UseTerminal({Event::Scan("L03")}, 24, 16);

    const std::optional<clsLineNumber> line = intake::frmScanLineNumber();

    ASSERT_TRUE(line.has_value());
    // The number comes back without the label's letter: "L03" gives "03".
    EXPECT_EQ(line->LineNumber, "03");
    EXPECT_TRUE(line->DoesExist);
    EXPECT_EQ(line->ProduceTypeID, 101);
    EXPECT_EQ(line->VarietyID, 1102);
    EXPECT_EQ(line->ItemTypeID, 100120);
    EXPECT_EQ(TimesPrinted(0, 5, "[Scan Line Number]"), 1u);
    EXPECT_EQ(TimesPrinted(2, 1, "Scan the line number..."), 1u);
    EXPECT_EQ(TimesPrinted(4, 1, "1 - Manual Entry"), 1u);
    EXPECT_EQ(TimesPrinted(5, 17, ". - Cancel"), 1u);
    // Zero left means the screen consumed the whole script; an early return would leave events
    // behind.
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
}

// What each input leads to: the line found (empty: none returned) and the messages shown.
TEST_F(LineNumberScan, EachInputEndsOrRefusesAsItShould) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        const char* found;  // nullptr: none returned
        size_t notFound;
        size_t invalid;
        // A refusal costs a second drawing: L99 is refused on the first, a key clears the message,
        // and "." cancels on the second. Losing the terminal at the message also gives 2, as the
        // title is drawn once more before the screen ends.
        size_t prompts;  // screens drawn
    };
    const Case cases[] = {
        {"cancel", {Event::Key(".")}, nullptr, 0, 0, 1},
        {"typed digits are a line-code label", {Event::Key("1"), Event::Text("01")}, "01", 0, 0, 1},
        {"a typed prefix letter is doubled: no line's label",
         {Event::Key("1"), Event::Text("L01"), Event::Key("x"), Event::Key(".")},
         nullptr,
         0,
         1,
         2},
        {"Enter alone looks nothing up", {Event::Key("1"), Event::Enter(), Event::Key(".")}, nullptr, 0, 0, 2},
        {"a pallet label carries its line", {Event::Scan("Z04000007")}, "04", 0, 0, 1},
        {"an old bin label carries its line", {Event::Scan("M02000009")}, "02", 0, 0, 1},
        {"a code not on file", {Event::Scan("L99"), Event::Key("x"), Event::Key(".")}, nullptr, 1, 0, 2},
        {"a raw-bin label", {Event::Scan("X101101000001"), Event::Key("x"), Event::Key(".")}, nullptr, 0, 1, 2},
        {"a carton label", {Event::Scan("C0112345678"), Event::Key("x"), Event::Key(".")}, nullptr, 0, 1, 2},
        {"other keys redraw, case ignored", {Event::Key("a"), Event::Key("2"), Event::Scan("l01")}, "01", 0, 0, 3},
        {"lost at the prompt", {Event::Lost(1)}, nullptr, 0, 0, 1},
        {"lost while typing", {Event::Key("1"), Event::Lost(1)}, nullptr, 0, 0, 1},
        {"lost at a message", {Event::Scan("L99"), Event::Lost(1)}, nullptr, 1, 0, 2},
    };
    for (const Case& c : cases) {
        UseTerminal(c.events, 24, 16);

        const std::optional<clsLineNumber> line = intake::frmScanLineNumber();

        EXPECT_EQ(line.has_value(), c.found != nullptr) << c.what;
        // Both sides are checked because the expectation above does not stop the test, and an
        // empty line or a null text must not be read here.
        if (line && c.found) {
            EXPECT_EQ(line->LineNumber, c.found) << c.what;
        }
        EXPECT_EQ(TimesPrinted(8, 1, "Line number not found!"), c.notFound) << c.what;
        EXPECT_EQ(TimesPrinted(8, 1, "Invalid barcode"), c.invalid) << c.what;
        // Each refusal waits for one key, so this footer appears as often as the two messages
        // together.
        EXPECT_EQ(TimesPrinted(9, 17, "Press any key to continue..."), c.notFound + c.invalid) << c.what;
        EXPECT_EQ(TimesPrinted(0, 5, "[Scan Line Number]"), c.prompts) << c.what;
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.what;
    }
}

TEST_F(LineNumberScan, ManualEntryClearsTheOptionsAndPromptsOnTheScanRow) {
    UseTerminal({Event::Key("1"), Event::Text("02")}, 24, 16);

    ASSERT_TRUE(intake::frmScanLineNumber().has_value());

    // What was printed between the key and the prompt, in order.
    const Texts lines = rfterm::TranscriptLines();
    const auto key = std::find(lines.begin(), lines.end(), "-> key \"1\"");
    const auto prompt = std::find(key, lines.end(), "prompt 18 3 2 17 \"\"");
    Texts printed;
    // If the key or the prompt is absent, find gives the end and the loop still stops there.
    for (auto line = key; line != prompt; ++line)
        if (line->rfind("print ", 0) == 0) printed.push_back(*line);
    // Rows 4 to 6, which hold the options, are blanked before row 2 gets its arrow, and all of it
    // comes before the prompt.
    EXPECT_EQ(printed, (Texts{"print 0 4 9 \"\"", "print 0 5 9 \"\"", "print 0 6 9 \"\"", "print 0 2 25 \"->\""}));
    ASSERT_NE(prompt, lines.end());
}

// A refused code is cleared away before the next try: the band below the prompt goes blank.
TEST_F(LineNumberScan, ANotFoundCodeIsClearedBeforeTheNextTry) {
    UseTerminal({Event::Scan("L99"), Event::Key("x")}, 24, 16);
    rfterm::CurrentScript().Push(Event::Scan("L01"));

    ASSERT_TRUE(intake::frmScanLineNumber().has_value());

    EXPECT_EQ(TimesPrinted(5, 8, ""), 1u);
    EXPECT_EQ(TimesPrinted(15, 25, ""), 2u) << "each pass clears rows 4 to 15";
    const Texts screen = rfterm::ScreenRows();
    // Row 8 held the refusal message; it must be blank across all 24 columns.
    EXPECT_EQ(screen[8], std::string(24, ' '));
}

}  // namespace
}  // namespace ostrel::testing
