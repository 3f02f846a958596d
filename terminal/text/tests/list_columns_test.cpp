#include "terminal/text/list_columns.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

struct CellCase {
    const char* value;
    int width;
    bool lastShown;
    const char* shown;
};

// A value keeps a blank before the next column, or shows that it was cut; the last column
// shown may fill its width.
TEST(ListColumns, ACellIsWholeAndApartOrMarkedCut) {
    const CellCase cases[] = {
        {"RCV00009", 9, false, "RCV00009 "},  // whole, a blank before the next figure
        {"RCV00009", 6, false, "RCV00>"},     // cut: never "RCV000" running on into a count
        {"TAMSIN", 6, false, "TAMSI>"},       // filling the column would run into the next value
        {"TAMSIN", 6, true, "TAMSIN"},        // the last column shown may fill its width
        {"VELLORY", 6, true, "VELLO>"},
        {"5/3", 7, false, "5/3    "},
        {"Müller", 8, false, "Müller  "},  // counted in characters, not bytes
        {"Müller", 4, false, "Mül>"},      // never cut inside a character
        {"", 4, false, "    "},
        {"12345", 1, false, ">"},
        {"anything", 0, false, ""},
        {"x", -2, true, ""},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(ListCellText(c.value, c.width, c.lastShown), c.shown) << c.value << " in " << c.width;
}

TEST(ListColumns, TheLastShownColumnSkipsHiddenOnes) {
    EXPECT_EQ(LastShownColumn({0, 6, 6, 4}), 3);
    EXPECT_EQ(LastShownColumn({6, 8, 6, 4, 0}), 3);
    EXPECT_EQ(LastShownColumn({0, 0}), -1);
    EXPECT_EQ(LastShownColumn({}), -1);
}

// Rows of an identifier, a grower, a receival number and a count.
clList Receivals() {
    clList rows;
    rows.AddDelimList("9,TAMSIN,RCV00009,1,3,VELLORY,RCV00003,12,31,ORRIN,RCV03101,", 4, false, ",");
    return rows;
}

struct FitCase {
    const char* name;
    std::vector<int16_t> widths;
    std::vector<int16_t> fitted;
    std::vector<int16_t> shown;
};

TEST(ListColumns, AFittedColumnWidensToItsWidestValue) {
    const FitCase cases[] = {
        {"the number widened, with a blank before the count", {0, 6, 6, 4}, {2}, {0, 6, 9, 4}},
        {"the last column needs no blank", {0, 6, 6}, {2}, {0, 6, 8}},
        {"a column already wide enough keeps its width", {0, 6, 12, 4}, {2}, {0, 6, 12, 4}},
        {"columns not named keep the layout's widths", {0, 6, 6, 4}, {}, {0, 6, 6, 4}},
        {"a hidden column stays hidden", {0, 6, 6, 4}, {0}, {0, 6, 6, 4}},
        {"a column past the table's fields has no values to fit", {0, 6, 6, 4, 3}, {4, 7}, {0, 6, 6, 4, 3}},
    };
    for (const FitCase& c : cases) EXPECT_EQ(FittedWidths(Receivals(), c.widths, c.fitted), c.shown) << c.name;

    clList growers;  // a name of six characters in seven bytes wants six cells
    growers.AddDelimList("1,Ørsted,", 2, false, ",");
    EXPECT_EQ(FittedWidths(growers, {0, 4}, {1}), (std::vector<int16_t>{0, 6}));
}

TEST(ListColumns, HeadingsAreLaidOutAsTheCellsBelowThem) {
    EXPECT_EQ(ListHeadings({"Batch", "Grower", "S/C", "Qty"}, {6, 8, 6, 4, 0}), "Batch Grower  S/C   Qty ");
    EXPECT_EQ(ListHeadings({"Batch", "Grower", "S/C", "Qty"}, {8, 8, 6, 4, 0}), "Batch   Grower  S/C   Qty ");
    EXPECT_EQ(ListHeadings({"Carton"}, {10, 8}), "Carton            ");
}

}  // namespace
}  // namespace ostrel::testing
