/*
 * Checks that label captions are filled from a query's first row, with columns tied to labels by
 * the pairs given to SetupBinding. The pairs are set once, and UpdateLabels can then run one query
 * after another.
 */
#include "terminal/widgets/label_binder.h"

#include <gtest/gtest.h>

#include <optional>

#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/tests/widget_fixture.h"
#include "tests/support/captured_reports.h"

namespace ostrel::widgets::testing {
namespace {

class LabelBinder : public DbWidgetTest {
protected:
    void SetUp() override {
        DbWidgetTest::SetUp();
        // The starting captions double as markers: a label still showing its own letter was not
        // written to.
        a = CreateLabel(0, 0, 10, 1, "A", screen.WidgetColl, -1);
        b = CreateLabel(0, 1, 10, 1, "B", screen.WidgetColl, -1);
    }
    rfterm::Widget a, b;
    clRFW_LabelBinder binder;
};

TEST_F(LabelBinder, CaptionsComeFromTheFirstRowAndNullShowsEmpty) {
    binder.SetupBinding({std::string("Ref"), a, std::string("Bay"), b});
    // The ORDER BY makes P100 the first row, as UNION ALL by itself promises no order.
    binder.UpdateLabels("SELECT 'P100' AS Ref, NULL AS Bay UNION ALL SELECT 'P200', 'B2' ORDER BY 1");
    EXPECT_EQ(a.Caption(), "P100");
    EXPECT_EQ(b.Caption(), "");
    binder.UpdateLabels("SELECT 'P300' AS ref, 'B3' AS bay");
    EXPECT_EQ(b.Caption(), "B3");
    // A result without rows blanks the bound labels, so old values do not stay visible.
    binder.UpdateLabels("SELECT 'x' AS Ref, 'y' AS Bay WHERE false");
    EXPECT_EQ(a.Caption(), "");
    EXPECT_EQ(b.Caption(), "");
}

TEST_F(LabelBinder, AnOddListIsReportedAndTheCompletePairsBound) {
    // The capture has to exist before SetupBinding, which is where the report is made.
    std::optional<ostrel::testing::CapturedReports> reports(std::in_place);
    binder.SetupBinding({std::string("Ref"), a, std::string("Bay")});
    EXPECT_EQ(ostrel::testing::CapturedReports::Texts(),
              (Texts{"Incorrect setup parameters to object RFW_LabelBinder"}));
    binder.UpdateLabels("SELECT 'P1' AS Ref, 'B1' AS Bay");
    EXPECT_EQ(a.Caption(), "P1");
    EXPECT_EQ(b.Caption(), "B");
}

}  // namespace
}  // namespace ostrel::widgets::testing
