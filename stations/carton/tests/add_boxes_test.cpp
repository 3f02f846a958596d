// Counting line labels onto the current pallet and writing the counts.
#include <gtest/gtest.h>

#include "stations/carton/carton_screens.h"
#include "stations/carton/tests/carton_fixture.h"

namespace ostrel::testing {
namespace {

using carton::frm5_AddToPallet;

// Drives the add-to-pallet screen with a scripted run of scans, keys and typed text, then checks
// the rows written, the terminal transcript and the log. The base fixture makes an empty pallet
// 200001 the current one, so whatever Produce() lists was written by the test's own script. The
// script has to be in place before frm5_AddToPallet() runs, and Remaining() at 0 shows that the
// screen asked for each event instead of stopping early.
class AddBoxes : public CartonTest {};

// Gala counts 2, as labels match without regard to case. Fuji goes from 1 to 6 when "4" adds 5,
// then to 7 when "5" sets the quantity, so the screen shows 2 + 7 = 009.
TEST_F(AddBoxes, CountedLabelsAreWrittenAndTheCardQueued) {
    auto& script = UseTerminal({Event::Scan(kGala), Event::Scan("jgaq1100c18bt00011"), Event::Scan(kFuji),
                                Event::Key("4"), Event::Text("5"), Event::Key("5"), Event::Text("7"), Event::Key("1"),
                                Event::Enter(), Event::Key("1")});
    frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    // Sorted by barcode and not by scan order, so Fuji comes first. The states follow, one for
    // each label however many boxes it counts.
    EXPECT_EQ(Produce(), (Texts{std::string(kFuji) + "|7", std::string(kGala) + "|2", "PMF", "PMF"}));
    EXPECT_EQ(Count("tblJobsReports WHERE RptName = 'PalletCard' AND ParamList = '200001'"), "1");
    EXPECT_TRUE(Shown("print 0 1 17 \" 009 Boxes \""));
    EXPECT_TRUE(Shown("print 0 11 9 \"> GALA\""));
    EXPECT_TRUE(Shown("print 0 12 9 \"> COUNT 100/CARTON 18KG\""));
    EXPECT_TRUE(Shown("print 0 13 9 \"> QUILLON/CLASS 1\""));
    EXPECT_TRUE(Shown("print 0 14 25 \"> Batch BT00011\""));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(AddBoxes, WrongLabelsAreRefusedAndCountNothing) {
    // A line code without a batch, then a label a batch short and a pallet label, typed.
    auto& script = UseTerminal({Event::Key("4"), Event::Key("x"), Event::Scan("L01"), Event::Key("3"),
                                Event::Text("l01"), Event::Key("x"), Event::Key("3"), Event::Text("jgaq1100c18"),
                                Event::Key("x"), Event::Key("3"), Event::Text("Z01000001"), Event::Key("x"),
                                Event::Key("."), Event::Key("x"), Event::Key("."), Event::Enter()});
    frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("print 0 9 25 \"Scan first!\""));
    EXPECT_TRUE(Shown("print 0 9 9 \"BAD FORMAT          \""));
    EXPECT_TRUE(Shown("print 0 8 25 \"No batch!\""));
    EXPECT_TRUE(Shown("print 0 8 25 \"Bad format\""));
    EXPECT_EQ(Traced("print 0 8 25 \"Bad format\"").size(), 2u);
    EXPECT_TRUE(Shown("print 0 10 9 \"(JGAQ1100C18)\""));
    // One tone a refusal: "4" before any scan, the scanned line code, and the three typed entries.
    EXPECT_EQ(Traced("tone").size(), 5u);
    EXPECT_FALSE(Shown("\" 001 Boxes \""));
    EXPECT_EQ(Count("tblProduce"), "3") << "only the demo's";
}

// A label whose batch is not on file could never be written: it is refused at its scan in a
// box that names it, counts nothing, and leaves nothing for "Add Same"; the write takes the
// labels counted.
TEST_F(AddBoxes, ALabelOfAnUnknownBatchIsRefusedAtItsScan) {
    auto& script = UseTerminal({Event::Scan(kGala), Event::Scan("JGAQ1100C18NOPE"), Event::Key("4"), Event::Key("x"),
                                Event::Key("2"), Event::Enter(), Event::Key("2")});
    frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(Shown("print 0 14 25 \"> Batch ?\""));
    ASSERT_FALSE(sleeps.empty());
    bool named = false, label = false;
    // The box is searched for on the screens kept with the sleeps. Its message and the label may
    // stand on different rows, so each has its own flag.
    for (const auto& box : sleeps)
        for (const std::string& row : box.screen) {
            named = named || row.find("No Batch 'NOPE' !") != std::string::npos;
            label = label || row.find("JGAQ1100C18NOPE") != std::string::npos;
        }
    EXPECT_TRUE(named);
    EXPECT_TRUE(label);
    EXPECT_TRUE(Shown("print 0 9 25 \"Scan first!\""));
    EXPECT_FALSE(Shown("\" 002 Boxes \""));
    EXPECT_EQ(Produce(), (Texts{std::string(kGala) + "|1", "PMU"}));
}

// The first confirmation fails on its second row: nothing stays, and the second confirmation
// writes each row once.
TEST_F(AddBoxes, AFailedWriteLeavesNothingAndCanBeConfirmedAgain) {
    // PostgreSQL does not roll a sequence back with its transaction. The first attempt draws 1 and
    // 2 and fails on 2; the retry draws 3 and 4 and passes. A counter kept in a table would be
    // rolled back too and fail every attempt.
    Exec(
        "CREATE SEQUENCE fail_once;"
        "CREATE FUNCTION fail_second() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF nextval('fail_once') = 2 THEN RAISE EXCEPTION 'location refused'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER fail_second BEFORE INSERT ON tblSummItems FOR EACH ROW EXECUTE FUNCTION fail_second()");
    auto& script = UseTerminal({Event::Scan(kGala), Event::Scan(kFuji), Event::Key("2"), Event::Enter(),
                                Event::Key("2"), Event::Enter(), Event::Key("2")});
    frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(Produce(), (Texts{std::string(kFuji) + "|1", std::string(kGala) + "|1", "PMU", "PMU"}));
    // A summary without an item link would be a remnant of the failed attempt.
    EXPECT_EQ(Count("tblSummary WHERE SummaryXID NOT IN (SELECT SummaryXID FROM tblSummItems)"), "0");
    EXPECT_EQ(Count("tblJobsReports"), "0");
}

TEST_F(AddBoxes, OnlyEnterConfirms) {
    // The first prompt is answered with the menu key again and the second with a typed "x";
    // neither may count as a yes.
    auto& script = UseTerminal({Event::Scan(kGala), Event::Key("1"), Event::Key("1"), Event::Key("2"), Event::Text("x"),
                                Event::Key("."), Event::Key("y")});
    frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(Count("tblSummItems WHERE ItemXID = 200001"), "0");
}

}  // namespace
}  // namespace ostrel::testing
