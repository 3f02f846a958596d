/*
 * Drives the scrolling lists with keys, touches and typed numbers, and checks which row is on top,
 * which row was picked and what the screen shows. An event is first read into the shared state
 * behind G(), and the list's ProcessInput then works from that state, so the read has to come
 * before it. Scrolling moves CurrentTopIndex, while a pick rewrites the shared input to the row's
 * index. The lists place their cells and repeaters in the screen's own collection.
 */
#include "terminal/widgets/item_lists.h"

#include <gtest/gtest.h>

#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/tests/widget_fixture.h"

namespace ostrel::widgets::testing {
namespace {

// n rows of two columns, "r0,a0,r1,a1,...": shown from field 0 (a delimited list has no
// identifier column).
std::string Rows(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "," : "") + ("r" + std::to_string(i)) + ",a" + std::to_string(i);
    return text;
}

// The cells are buttons, which centre their text.
class ItemList : public WidgetTest {
protected:
    void Setup(int rows, int16_t displayRows, bool numbered, bool pageKeys) {
        // The list starts at column 0 on row 2 with cells 6 and 4 wide, so its text fills columns
        // 0 to 9 and the arrows stand in column 10. Four displayed rows therefore appear as Row(2)
        // to Row(5).
        list.Setup("", Rows(rows), false, screen.WidgetColl, 0, 2, displayRows, numbered, pageKeys,
                   {Variant(short{6}), Variant(short{4})});
        screen.WidgetColl.Draw();
    }
    // Reads the event and hands it to the list.
    void Offer(const Event& event) {
        // A failed assertion returns from this helper alone; the calling test carries on with its
        // next step.
        ASSERT_TRUE(Read(event));
        list.ProcessInput(screen.WidgetColl);
    }
    clRFW_MultiDropList list;
};

TEST_F(ItemList, PagesByKeysAndRepeaters) {
    Setup(10, 4, false, true);
    // Cells are stored line by line, so with two columns 3 * 2 is the first cell of the fourth
    // line.
    rfterm::Widget(list.Cells()[3 * 2]).SetFocus();  // Down moves the list only from its last row shown
    struct Step {
        Event event;
        int top;
    };
    // Ten rows with four shown give a highest top of 10 - 4 = 6. Page down goes from 1 to 5 and
    // then stops at 6 instead of 9; page up goes from 6 to 2 and then stops at 0. Repeaters 0 and
    // 1 move one row up and down, 2 and 3 a page up and down, which gives 0, 1, 5, 4, 0. The steps
    // build on each other, so their order must be kept.
    const Step steps[] = {
        {Event::FKey("24"), 1},
        {Event::FKey("23"), 5},
        {Event::FKey("23"), 6},
        {Event::FKey("23"), 6},
        {Event::FKey("24"), 6},
        {Event::FKey("22"), 2},
        {Event::FKey("22"), 0},
        {Event::FKey("21"), 0},
        {Event::Touch(list.Repeaters()[1].WidgetID()), 1},
        {Event::Touch(list.Repeaters()[3].WidgetID()), 5},
        {Event::Touch(list.Repeaters()[0].WidgetID()), 4},
        {Event::Touch(list.Repeaters()[2].WidgetID()), 0},
    };
    for (const Step& step : steps) {
        Offer(step.event);
        EXPECT_EQ(list.CurrentTopIndex, step.top) << rfterm::Describe(step.event);
        // Moving the list must not look like a pick to whoever reads the state next.
        EXPECT_NE(G().LastInputTypeStr, "RFW_MULTILIST");
    }
    rfterm::Widget(list.Cells()[3 * 2]).SetFocus();
    Offer(Event::FKey("24"));
    EXPECT_EQ(Row(2), "  r1   a1 ^         ");
    EXPECT_EQ(Row(5), "  r4   a4 v         ");
}

TEST_F(ItemList, FromTheTopPageDownShowsFourToSevenThenSixToNine) {
    Setup(10, 4, false, true);
    // The second page would start at 8 but is held at 6, so rows 6 and 7 are seen twice and the
    // list stays full.
    Offer(Event::FKey("23"));
    EXPECT_EQ(Row(2), "  r4   a4 ^         ");
    Offer(Event::FKey("23"));
    EXPECT_EQ(Row(2), "  r6   a6 ^         ");
    EXPECT_EQ(Row(5), "  r9   a9           ");  // the last row shown: nothing below
}

TEST_F(ItemList, WithoutPageKeysLeftAndRightDoNothingAndTwoRepeatersStand) {
    Setup(10, 4, false, false);
    // The two repeaters stand beside the first and the last line, on rows 2 and 5.
    EXPECT_EQ(list.Repeaters().size(), 2u);
    EXPECT_EQ(list.Repeaters()[0].Y(), 2);
    EXPECT_EQ(list.Repeaters()[1].Y(), 5);
    Offer(Event::FKey("23"));
    EXPECT_EQ(list.CurrentTopIndex, 0);
}

TEST_F(ItemList, AShortListLeavesLinesEmptyAndDisablesThePaging) {
    Setup(3, 4, false, false);
    EXPECT_EQ(Row(5), std::string(20, ' '));  // no fourth row; the repeaters are off
    // State 1 is a disabled repeater. Three rows fit into four lines, so there is nowhere to
    // scroll.
    for (const rfterm::Widget& repeater : list.Repeaters()) EXPECT_EQ(repeater.State(), 1);
    Offer(Event::FKey("24"));
    EXPECT_EQ(list.CurrentTopIndex, 0);
    Offer(Event::Touch(list.Cells()[3 * 2].WidgetID()));  // the empty fourth line
    // The touch keeps its plain button type, which shows that a line without a row behind it picks
    // nothing.
    EXPECT_EQ(G().LastInputTypeStr, "BUTTON");
    EXPECT_EQ(list.GetListIDVal(), "");
}

// The arrows show where the list can move now; rows acted on and taken off take them along.
TEST_F(ItemList, ArrowsFollowWhatTheListCanScrollAsRowsGo) {
    Setup(6, 4, false, false);
    EXPECT_EQ(Row(2), "  r0   a0           ");
    EXPECT_EQ(Row(5), "  r3   a3 v         ");
    rfterm::Widget(list.Cells()[3 * 2]).SetFocus();  // Down moves the list only from its last row shown
    Offer(Event::FKey("24"));
    Offer(Event::FKey("24"));
    EXPECT_EQ(Row(2), "  r2   a2 ^         ");
    EXPECT_EQ(Row(5), "  r5   a5           ");
    // Rows are removed from the highest index down, because taking out a lower one first would
    // shift those still to be removed.
    for (int16_t row = 5; row >= 1; --row) list.ListContents.RemoveVals(row);
    // Removing rows changes the contents alone. DisplayVals redraws them and also brings the top
    // index, 2 until now, back into range.
    list.DisplayVals(screen.WidgetColl);
    EXPECT_EQ(list.CurrentTopIndex, 0);  // one row left: shown from the top
    EXPECT_EQ(Row(2), "  r0   a0           ");
    for (int r = 3; r <= 5; ++r) EXPECT_EQ(Row(r), std::string(20, ' ')) << r;
    list.ListContents.RemoveVals(0);
    list.DisplayVals(screen.WidgetColl);
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(Row(r), std::string(20, ' ')) << r;
    for (const rfterm::Widget& repeater : list.Repeaters()) EXPECT_EQ(repeater.State(), 1);
}

TEST_F(ItemList, ATouchPicksTheRowOnThatLine) {
    Setup(10, 4, false, true);
    rfterm::Widget(list.Cells()[3 * 2]).SetFocus();  // Down moves the list only from its last row shown
    for (int i = 0; i < 5; ++i) Offer(Event::FKey("24"));
    ASSERT_EQ(list.CurrentTopIndex, 5);
    // Third line, second column. With row 5 on top the third line shows row 5 + 2 = 7, and a touch
    // in either column stands for the whole row.
    Offer(Event::Touch(list.Cells()[2 * 2 + 1].WidgetID()));
    EXPECT_EQ(G().LastInputTypeStr, "RFW_MULTILIST");
    EXPECT_EQ(G().LastInput, "7");
    EXPECT_EQ(list.GetListIDVal(), "r7");
    EXPECT_EQ(list.GetListVal(1), "a7");
    // Columns count from 0 and this list has two, so column 2 gives an empty text.
    EXPECT_EQ(list.GetListVal(2), "");
    // The pick replaces the touch's widget number and input type with -1.
    EXPECT_EQ(G().LastWidgetID, -1);
    EXPECT_EQ(G().LastInputType, -1);
}

TEST_F(ItemList, ANumberOfTheWidthPicksAndWrongDigitsPickNothing) {
    Setup(12, 4, true, false);
    // Twelve rows need two digits, so a pick waits until two have been keyed.
    EXPECT_EQ(list.NumberWidth(), 2);
    EXPECT_EQ(Row(2), "01-r0  a0           ");  // the top: nothing above
    Offer(Event::Key("0"));
    EXPECT_EQ(list.GetListIDVal(), "");
    Offer(Event::Key("3"));
    // The typed "03" counts from 1, while the reported index counts from 0. The buffer is emptied
    // by the pick, ready for the next number.
    EXPECT_EQ(G().LastInput, "2");
    EXPECT_EQ(list.GetListIDVal(), "r2");
    EXPECT_EQ(G().InputBuffer, "");

    Offer(Event::Key("1"));
    // 13 is past the twelve rows, so nothing is picked and the digits stay in the buffer.
    Offer(Event::Key("3"));
    EXPECT_EQ(G().LastInputTypeStr, "KEY");
    EXPECT_EQ(G().InputBuffer, "13");
    Offer(Event::Key("1"));
    EXPECT_EQ(G().InputBuffer, "131");  // nothing picks until the buffer is emptied
    Offer(Event::Escape());
    Offer(Event::Key("1"));
    Offer(Event::Key("2"));
    EXPECT_EQ(list.GetListIDVal(), "r11");
}

TEST_F(ItemList, AnEventAMenuTookIsLeftAlone) {
    Setup(12, 4, true, false);
    clRFW_ButtonMenu menu;
    menu.Setup("FKEY,DOWN,NEXT,Next", screen.WidgetColl, 12, 12, 5, 1, 0, 0, 0, ",", "", "-");
    ASSERT_TRUE(Read(Event::FKey("24")));
    // The menu is offered the event first and turns Down into its own value NEXT. The list must
    // then neither scroll nor overwrite that input.
    menu.ProcessInput();
    list.ProcessInput(screen.WidgetColl);
    EXPECT_EQ(list.CurrentTopIndex, 0);
    EXPECT_EQ(G().LastInput, "NEXT");
}

TEST_F(ItemList, TheItemListShowsItemsAcrossItsCells) {
    clRFW_MultiColItemList items;
    // Five items at two a line make three lines, of which two are shown, so the top can be 0 or 1.
    // The identifiers in the source text are not displayed.
    items.Setup("", "1,Apples,2,Pears,3,Plums,4,Kiwi,5,Figs", false, screen.WidgetColl, 0, 2, 2, false, false,
                {Variant(short{8}), Variant(short{8})});
    screen.WidgetColl.Draw();
    EXPECT_EQ(Row(2), " Apples  Pears      ");
    EXPECT_EQ(Row(3), " Plums    Kiwi  v   ");
    rfterm::Widget(items.Cells()[1 * 2]).SetFocus();  // Down moves the list only from its last row shown
    ASSERT_TRUE(Read(Event::FKey("24")));
    items.ProcessInput(screen.WidgetColl);
    EXPECT_EQ(items.CurrentTopIndex, 1);
    EXPECT_EQ(Row(2), " Plums    Kiwi  ^   ");
    EXPECT_EQ(Row(3), "  Figs              ");
    ASSERT_TRUE(Read(Event::Touch(items.Cells()[1].WidgetID())));
    items.ProcessInput(screen.WidgetColl);
    EXPECT_EQ(G().LastInput, "3");
    EXPECT_EQ(items.GetListIDVal(), "4");
    EXPECT_EQ(items.GetListVal(), "Kiwi");
}

}  // namespace
}  // namespace ostrel::widgets::testing
