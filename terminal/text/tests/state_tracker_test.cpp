/*
 * Checks a tracker that shows which of several states is current by a mark on the screen.
 * SetupStateList takes the mark and a flat list of groups of three: column, row and state code.
 * ProcessInput works on the event last read into the shared state, so a read has to come first;
 * left and right move through the states and wrap at the ends. A move redraws the marks and takes
 * the event, while an event the tracker has no use for stays as it was for other code.
 */
#include "terminal/text/state_tracker.h"

#include <gtest/gtest.h>

#include "terminal/text/tests/text_terminal_fixture.h"

namespace ostrel::testing {
namespace {

Variant N(int v) { return Variant(static_cast<short>(v)); }

// States A, B and C marked at column 0 of rows 1, 2 and 3.
const std::vector<Variant> kStates = {N(0), N(1), Variant("A"), N(0), N(2), Variant("B"), N(0), N(3), Variant("C")};

class StateTracker : public TextTerminalTest {
protected:
    // The base set-up comes first because it puts the process values, the terminal among them,
    // back to their first state. SetupStateList itself prints nothing, so a test that calls Prints
    // without a mark sees only its own updates.
    void SetUp() override {
        TextTerminalTest::SetUp();
        tracker.SetupStateList(">", kStates);
    }
    // The column of marks as the operator sees it: rows 1 to 3.
    static std::string Marks() { return Row(1).substr(0, 1) + Row(2).substr(0, 1) + Row(3).substr(0, 1); }

    clRFW_TxtStateTracker tracker;
};

TEST_F(StateTracker, MarksTheCurrentStateOnly) {
    // The code is matched without regard to case, so "b" marks state B. Every other state is
    // blanked in the same update, which removes an older mark.
    tracker.StateCode = "b";
    tracker.UpdateStateMarkers();
    EXPECT_EQ(Prints(), (Texts{"print 0 1 1 \" \"", "print 0 2 2 \">\"", "print 0 3 1 \" \"", "print 21 0 16 \"\""}));
    EXPECT_EQ(Marks(), " > ");
    EXPECT_TRUE(Highlighted(0, 2));
}

// One event applied to a start state. Here lastCode is the code expected in LastStateCode
// afterwards, and marks is the column of rows 1 to 3 read downwards.
struct StepCase {
    const char* name;
    std::string start;
    Event event;
    std::string code;
    std::string lastCode;
    bool changed;
    std::string marks;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }

class StateSteps : public StateTracker, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StateSteps, LeftAndRightWrap) {
    const StepCase& c = GetParam();
    tracker.StateCode = c.start;
    // A value that is no state code, so a step that changes nothing can be seen to leave
    // LastStateCode alone.
    tracker.LastStateCode = "none";
    // Draws the start state, so that the marks expected after an ignored key are already on the
    // screen.
    tracker.UpdateStateMarkers();
    ASSERT_TRUE(Read(c.event));
    tracker.ProcessInput();
    EXPECT_EQ(tracker.StateCode, c.code);
    EXPECT_EQ(tracker.LastStateCode, c.lastCode);
    EXPECT_EQ(tracker.StateJustChanged, c.changed);
    EXPECT_EQ(Marks(), c.marks);
    // The event type is replaced exactly when the state changed. With C as the start and right as
    // the event, the code wraps to A, LastStateCode becomes C and the input buffer is emptied. A
    // start code not in the list moves to the first state, so an empty code with right gives A and
    // not B.
    EXPECT_EQ(G().LastInputTypeStr == "RFW_STATETRACKER", c.changed);
    if (c.changed) {
        EXPECT_EQ(G().LastInputType, -1);
        EXPECT_EQ(G().LastWidgetID, -1);
        EXPECT_EQ(G().LastBarcodeType, -1);
        EXPECT_EQ(G().InputBuffer, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, StateSteps,
    ::testing::Values(StepCase{"RightFromTheLast", "C", Event::FKey("23"), "A", "C", true, ">  "},
                      StepCase{"LeftFromTheFirst", "A", Event::FKey("22"), "C", "A", true, "  >"},
                      StepCase{"Right", "A", Event::FKey("23"), "B", "A", true, " > "},
                      StepCase{"Left", "c", Event::FKey("22"), "B", "c", true, " > "},
                      StepCase{"OtherKeyIsLeft", "B", Event::Key("x"), "B", "none", false, " > "},
                      StepCase{"UpIsLeft", "B", Event::FKey("21"), "B", "none", false, " > "},
                      StepCase{"UnknownCodeTakesABarcode", "Z", Event::Scan("123"), "A", "Z", true, ">  "},
                      StepCase{"UnknownCodeTakesRightAsTheFirstState", "", Event::FKey("23"), "A", "", true, ">  "}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(StateTracker, NextStateWrapsAndTakesTheEvent) {
    tracker.StateCode = "B";
    // NextState moves whatever the event was and leaves this flag as it stands, so the test sets
    // it to a known value first.
    tracker.StateJustChanged = false;
    ASSERT_TRUE(Read(Event::Key("1")));
    tracker.NextState();
    EXPECT_EQ(tracker.StateCode, "C");
    EXPECT_EQ(tracker.LastStateCode, "B");
    EXPECT_EQ(G().LastInputTypeStr, "RFW_STATETRACKER");
    EXPECT_EQ(G().InputBuffer, "");
    EXPECT_FALSE(tracker.StateJustChanged);
    tracker.NextState();
    EXPECT_EQ(tracker.StateCode, "A");
    EXPECT_EQ(Marks(), ">  ");
}

TEST_F(StateTracker, AWideMarkIsBlankedWithAsManySpaces) {
    // A second set-up replaces the three states of the fixture, which is why only two marks are
    // printed below. The blank has the mark's length, two cells here, or part of an older mark
    // would remain.
    tracker.SetupStateList("> ", {N(4), N(1), Variant("X"), N(10), N(1), Variant("Y")});
    tracker.StateCode = "Y";
    const size_t mark = TranscriptMark();
    tracker.UpdateStateMarkers();
    EXPECT_EQ(Prints(mark), (Texts{"print 4 1 1 \"  \"", "print 10 1 2 \"> \"", "print 21 0 16 \"\""}));
    EXPECT_EQ(Row(1), "          >         ");
}

TEST_F(StateTracker, AnEmptyListChangesNothing) {
    clRFW_TxtStateTracker empty;
    empty.SetupStateList(">", {});
    empty.StateCode = "A";
    // With no states there is nothing to move to, so right must neither change the code nor take
    // the event: its type is still FKEY at the end.
    ASSERT_TRUE(Read(Event::FKey("23")));
    empty.ProcessInput();
    empty.NextState();
    EXPECT_EQ(empty.StateCode, "A");
    EXPECT_FALSE(empty.StateJustChanged);
    EXPECT_EQ(G().LastInputTypeStr, "FKEY");
}

using StateTrackerLog = DbTextTest;

TEST_F(StateTrackerLog, APartGroupIsReportedAndDropped) {
    clRFW_TxtStateTracker tracker;
    // Seven values make two whole groups and one value left over, which is reported once and
    // dropped.
    tracker.SetupStateList("*", {N(0), N(1), Variant("A"), N(0), N(2), Variant("B"), N(0)});
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'Incorrect setup parameters to object RFW_TxtStateTracker'"}));
    tracker.StateCode = "B";
    ASSERT_TRUE(Read(Event::FKey("23")));
    // No explicit update follows, so the marks checked below come from the redraw that
    // ProcessInput does itself.
    tracker.ProcessInput();
    EXPECT_EQ(tracker.StateCode, "A");  // two states: right from the second wraps to the first
    EXPECT_EQ(Row(1).substr(0, 1), "*");
    EXPECT_EQ(Row(2).substr(0, 1), " ");
}

}  // namespace
}  // namespace ostrel::testing
