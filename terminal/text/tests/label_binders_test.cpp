/*
 * Checks the two binders that print data fields at fixed places on a text terminal, one fed by a
 * clList and the other by a SQL query. A binding is a flat list of groups of four: field name,
 * column, row and width. SetupBinding must come before UpdateLabels, which reads the values and
 * prints one label for each group in binding order, followed by an empty print. The tests compare
 * the prints in the transcript, the resulting screen rows and the code error log, where the two
 * binders differ in padding and in how they fail.
 */
#include "terminal/text/label_binders.h"

#include <gtest/gtest.h>

#include "foundation/values/error.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/tests/text_terminal_fixture.h"

namespace ostrel::testing {
namespace {

Variant N(int v) { return Variant(static_cast<short>(v)); }

// A table of growers: Code, Name.
clList Growers() {
    clList list;
    list.Setup(2);
    list.SetFieldName(0, Variant("Code"));
    list.SetFieldName(1, Variant("Name"));
    list.AddVals({Variant("GS"), Variant("Greenslopes Orchard")});
    list.AddVals({Variant("HV"), Variant("Hill View")});
    list.AddVals({Variant::Null(), Variant("Ng")});
    return list;
}

class ListBinder : public TextTerminalTest {
protected:
    // The binder keeps the address of this table, so the table is declared first: members are
    // destroyed in reverse order, and the table outlives the binder.
    clList growers = Growers();
    clRFW_TxtListLabelBinder binder;
};

TEST_F(ListBinder, PrintsEachFieldPaddedToItsWidth) {
    // Field names match without regard to case: "name" finds Name and "CODE" finds Code.
    binder.SetupBinding(growers, {Variant("name"), N(2), N(5), N(12), Variant("CODE"), N(16), N(5), N(4)});
    EXPECT_EQ(binder.DataList, &growers);
    binder.UpdateLabels(1);
    EXPECT_EQ(Prints(), (Texts{"print 2 5 1 \"Hill View   \"", "print 16 5 1 \"HV  \"", "print 0 0 16 \"\""}));
    EXPECT_EQ(Row(5), "  Hill View     HV  ");
}

struct WidthCase {
    const char* name;
    int16_t row;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class ListBinderWidths : public ListBinder, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ListBinderWidths, ALongerValueIsCutAShorterOneHidesTheOlder) {
    binder.SetupBinding(growers, {Variant("Name"), N(1), N(3), N(10), Variant("Code"), N(12), N(3), N(3)});
    binder.UpdateLabels(0);  // the longest values first
    // Nothing clears the screen between the two updates. "Hill View" has nine characters, so its
    // tenth, a padding blank, is what covers the last "e" of "Greenslope".
    binder.UpdateLabels(GetParam().row);
    EXPECT_EQ(Row(3), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, ListBinderWidths,
                         ::testing::Values(WidthCase{"Cut", 0, " Greenslope GS      "},
                                           WidthCase{"Padded", 1, " Hill View  HV      "},
                                           WidthCase{"NullAsEmpty", 2, " Ng                 "}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(ListBinder, LaterChangesOfTheTableShowAtTheNextUpdate) {
    binder.SetupBinding(growers, {Variant("Name"), N(0), N(1), N(8)});
    // The change comes after SetupBinding on purpose: the binder must read the table at each
    // update rather than keep values from the time of binding.
    growers.SetVal(0, 1, Variant("Changed"));
    binder.UpdateLabels(0);
    EXPECT_EQ(Cells(0, 1, 8), "Changed ");
}

TEST_F(ListBinder, AnEmptyTableOrNoTablePrintsNothing) {
    clList empty;
    // Two fields but no rows, so row 0 does not exist. Even the closing empty print is left out
    // then, as it is for a binder not yet bound.
    empty.Setup(2);
    binder.UpdateLabels(0);  // not bound yet
    binder.SetupBinding(empty, {Variant("Name"), N(0), N(1), N(8)});
    binder.UpdateLabels(0);
    EXPECT_TRUE(Prints().empty());
}

using BinderLog = DbTextTest;

TEST_F(BinderLog, ABindingListOfWholeGroupsBindsEachAndReportsNothing) {
    clList growers = Growers();
    clRFW_TxtListLabelBinder binder;
    binder.SetupBinding(growers, {Variant("Code"), N(0), N(0), N(2), Variant("Name"), N(0), N(1), N(4)});
    binder.UpdateLabels(0);
    EXPECT_EQ(Cells(0, 0, 2), "GS");
    // Reading five cells for a width of four shows that the cut text stops at "Gree" and leaves
    // the fifth cell blank.
    EXPECT_EQ(Cells(0, 1, 5), "Gree ");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(BinderLog, APartGroupIsReportedAndDropped) {
    clList growers = Growers();
    clRFW_TxtListLabelBinder binder;
    // Six values make one whole group and two left over. The whole group still binds, and the
    // remainder costs one log entry.
    binder.SetupBinding(growers, {Variant("Code"), N(0), N(0), N(2), Variant("Name"), N(0)});
    const size_t mark = TranscriptMark();
    binder.UpdateLabels(0);
    EXPECT_EQ(Prints(mark), (Texts{"print 0 0 1 \"GS\"", "print 0 0 16 \"\""}));
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'Incorrect setup parameters to object RFW_TxtListLabelBinder'"}));
}

TEST_F(BinderLog, AFieldTheTableLacksPrintsEmpty) {
    clList growers = Growers();
    clRFW_TxtListLabelBinder binder;
    binder.SetupBinding(growers, {Variant("Phone"), N(0), N(2), N(5), Variant("Code"), N(6), N(2), N(2)});
    // The x's make the empty value visible: the missing field must print five blanks over them,
    // and the next group must still print GS at column 6.
    rfterm::TerminalIO().PrintAt(0, 2, "xxxxx", 1);
    binder.UpdateLabels(0);
    EXPECT_EQ(Cells(0, 2, 8), "      GS");
    EXPECT_EQ(LoggedTexts().size(), 1u);  // the table reports the read of no column
}

TEST_F(BinderLog, TheListBinderTrapsItsErrors) {
    clList growers = Growers();
    clRFW_TxtListLabelBinder binder;
    // "left" stands where a column number belongs. The list binder logs the type mismatch under
    // its method name and lets nothing escape to the caller.
    binder.SetupBinding(growers, {Variant("Code"), Variant("left"), N(0), N(2)});
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'[RFW_TxtListLabelBinder:SetupBinding] 13 - Type mismatch'"}));
}

TEST_F(BinderLog, TheSqlBinderCutsButDoesNotPad) {
    clRFW_TxtSQLLabelBinder binder;
    binder.SetupBinding({Variant("Name"), N(0), N(4), N(5), Variant("code"), N(8), N(4), N(4)});
    binder.UpdateLabels("SELECT 'GS' AS Code, 'Granny Smith' AS Name");
    EXPECT_EQ(Row(4), "Grann   GS          ");
    const size_t mark = TranscriptMark();
    // The query returns two rows and only the first, F with Fuji, is shown. Name prints before
    // Code because the binding, not the SELECT, sets the order.
    binder.UpdateLabels("SELECT 'F' AS Code, 'Fuji' AS Name UNION ALL SELECT 'X', 'Xanadu' ORDER BY 1");
    EXPECT_EQ(Prints(mark), (Texts{"print 0 4 1 \"Fuji\"", "print 8 4 1 \"F\"", "print 0 0 16 \"\""}));
    // Unpadded, yet the shorter value leaves nothing of the longer one it covers.
    EXPECT_EQ(Row(4), "Fuji    F           ");
    // NULL and an empty string leave the earlier labels standing, unlike the list binder, which
    // blanks the width for an empty value.
    binder.UpdateLabels("SELECT NULL::text AS Code, '' AS Name");
    EXPECT_EQ(Row(4), "Fuji    F           ");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(BinderLog, TheSqlBinderPassesFailuresToTheCaller) {
    clRFW_TxtSQLLabelBinder binder;
    binder.SetupBinding({Variant("Name"), N(0), N(4), N(5)});
    EXPECT_THROW(binder.UpdateLabels("SELECT 'x' AS Name WHERE false"), AppError);
    EXPECT_THROW(binder.UpdateLabels("SELECT Name FROM no_such_table"), AppError);
    // Here a row does come back but lacks the bound field. The SQL binder throws, where the list
    // binder prints blanks and logs.
    EXPECT_THROW(binder.UpdateLabels("SELECT 'x' AS Other"), AppError);
    EXPECT_TRUE(Prints().empty());
    // A query that works afterwards: no record set was left open.
    binder.UpdateLabels("SELECT 'Pear' AS Name");
    EXPECT_EQ(Cells(0, 4, 4), "Pear");
}

TEST_F(BinderLog, TheSqlBinderReportsAPartGroup) {
    clRFW_TxtSQLLabelBinder binder;
    // Seven values leave a part group of three for Code. The query below returns no Code, so the
    // update would throw if that group had been kept.
    binder.SetupBinding({Variant("Name"), N(0), N(4), N(5), Variant("Code"), N(1), N(1)});
    binder.UpdateLabels("SELECT 'Pear' AS Name");
    EXPECT_EQ(Cells(0, 4, 4), "Pear");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'Incorrect setup parameters to object RFW_TxtSQLLabelBinder'"}));
}

}  // namespace
}  // namespace ostrel::testing
