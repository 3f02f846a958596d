// The widget test screen, driven directly on the script terminal (no menu row reaches it):
// its widgets, the function keys that change them, Store and Restore, and a second visit.

#include "stock/app/frm_widget_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/values/process_values.h"
#include "platform/rfterm/testing.h"
#include "stock/app/screens.h"
#include "terminal/widgets/toolkit_state.h"
#include "tests/support/process_state.h"

namespace ostrel::stock {
namespace {

using rfterm::Event;
using Screen = std::vector<std::string>;

// The screens the transcript shows before each read, from the given line on.
std::vector<Screen> ScreensBeforeReads(size_t from = 0) {
    std::vector<Screen> screens;
    const auto& lines = rfterm::TranscriptLines();
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] != "screen") continue;
        Screen s;
        for (size_t j = i + 1; j < lines.size() && lines[j].rfind("|", 0) == 0; ++j)
            s.push_back(lines[j].substr(1, lines[j].size() - 2));
        screens.push_back(s);
    }
    return screens;
}

class WidgetTestScreen : public testing::ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        widgets::ResetWidgetToolkit();
        rfterm::DeviceSetup setup;
        setup.cols = 40;
        setup.rows = 16;
        rfterm::UseScript({}, setup);
        ScreenColCount = 40;
        ScreenRowCount = 16;
        TermSessionOK = true;
        ScreenActive = true;
    }
    void TearDown() override {
        widgets::ResetWidgetToolkit();
        ProcessStateTest::TearDown();
    }
};

// The widget rows of a screen (rows 2 to 5), without the blanks that follow.
Screen WidgetRows(const Screen& screen) {
    Screen rows;
    for (int row = 2; row <= 5; ++row) {
        std::string text = screen.at(static_cast<size_t>(row));
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

// The identifier of the widget drawn with this text.
int DrawnWidget(const std::string& text) {
    for (const std::string& line : rfterm::TranscriptLines())
        if (line.rfind("draw ", 0) == 0 && line.find("\"" + text + "\"") != std::string::npos)
            return std::stoi(line.substr(5));
    return -1;
}

size_t Count(const std::string& line) {
    const auto& lines = rfterm::TranscriptLines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(WidgetTestScreen, KeysChangeTheWidgetsAndASecondVisitShowsTheSavedScreen) {
    // First visit: SetLabel, Store, Restore, Back.
    rfterm::CurrentScript().Push({Event::FKey("1"), Event::FKey("3"), Event::FKey("4"), Event::Key(".")});
    frmWidgetTest();
    EXPECT_FALSE(ScreenActive);
    EXPECT_TRUE(TermSessionOK);
    EXPECT_EQ(Count("menu \"testmenu\" 0 0 0 0 \"val4\" \"val3\" \"val2\" \"val1\""), 1u);
    std::vector<Screen> screens = ScreensBeforeReads();
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(WidgetRows(screens[0]),
              (Screen{"label     Val1", "field     Val1", "button         Val1", "menu      val4"}));
    EXPECT_EQ(WidgetRows(screens[1]),
              (Screen{"label     val2", "field     Val1", "button         val2", "menu      val4"}));
    EXPECT_EQ(Count("draw 14 button 12 14 10 2 \". - Back\""), 2u);  // Store draws the whole collection again
    EXPECT_EQ(Count("draw 2 label 10 2 15 0 \"val2\""), 2u);         // with the new caption
    EXPECT_EQ(WidgetRows(screens[3]), WidgetRows(screens[0]));       // Restore: the first visit's screen
    EXPECT_EQ(Count("save \"Scrts\""), 1u);

    // Second visit: restored, not built again. DisplayText and InitialValue share function key
    // 2, which is the terminal's scan key: each is reached by touching its button. Then the
    // terminal is lost.
    const int displayTextButton = DrawnWidget("2 - DsplyTxt");
    const int initialValueButton = DrawnWidget("2 - InitVal");
    ASSERT_GT(displayTextButton, 0);
    ASSERT_GT(initialValueButton, 0);
    const size_t mark = rfterm::TranscriptLines().size();
    ScreenActive = true;
    rfterm::CurrentScript().Push({Event::Touch(displayTextButton, ""), Event::Touch(initialValueButton, "")});
    frmWidgetTest();
    EXPECT_FALSE(TermSessionOK);
    EXPECT_EQ(rfterm::TranscriptLines().at(mark), "restore \"Scrts\"");
    EXPECT_EQ(Count("save \"Scrts\""), 1u);
    screens = ScreensBeforeReads(mark);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(WidgetRows(screens[1]),
              (Screen{"label     val3", "field     val3", "button         val3", "menu      val4"}));
    EXPECT_EQ(WidgetRows(screens[2]),
              (Screen{"label     val3", "field     val0", "button         val3", "menu      val3"}));
}

}  // namespace
}  // namespace ostrel::stock
