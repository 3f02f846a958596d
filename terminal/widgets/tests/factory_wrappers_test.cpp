/*
 * Checks how columns and rows become factory units and how the Create functions pass settings on
 * to the widgets they build. The tests steer both through shared settings, Display and
 * CaptionBlankReplacement, which must be assigned before the call they are meant to influence.
 * Results are read back from the conversion itself, from the created widget, from the transcript
 * or from the drawn screen rows.
 */
#include "terminal/widgets/factory_wrappers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/tests/widget_fixture.h"

namespace ostrel::widgets::testing {
namespace {

using FactoryWrappers = WidgetTest;

// One placement under some settings: where the widget lands in factory units.
struct Placement {
    const char* name;
    DisplaySettings settings;
    // The input in character cells. The same pair goes to the three conversions, since a width
    // depends on the column where the widget starts.
    int16_t col, width;
    // Labels have a horizontal scale of their own, so one width can give two results.
    int16_t x, labelWidth, otherWidth;
};

// Builds settings for one table row; what is not passed here keeps its start-up value.
DisplaySettings With(float hScaleLabel, float hScaleOther, bool termWidth, int16_t absWidth, int16_t hOffset = 0) {
    DisplaySettings s;
    s.JAZ_HScaleLabel = hScaleLabel;
    s.JAZ_HScaleOther = hScaleOther;
    s.JAZ_RestrictToTermWidth = termWidth;
    s.JAZ_RestrictToAbsWidth = absWidth;
    s.JAZ_HOffset = hOffset;
    return s;
}

TEST_F(FactoryWrappers, ColumnsAndWidthsScaleAndClampOnATwentyColumnTerminal) {
    // With the start-up values a widget at column 5 has 20 - 5 = 15 cells left, so a width of 30
    // shrinks to 15. Column 25 is pulled back to 19, which leaves one cell, while column 20 is
    // kept and leaves none. At half scale ties go to the even number: 1.5 and 2.5 both become 2.
    // With an absolute limit of 100, a widget at 95 keeps 5 of its 10 cells, and when both limits
    // apply the narrower one, 15, ends the widget at 10 + 5.
    const Placement cases[] = {
        {"start-up values", DisplaySettings{}, 5, 30, 5, 15, 15},
        {"beyond the width keeps the last column", DisplaySettings{}, 25, 4, 19, 1, 1},
        {"one cell at the last column stays", DisplaySettings{}, 25, 1, 19, 1, 1},
        {"x exactly the width keeps it, width 0", DisplaySettings{}, 20, 5, 20, 0, 0},
        {"width 0 stays 0", DisplaySettings{}, 3, 0, 3, 0, 0},
        {"half scale: 1.5 rounds to 2", With(1, 0.5f, true, 0), 3, 4, 2, 4, 2},
        {"half scale: 2.5 rounds to 2", With(1, 0.5f, true, 0), 5, 6, 2, 6, 3},
        {"label scale apart", With(2, 1, false, 0), 2, 5, 2, 10, 5},
        {"offset added to x", With(1, 1, false, 0, 3), 2, 5, 5, 5, 5},
        {"absolute width clamps x", With(1, 1, false, 100), 120, 10, 100, 0, 0},
        {"absolute width ends the widget there", With(1, 1, false, 100), 95, 10, 95, 5, 5},
        {"absolute and terminal width: the narrower", With(1, 1, true, 15), 10, 10, 10, 5, 5},
    };
    // The cases share one test body, so the streamed name is what tells which row failed.
    for (const Placement& c : cases) {
        Display = c.settings;
        EXPECT_EQ(ColToX(c.col), c.x) << c.name;
        EXPECT_EQ(LabelColsToWidth(c.width, c.col), c.labelWidth) << c.name;
        EXPECT_EQ(ColsToWidth(c.width, c.col), c.otherWidth) << c.name;
    }
}

TEST_F(FactoryWrappers, RowsScaleAndOffset) {
    Display.JAZ_VScale = 12;
    Display.JAZ_VOffset = 4;
    // 3 * 12 + 4 = 40. The offset moves positions and leaves sizes alone, so the height below is
    // simply 2 * 12.
    EXPECT_EQ(RowToY(3), 40);
    EXPECT_EQ(RowsToHeight(2), 24);
}

TEST_F(FactoryWrappers, ResultsOutsideSixteenBitsAreRaisedToTheCaller) {
    Display.JAZ_VScale = 1000;
    // 40 * 1000 = 40000 is above the 16-bit maximum of 32767, and -40000 below is under the
    // minimum of -32768.
    EXPECT_THROW(RowToY(40), std::overflow_error);
    EXPECT_THROW(RowsToHeight(-40), std::overflow_error);
    Display = DisplaySettings{};
    // The terminal width limit is switched off so that clamping plays no part and the scaled
    // column itself overflows.
    Display.JAZ_RestrictToTermWidth = false;
    Display.JAZ_HScaleOther = 1000;
    EXPECT_THROW(ColToX(40), std::overflow_error);
    Display.JAZ_HScaleOther = 1;
    Display.JAZ_HOffset = 32767;
    // 1 + 32767 is one more than fits, so adding the offset is range-checked as well.
    EXPECT_THROW(ColToX(1), std::overflow_error);
}

TEST_F(FactoryWrappers, CaptionsTakeTheCaseAndBlankSettings) {
    rfterm::WidgetCollection coll;
    Display.JAZ_CapitaliseAll = true;
    CaptionBlankReplacement = "_";
    // The label gets both changes, the button just the capitals. A field shows the passed text
    // without taking it as its own content, and a popup's menu name stays untouched because it is
    // the key the menu is stored under.
    EXPECT_EQ(CreateLabel(0, 0, 20, 1, "Move Pallet", coll, -1).Caption(), "MOVE_PALLET");
    EXPECT_EQ(CreateButton(0, 1, 20, 1, "Move Pallet", coll, -1).Caption(), "MOVE PALLET");
    EXPECT_EQ(CreateField(0, 2, 20, 1, "Move Pallet", coll).DisplayText(), "");
    EXPECT_EQ(CreateField(0, 2, 20, 1, "Move Pallet", coll).ShownText(), "MOVE PALLET");
    EXPECT_EQ(CreatePopup(0, 3, 20, 1, "MenuBays", 1, coll).MenuName(), "MenuBays");
}

TEST_F(FactoryWrappers, FontsJustificationAndColourAreKeptOnTheWidgetAndInTheTranscript) {
    rfterm::WidgetCollection coll;
    const rfterm::Widget plain = CreateButton(0, 0, 10, 1, "A", coll, kJustifyOwn);
    EXPECT_EQ(plain.FontSize(), 10);  // the setting's start-up value
    EXPECT_EQ(plain.Justification(), 0);
    // Changed after the first button was made, so the transcript lists the old font for widget 1
    // and the new one for widget 2.
    Display.JAZ_SetFontName = "Arial";
    Display.JAZ_SetFontSize = 0;
    const rfterm::Widget label = CreateLabel(0, 1, 10, 1, "B", coll, kJustifyCentre);
    EXPECT_EQ(label.FontName(), "Arial");
    EXPECT_EQ(label.FontSize(), 10);  // size 0: the factory's own
    EXPECT_EQ(label.Justification(), 4);
    EXPECT_EQ(label.Colour(), 16777215);
    EXPECT_EQ(Lines("font "), (Texts{"font 1 \"Fixed\" 10", "font 2 \"Arial\" 10"}));
    EXPECT_EQ(Lines("colour "), (Texts{"colour 2 16777215"}));
    coll.Draw();
    // Centred in ten cells, one character has (10 - 1) / 2 = 4 blanks before it.
    EXPECT_EQ(Row(1), "    B               ");
}

TEST_F(FactoryWrappers, RefreshChoosesTheClearingBySetting) {
    rfterm::WidgetCollection mine, other;
    CreateLabel(0, 0, 5, 1, "mine", mine, -1);
    CreateLabel(0, 1, 5, 1, "other", other, -1);
    for (const char* mode : {"s", "S"}) {
        // Both collections are drawn again in each round, because the refresh before may have
        // wiped them.
        mine.Draw();
        other.Draw();
        Display.JAZ_ClearWidgetCollectionMode = mode;
        RefreshWidgets(mine);
        EXPECT_EQ(Row(0), std::string(20, ' ')) << mode;
        EXPECT_EQ(Row(1).substr(0, 5), "other") << mode;
    }
    // An empty or unknown mode clears the whole screen, so the other collection's label disappears
    // too. With "s" or "S" it stays.
    for (const char* mode : {"", "X"}) {
        mine.Draw();
        other.Draw();
        Display.JAZ_ClearWidgetCollectionMode = mode;
        RefreshWidgets(mine);
        EXPECT_EQ(Row(1), std::string(20, ' ')) << mode;
    }
}

}  // namespace
}  // namespace ostrel::widgets::testing
