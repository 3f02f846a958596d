/*
 * Checks how each read of the terminal decodes one scripted event into the shared state, and how
 * that state behaves when input ends. A test queues events with Send, or queues and reads one with
 * Read, and each successful GetEventDetails call then replaces the last input with its text, type,
 * widget and symbology. Keyed characters gather in InputBuffer across reads until another kind of
 * event empties it. When the script or the session ends, reads return false, which is what ends a
 * screen's loop. The later tests cover error names, clearing, the geometry pattern and the marks
 * widgets set.
 */
#include <gtest/gtest.h>

#include "platform/rfterm/terminal.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/tests/text_terminal_fixture.h"

namespace ostrel::testing {
namespace {

using EventState = TextTerminalTest;

// What the shared state holds after the last of a run of events.
struct Decoded {
    // The decoded text of the last event alone, while buffer holds what was keyed over several
    // reads.
    std::string input;
    std::string typeStr;
    std::string buffer;
    int16_t type;
};

struct DecodingCase {
    const char* name;
    std::vector<Event> events;
    Decoded expected;
};

std::ostream& operator<<(std::ostream& os, const DecodingCase& c) { return os << c.name; }

class Decoding : public EventState, public ::testing::WithParamInterface<DecodingCase> {};

TEST_P(Decoding, LeavesTheEventInTheSharedState) {
    const DecodingCase& c = GetParam();
    Send(c.events);
    // One read for each queued event, so the checks below see the state after the last one with
    // the earlier ones already worked in.
    for (size_t i = 0; i < c.events.size(); ++i) ASSERT_TRUE(G().GetEventDetails());
    EXPECT_EQ(G().LastInput, c.expected.input);
    EXPECT_EQ(G().LastInputTypeStr, c.expected.typeStr);
    EXPECT_EQ(G().InputBuffer, c.expected.buffer);
    EXPECT_EQ(G().LastInputType, c.expected.type);
    EXPECT_EQ(G().LastBarcodeTypeStr, "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Decoding,
    ::testing::Values(
        DecodingCase{"KeyIsKept", {Event::Key("a")}, {"a", "KEY", "a", 4}},
        DecodingCase{"KeysGather", {Event::Key("a"), Event::Key("b")}, {"b", "KEY", "ab", 4}},
        DecodingCase{
            "BackspaceDropsOne", {Event::Key("a"), Event::Key("b"), Event::Backspace()}, {"BKSP", "FKEY", "a", 4}},
        DecodingCase{"EnterKeepsTheText",
                     {Event::Key("a"), Event::Key("b"), Event::Backspace(), Event::Enter()},
                     {"ENTER", "FKEY", "a", 4}},
        DecodingCase{"EscapeEmpties", {Event::Key("a"), Event::Escape()}, {"ESC", "FKEY", "", 4}},
        DecodingCase{"BackspaceOnNothing", {Event::Backspace()}, {"BKSP", "FKEY", "", 4}},
        DecodingCase{"OtherControlKey", {Event::Key("a"), Event::Key("\x01")}, {"??", "FKEY", "a", 4}},
        DecodingCase{"Up", {Event::Key("a"), Event::FKey("21")}, {"UP", "FKEY", "", 2}},
        DecodingCase{"Left", {Event::FKey("22")}, {"LEFT", "FKEY", "", 2}},
        DecodingCase{"Right", {Event::FKey("23")}, {"RIGHT", "FKEY", "", 2}},
        DecodingCase{"Down", {Event::FKey("24")}, {"DOWN", "FKEY", "", 2}},
        DecodingCase{"End", {Event::FKey("26")}, {"END", "FKEY", "", 2}},
        DecodingCase{"Send", {Event::FKey("10")}, {"SEND", "FKEY", "", 2}},
        DecodingCase{"OtherFunctionKeyStays", {Event::FKey("25")}, {"25", "FKEY", "", 2}},
        DecodingCase{"ControlAsFunctionKey", {Event::Key("a"), Event::FKey("\r")}, {"ENTER", "FKEY", "", 2}},
        DecodingCase{"EscapeAsFunctionKey", {Event::FKey("\x1b")}, {"ESC", "FKEY", "", 2}},
        DecodingCase{"WidgetEventIsUndecoded", {Event::Key("a"), Event::Touch(3, "x")}, {"x", "", "", 8}}),
    [](const ::testing::TestParamInfo<DecodingCase>& info) { return std::string(info.param.name); });

struct BarcodeCase {
    int symbology;
    const char* name;
};

class Barcodes : public EventState, public ::testing::WithParamInterface<BarcodeCase> {};

TEST_P(Barcodes, NameTheSymbologyAndEndTheKeyedText) {
    // The key before the scan puts text in the buffer, so the last check shows that a scan empties
    // it.
    Send({Event::Key("1"), Event::Scan(GetParam().symbology, "9312345678903")});
    ASSERT_TRUE(G().GetEventDetails());
    ASSERT_TRUE(G().GetEventDetails());
    EXPECT_EQ(G().LastInput, "9312345678903");
    EXPECT_EQ(G().LastInputTypeStr, "BARCODE");
    EXPECT_EQ(G().LastInputType, 5);
    EXPECT_EQ(G().LastBarcodeType, GetParam().symbology);
    EXPECT_EQ(G().LastBarcodeTypeStr, GetParam().name);
    EXPECT_EQ(G().InputBuffer, "");
}

// Codes 0 to 12 have names; 13 is the first one past them and gives "Unknown".
INSTANTIATE_TEST_SUITE_P(Symbologies, Barcodes,
                         ::testing::Values(BarcodeCase{0, "UPC_E0"}, BarcodeCase{1, "UPC_E1"}, BarcodeCase{2, "UPC_A"},
                                           BarcodeCase{3, "MSI"}, BarcodeCase{4, "EAN_8"}, BarcodeCase{5, "EAN_13"},
                                           BarcodeCase{6, "CODABAR"}, BarcodeCase{7, "CODE_39"},
                                           BarcodeCase{8, "CODE_D25"}, BarcodeCase{9, "CODE_I25"},
                                           BarcodeCase{10, "CODE_11"}, BarcodeCase{11, "CODE_93"},
                                           BarcodeCase{12, "CODE_128"}, BarcodeCase{13, "Unknown"}));

// A key a read returned is that read's event and no typed text: the next read gets the input
// the operator gave after it, never an Enter nobody pressed.
struct AfterKeyCase {
    const char* name;
    Event next;
    std::string input;
    int16_t type;
};

class AfterAKey : public EventState, public ::testing::WithParamInterface<AfterKeyCase> {};

TEST_P(AfterAKey, TheNextReadGetsTheNextInput) {
    const AfterKeyCase& c = GetParam();
    // The loss comes straight after the input under test. Were an extra Enter slipped in between,
    // one of the reads below would return it and the checks would fail.
    Send({Event::Key("9"), c.next, Event::Lost(1)});
    ASSERT_TRUE(G().GetEventDetails());
    EXPECT_EQ(G().LastInput, "9");
    EXPECT_EQ(G().LastInputTypeStr, "KEY");
    ASSERT_TRUE(G().GetEventDetails());
    EXPECT_EQ(G().LastInput, c.input);
    EXPECT_EQ(G().LastInputType, c.type);
    EXPECT_FALSE(G().GetEventDetails());  // then the loss, nothing between
}

// A touch without text still counts as an event: the read succeeds with an empty LastInput, so the
// numeric type has to tell it from nothing.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AfterAKey,
    ::testing::Values(AfterKeyCase{"Scan", Event::Scan(12, "X1"), "X1", rfterm::kInputBarcode},
                      AfterKeyCase{"FunctionKey", Event::FKey("5"), "5", rfterm::kInputFunctionKey},
                      AfterKeyCase{"Touch", Event::Touch(3), "", rfterm::kInputWidget}),
    [](const ::testing::TestParamInfo<AfterKeyCase>& info) { return std::string(info.param.name); });

TEST_F(EventState, AWidgetEventKeepsItsWidget) {
    ASSERT_TRUE(Read(Event::Touch(3, "2")));
    EXPECT_EQ(G().LastWidgetID, 3);
    EXPECT_EQ(G().LastBarcodeType, -1);
    ASSERT_TRUE(Read(Event::Key("a")));
    // A key event sets the widget back to -1, so an old touch is not taken for a new one.
    EXPECT_EQ(G().LastWidgetID, -1);
}

TEST_F(EventState, APlainReadPrintsNothingVisibleAndWaitsForOneEvent) {
    ASSERT_TRUE(Read(Event::Key("a")));
    const Texts& t = rfterm::TranscriptLines();
    // The read prints one empty text on the last row, 15, which leaves that row blank.
    EXPECT_EQ(Prints(), (Texts{"print 0 15 1 \"\""}));
    EXPECT_NE(std::find(t.begin(), t.end(), "read"), t.end());
    EXPECT_EQ(Row(15), std::string(20, ' '));
}

TEST_F(EventState, ANoScanReadIsOneKeyOffTheScreen) {
    Send({Event::Key("7")});
    ASSERT_TRUE(G().GetEventDetails_NoScan());
    EXPECT_EQ(G().LastInput, "7");
    const Texts& t = rfterm::TranscriptLines();
    // The field is one character long at column 0 of row 21, below the screen's last row, so the
    // key the operator presses is not shown.
    EXPECT_NE(std::find(t.begin(), t.end(), "prompt 1 0 21 17 \"\""), t.end());
    EXPECT_TRUE(Prints().empty());
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Row(r), std::string(20, ' ')) << r;
}

TEST_F(EventState, AFieldReadUsesTheCallersFieldWithOrWithoutScans) {
    // A field returns its whole text as one KEY event, so "-12.5" arrives in a single read and not
    // as five keys.
    Send({Event::Text("-12.5"), Event::Text("XY")});
    ASSERT_TRUE(G().GetEventDetails_NoScan("def", 5, 2, 3, "", rfterm::kPromptNumeric));
    EXPECT_EQ(G().LastInput, "-12.5");
    EXPECT_EQ(G().LastInputTypeStr, "KEY");
    EXPECT_EQ(G().InputBuffer, "-12.5");
    ASSERT_TRUE(G().GetEventDetails("", 4, 0, 5));
    const Texts& t = rfterm::TranscriptLines();
    EXPECT_NE(std::find(t.begin(), t.end(), "prompt 5 2 3 256 \"def\""), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "prompt 4 0 5 0 \"\""), t.end());
    // Column 2 and row 3 are the place the caller gave, and the text overwrote the default "def".
    EXPECT_EQ(Cells(2, 3, 5), "-12.5");
    EXPECT_EQ(Cells(0, 5, 4), "XY  ");
}

TEST_F(EventState, EnterOnAnEmptyFieldIsEnter) {
    // The empty text stands for Enter pressed in a field with nothing typed. It is decoded as the
    // ENTER function key and leaves the 9 from the first read in the buffer.
    Send({Event::Key("9"), Event::Text("")});
    ASSERT_TRUE(G().GetEventDetails());
    ASSERT_TRUE(G().GetEventDetails("", 6, 0, 4));
    EXPECT_EQ(G().LastInput, "ENTER");
    EXPECT_EQ(G().LastInputTypeStr, "FKEY");
    EXPECT_EQ(G().InputBuffer, "9");
}

// After a lost session the read returns no text, and the previous type, widget and
// symbology stay; decoding that empty text must not fail.
struct LostCase {
    const char* name;
    Event before;
    std::string typeStr;
    std::string buffer;
    int16_t type;
};

std::ostream& operator<<(std::ostream& os, const LostCase& c) { return os << c.name; }

class LostSession : public EventState, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostSession, ReadsReturnFalseAndDecodeTheEmptyText) {
    const LostCase& c = GetParam();
    Send({c.before, Event::Lost(1)});
    ASSERT_TRUE(G().GetEventDetails());
    EXPECT_FALSE(G().GetEventDetails());
    // The empty text replaces the last input, but the type name stays. A loop must therefore go by
    // the returned false and not by the type, which still says KEY or BARCODE.
    EXPECT_EQ(G().LastInput, "");
    EXPECT_EQ(G().LastInputTypeStr, c.typeStr);
    EXPECT_EQ(G().InputBuffer, c.buffer);
    EXPECT_EQ(G().LastInputType, c.type);
    // Each TerminalIO made here reports the same error, so the error belongs to the session and
    // not to the object.
    EXPECT_EQ(rfterm::TerminalIO().ReadLastError(), 1);
    EXPECT_EQ(G().RFErrorDesc(static_cast<int16_t>(rfterm::TerminalIO().ReadLastError())), "RFCOMMERROR");
    // Every later read, of any form, returns false at once: no wait outlives the session.
    EXPECT_FALSE(G().GetEventDetails());
    EXPECT_FALSE(G().GetEventDetails_NoScan());
    EXPECT_FALSE(G().GetEventDetails("", 5, 0, 2));
}

// One case for each kind of event, since the kept type decides how the empty text is decoded.
// After a key it adds nothing to the buffer, which stays "a".
INSTANTIATE_TEST_SUITE_P(AfterEachKind, LostSession,
                         ::testing::Values(LostCase{"AfterKey", Event::Key("a"), "KEY", "a", 4},
                                           LostCase{"AfterFunctionKey", Event::FKey("21"), "FKEY", "", 2},
                                           LostCase{"AfterBarcode", Event::Scan(7, "X1"), "BARCODE", "", 5},
                                           LostCase{"AfterWidget", Event::Touch(2, "t"), "", "", 8}),
                         [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

TEST_F(EventState, TheEndOfTheScriptEndsAScreenLoop) {
    Send({Event::Key("1"), Event::Key("2"), Event::FKey("24")});
    int events = 0;
    while (G().GetEventDetails()) ++events;
    EXPECT_EQ(events, 3);
    // Running out of scripted events is reported as a timeout, while Lost(1) above gives
    // RFCOMMERROR.
    EXPECT_EQ(G().RFErrorDesc(static_cast<int16_t>(rfterm::TerminalIO().ReadLastError())), "RFTIMEOUT");
}

// The names run from 0 to 18; a code on either side of that range, such as 19 or -1, gives UNKNOWN
// ERROR.
TEST_F(EventState, ErrorNames) {
    const std::vector<std::pair<int16_t, std::string>> cases = {
        {0, "RFNOERROR"},       {1, "RFCOMMERROR"},       {2, "RFMEMORYERROR"},   {3, "RFNOTINITIALIZED"},
        {4, "RFREQUESTFAIL"},   {5, "RFINVALIDPARAMS"},   {6, "RFINVALIDRETURN"}, {7, "RFFUNCTIONFAILED"},
        {8, "RFBCPARSEERROR"},  {9, "RFBCADDERROR"},      {10, "RFBCCLEARERROR"}, {11, "RFBARCODELIMITEXCEEDED"},
        {12, "RFTONEADDERROR"}, {13, "RFTONECLEARERROR"}, {14, "RFIOQUEUEERROR"}, {15, "RFNOINPUTTYPE"},
        {16, "RFPORTTIMEOUT"},  {17, "RFDTOUTOFSYNC"},    {18, "RFTIMEOUT"},      {19, "UNKNOWN ERROR"},
        {-1, "UNKNOWN ERROR"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(G().RFErrorDesc(code), name) << code;
}

TEST_F(EventState, ClearScreenBlanksTheScreen) {
    rfterm::TerminalIO().PrintAt(3, 4, "Pallet 12", 1);
    ASSERT_EQ(Cells(3, 4, 9), "Pallet 12");
    // Taken after the text is printed, so just the prints of ClearScreen are compared.
    const size_t mark = TranscriptMark();
    G().ClearScreen();
    EXPECT_EQ(Prints(mark), (Texts{"print 1 1 20 \"\""}));
    // The clear comes last, after the empty print, so nothing is drawn on the blank screen
    // afterwards.
    EXPECT_EQ(rfterm::TranscriptLines().back(), "clear");
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Row(r), std::string(20, ' ')) << r;
}

TEST_F(EventState, TheGeometryTestDrawsItsPatternAndWaitsForOneInput) {
    Send({Event::Key("x"), Event::Key("y")});
    // The arguments are rows and then columns. Rows 0 and 1 hold the tens and units of each column
    // number, and each later row starts with its own two-digit number followed by dots.
    G().Test_rfPrint(16, 20);
    EXPECT_EQ(Row(0), "00000000001111111111");
    EXPECT_EQ(Row(1), "01234567890123456789");
    EXPECT_EQ(Row(2), "02..................");
    EXPECT_EQ(Row(15), "15..................");
    // The column and row numbers are highlighted and the dots are not, as the cell next to row
    // number 9 shows.
    EXPECT_TRUE(Highlighted(19, 0));
    EXPECT_TRUE(Highlighted(1, 9));
    EXPECT_FALSE(Highlighted(2, 9));
    const Texts prints = Prints();
    EXPECT_EQ(prints.front(), "print 0 0 4 \"\"");
    EXPECT_EQ(prints[1], "print 0 0 2 \"0\"");
    // Index 0 is the empty print and 1 to 20 are the tens, so the units start at 21 and the
    // numbered rows at 41.
    EXPECT_EQ(prints[21], "print 0 1 2 \"0\"");
    EXPECT_EQ(prints[41], "print 0 2 2 \"02\"");
    EXPECT_EQ(prints[42], "print 2 2 1 \".\"");
    EXPECT_EQ(prints.back(), "print 0 0 16 \"\"");
    // One empty print, two rows of 20 digits, then 14 rows of 19 prints each (the row number and
    // 18 dots) and the closing empty print make 308.
    EXPECT_EQ(prints.size(), 1u + 20 + 20 + 14 * 19 + 1);
    // Two keys were queued and one is left, so the pattern waits for a single input.
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 1u);
}

TEST_F(EventState, TheGeometryTestEndsWhenTheSessionIsLost) {
    // No events are queued, so the wait ends at once with an error; the pattern was already drawn
    // by then.
    G().Test_rfPrint(3, 4);
    EXPECT_EQ(Row(2), "02..                ");
    EXPECT_NE(rfterm::TerminalIO().ReadLastError(), 0);
}

TEST_F(EventState, WidgetsMarkTheEventsTheyTake) {
    ASSERT_TRUE(Read(Event::Key("a")));
    // The second argument says whether the keyed text is emptied as well. With false the "a"
    // stays, with true below it goes.
    G().MarkEventTaken(kMarkerMultiList, false);
    EXPECT_EQ(G().LastInputTypeStr, "RFW_MULTILIST");
    EXPECT_EQ(G().LastInputType, -1);
    EXPECT_EQ(G().LastWidgetID, -1);
    EXPECT_EQ(G().LastBarcodeType, -1);
    EXPECT_EQ(G().InputBuffer, "a");
    G().MarkEventTaken(kMarkerPopupMenu, true);
    EXPECT_EQ(G().InputBuffer, "");
}

}  // namespace
}  // namespace ostrel::testing
