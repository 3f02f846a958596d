/*
 * Feeds terminal events through the fixture's Read and checks what the shared state behind G()
 * holds afterwards: the input text, its type name, the barcode name and the buffer of keyed text.
 * A parameterized table covers single events, while the other read tests look at sequences, where
 * what one event leaves behind decides what the next one shows. Touches depend on CurrentScreen as
 * well, because the widget's type name is looked up there. Tests near the end check plain lookups
 * from number to name and the length check on a screen's unique name.
 */
#include "terminal/widgets/rfw_global.h"

#include <gtest/gtest.h>

#include "platform/rfterm/terminal.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/rfw_screen.h"
#include "terminal/widgets/tests/widget_fixture.h"

namespace ostrel::widgets::testing {
namespace {

using EventState = WidgetTest;

// One event together with the three strings the state must hold once it has been read. The name
// serves as test name suffix and as the printed form of the parameter.
struct Decoding {
    const char* name;
    Event event;
    std::string input;
    std::string typeStr;
    std::string barcodeStr;
};

// GoogleTest finds this operator by argument-dependent lookup and prints a failing parameter by
// its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Decoding& d) { return os << d.name; }

class EventDecoding : public WidgetTest, public ::testing::WithParamInterface<Decoding> {};

// The read is asserted first because a failed read leaves the previous event's types in place, and
// the comparisons would then look at stale values.
TEST_P(EventDecoding, NamesTheInput) {
    ASSERT_TRUE(Read(GetParam().event));
    EXPECT_EQ(G().LastInput, GetParam().input);
    EXPECT_EQ(G().LastInputTypeStr, GetParam().typeStr);
    EXPECT_EQ(G().LastBarcodeTypeStr, GetParam().barcodeStr);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EventDecoding,
                         ::testing::Values(Decoding{"Key", Event::Key("a"), "a", "KEY", ""},
                                           Decoding{"Enter", Event::Enter(), "ENTER", "FKEY", ""},
                                           Decoding{"Backspace", Event::Backspace(), "BKSP", "FKEY", ""},
                                           Decoding{"Escape", Event::Escape(), "ESC", "FKEY", ""},
                                           Decoding{"OtherControlKey", Event::Key("\x01"), "??", "FKEY", ""},
                                           Decoding{"Up", Event::FKey("21"), "UP", "FKEY", ""},
                                           Decoding{"Left", Event::FKey("22"), "LEFT", "FKEY", ""},
                                           Decoding{"Right", Event::FKey("23"), "RIGHT", "FKEY", ""},
                                           Decoding{"Down", Event::FKey("24"), "DOWN", "FKEY", ""},
                                           Decoding{"End", Event::FKey("26"), "END", "FKEY", ""},
                                           Decoding{"Send", Event::FKey("10"), "SEND", "FKEY", ""},
                                           Decoding{"NumberedFunctionKey", Event::FKey("1"), "1", "FKEY", ""},
                                           Decoding{"ControlCodeAsFunctionKey", Event::FKey("\r"), "ENTER", "FKEY", ""},
                                           Decoding{"EmptyKeyText", Event::Key(""), "", "KEY", ""}),
                         [](const ::testing::TestParamInfo<Decoding>& info) { return std::string(info.param.name); });

TEST_F(EventState, EachSymbologyIsNamedOnAScan) {
    // The position in this array is the symbology code: 0 is UPC_E0 and 12 is CODE_128. Reordering
    // the names breaks the comparison in the loop.
    const char* names[] = {"UPC_E0",  "UPC_E1",   "UPC_A",    "MSI",     "EAN_8",   "EAN_13",  "CODABAR",
                           "CODE_39", "CODE_D25", "CODE_I25", "CODE_11", "CODE_93", "CODE_128"};
    for (int code = 0; code <= 12; ++code) {
        ASSERT_TRUE(Read(Event::Scan(code, "9400")));
        EXPECT_EQ(G().LastInputTypeStr, "BARCODE");
        EXPECT_EQ(G().LastBarcodeType, code);
        EXPECT_EQ(G().LastBarcodeTypeStr, names[code]);
        EXPECT_EQ(G().LastInput, "9400");
    }
    // 13 is the first code past the table and must give the fallback name, not a read beyond the
    // last entry.
    ASSERT_TRUE(Read(Event::Scan(13, "9400")));
    EXPECT_EQ(G().LastBarcodeTypeStr, "Unknown");
    // A key press empties the barcode name, so a scan's name does not linger on a later event.
    ASSERT_TRUE(Read(Event::Key("1")));
    EXPECT_EQ(G().LastBarcodeTypeStr, "");
}

// The buffer is followed through one sequence, so the order of the reads matters. "1" and "2" give
// "12", Enter leaves that alone, Backspace takes off the last character and Escape empties it. The
// "3" keyed afterwards is there so that the scan has something to clear.
TEST_F(EventState, TheKeyedTextGrowsUntilAnotherKindOfEvent) {
    ASSERT_TRUE(Read(Event::Key("1")));
    ASSERT_TRUE(Read(Event::Key("2")));
    EXPECT_EQ(G().InputBuffer, "12");
    ASSERT_TRUE(Read(Event::Enter()));
    EXPECT_EQ(G().InputBuffer, "12");
    ASSERT_TRUE(Read(Event::Backspace()));
    EXPECT_EQ(G().InputBuffer, "1");
    ASSERT_TRUE(Read(Event::Escape()));
    EXPECT_EQ(G().InputBuffer, "");
    ASSERT_TRUE(Read(Event::Key("3")));
    ASSERT_TRUE(Read(Event::Scan("5")));
    EXPECT_EQ(G().InputBuffer, "");
}

TEST_F(EventState, TouchesAreNamedByTheWidgetTypeOnTheCurrentScreen) {
    rfterm::MenuObject menu;
    menu.AddMenuItem("val1");
    menu.AddMenuItem("val2");
    // The menu is stored before the popup is created, because the popup refers to it by this name.
    menu.StoreMenu("testmenu");
    rfterm::WidgetCollection& coll = screen.WidgetColl;
    const rfterm::Widget button = CreateButton(0, 0, 5, 1, "B", coll, -1);
    const rfterm::Widget label = CreateLabel(0, 1, 5, 1, "L", coll, -1);
    const rfterm::Widget field = CreateField(0, 2, 5, 1, "", coll);
    const rfterm::Widget repeater = CreateRepeater(6, 0, 2, 0, 3, coll);
    const rfterm::Widget popup = CreatePopup(0, 3, 8, 0, "testmenu", 1, coll);
    // This collection does not belong to the screen, so a touch on its button still reports the
    // widget's number, but the type name stays empty.
    rfterm::WidgetCollection elsewhere;
    const rfterm::Widget stranger = CreateButton(10, 0, 5, 1, "S", elsewhere, -1);
    coll.Draw();

    const std::pair<rfterm::Widget, const char*> touches[] = {
        {button, "BUTTON"}, {label, "LABEL"}, {repeater, "REPEATER"}, {stranger, ""}};
    for (const auto& [widget, name] : touches) {
        ASSERT_TRUE(Read(Event::Touch(widget.WidgetID())));
        EXPECT_EQ(G().LastInputTypeStr, name);
        EXPECT_EQ(G().LastWidgetID, widget.WidgetID());
        // Touches on these widgets share input type 8, even the one that cannot be named. The
        // popup further down reports 7 instead.
        EXPECT_EQ(G().LastInputType, 8);
    }
    // A touched field hands over its content as the input, and its number is kept separately in
    // LastFieldWidgetID.
    ASSERT_TRUE(Read(Event::Touch(field.WidgetID(), "P123")));
    EXPECT_EQ(G().LastInputTypeStr, "FIELD");
    EXPECT_EQ(G().LastInput, "P123");
    EXPECT_EQ(G().LastFieldWidgetID, field.WidgetID());

    ASSERT_TRUE(Read(Event::Touch(popup.WidgetID(), "2")));
    EXPECT_EQ(G().LastInputType, 7);
    EXPECT_EQ(G().LastInputTypeStr, "POPUP");
    EXPECT_EQ(G().LastInput, "2");

    CurrentScreen = nullptr;  // no screen running: nothing to look the widget up in
    ASSERT_TRUE(Read(Event::Touch(button.WidgetID())));
    EXPECT_EQ(G().LastInputTypeStr, "");
}

TEST_F(EventState, WidgetTypeNames) {
    const char* names[] = {"BUTTON",   "HOTSPOT", "POPUP",  "SELECTOR", "PUSHBUTTON", "CHECKBOX",
                           "REPEATER", "LABEL",   "BITMAP", "FIELD",    "UNKNOWN",    "MENUBAR"};
    // Widget types count from 1, hence the index type - 1. Type 11 is itself named UNKNOWN, the
    // same text that the out-of-range 13 falls back to.
    for (int type = 1; type <= 12; ++type) EXPECT_EQ(WidgetTypeStr(type), names[type - 1]);
    EXPECT_EQ(WidgetTypeStr(13), "UNKNOWN");
}

TEST_F(EventState, APlainReadMarksTheBottomRightCellFirst) {
    ASSERT_TRUE(Read(Event::Key("1")));
    // Cells count from 0, so column 19 is the last of the twenty. The whole list is compared,
    // which means a second print during the read would fail the test too.
    EXPECT_EQ(Lines("print "), (Texts{"print 19 15 1 \" \""}));
}

TEST_F(EventState, APromptReadTakesTheField) {
    // The text is queued before the call, since GetEventDetails takes its event from what was
    // sent. Its arguments 6, 1 and 4 come back in the transcript's prompt line.
    Send({Event::Text("P42")});
    ASSERT_TRUE(G().GetEventDetails("", 6, 1, 4, "", 0));
    EXPECT_EQ(G().LastInput, "P42");
    EXPECT_EQ(Lines("prompt "), (Texts{"prompt 6 1 4 0 \"\""}));
}

// A lost session makes the read return false without touching the types, so 5 and 12 still
// describe the scan before it. The reason has to be fetched from the terminal's last error, where
// 18 translates to RFTIMEOUT.
TEST_F(EventState, ALostSessionKeepsThePreviousEventsTypes) {
    ASSERT_TRUE(Read(Event::Scan(12, "94")));
    EXPECT_FALSE(Read(Event::Lost(18)));
    EXPECT_EQ(G().LastInputType, 5);
    EXPECT_EQ(G().LastBarcodeType, 12);
    EXPECT_EQ(G().RFErrorDesc(static_cast<int16_t>(rfterm::TerminalIO().ReadLastError())), "RFTIMEOUT");
}

TEST_F(EventState, ErrorNames) {
    EXPECT_EQ(G().RFErrorDesc(0), "RFNOERROR");
    EXPECT_EQ(G().RFErrorDesc(1), "RFCOMMERROR");
    EXPECT_EQ(G().RFErrorDesc(18), "RFTIMEOUT");
    // 19 lies one above the highest code named here and -1 below zero; both must end in the
    // fallback text.
    EXPECT_EQ(G().RFErrorDesc(19), "UNKNOWN ERROR");
    EXPECT_EQ(G().RFErrorDesc(-1), "UNKNOWN ERROR");
}

TEST_F(EventState, ScreenNamesOverEightCharactersAreReportedAndKept) {
    clRFW_Screen s;
    ::testing::internal::CaptureStderr();
    s.SetScrUniqueName("Scr2");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.ScrUniqueName(), "Scr2");
    ::testing::internal::CaptureStderr();
    // Nine characters, one over the limit. The message goes to stderr, and the name is kept whole
    // instead of being cut.
    s.SetScrUniqueName("Scr2LongX");
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.ScrUniqueName(), "Scr2LongX");
    EXPECT_NE(reported.find("Design Error: Please use a unique name of 8 characters or less !"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::widgets::testing
