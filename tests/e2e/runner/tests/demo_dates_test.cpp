/*
 * Checks how "{d-N}" tokens in a scenario become days, against a fixed list so that the results do
 * not depend on today's date. The plain replacement and the one for screen rows are tested apart.
 */
#include "tests/e2e/runner/demo_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel::e2e {
namespace {

// A year's end and a one-figure day among the days before today.
const std::vector<std::string> kDays = {"2/1",   "1/1",   "31/12", "30/12", "29/12",
                                        "28/12", "27/12", "26/12", "25/12", "24/12"};

// The token is five characters long and "2/1" is filled up to five, so the columns after it stay
// put.
TEST(DemoDates, ATokenStandsForItsDayInItsOwnFiveCells) {
    struct Case {
        const char* written;
        const char* meant;
    };
    const Case cases[] = {
        {"|+ VELL>{d-0} RCV03103 1   1 |", "|+ VELL>2/1   RCV03103 1   1 |"},
        {"|+ TAMS>{d-2} RCV03101 1   3 |", "|+ TAMS>31/12 RCV03101 1   3 |"},
        {"{d-1}{d-9}", "1/1  24/12"},
        // Not a token: left as written.
        {"{d-x} {d-} {d-10} {d-1", "{d-x} {d-} {d-10} {d-1"},
        {"no dates", "no dates"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDemoDates(c.written, kDays), c.meant) << c.written;
}

TEST(DemoDates, AScreenRowCutsItsDateAsTheScreenDoes) {
    const std::vector<std::string> rows = {"|+BT03002 ORRIN C  {d-2}|", "|+BT03001 {d-0} |", "|+BT00001 TAMSI>-    |"};
    // The first row has 18 cells before its date, so with a width of 20 only "3" and the cut mark
    // ">" fit. The second row has 15 cells and is not widened.
    EXPECT_EQ(ScreenRowsWithDemoDates(rows, kDays, 20),
              (std::vector<std::string>{"|+BT03002 ORRIN C  3>|", "|+BT03001 2/1   |", "|+BT00001 TAMSI>-    |"}));
}

}  // namespace
}  // namespace ostrel::e2e
