// The internal-label packer's write path on the demo cartons on file (15_precoded_packing):
// where the lines stand, how employees and label dates split them, and a transaction that
// fails part-way.
#include <gtest/gtest.h>

#include "foundation/session/owner_defaults.h"
#include "stations/precoded/tests/precoded_fixture.h"

namespace ostrel::testing {
namespace {

constexpr const char* kEmptyPallet = "155601";  // P000110

class PrecodedPacking : public PrecodedTest {
protected:
    // The serials loaded into the session's work rows.
    static bool Load(const std::vector<int>& serials) { return precoded::AddListToTempJAZTable(Boxes(serials)); }
    static bool Pack(const std::vector<int>& serials, bool finalise = false) {
        return Load(serials) && precoded::CreateTempProduceTableData() &&
               precoded::CreatePalletData(kEmptyPallet, finalise);
    }
    // employee|picking reference|label date|quantity, per new line of P000110.
    Texts PalletLines() const {
        return Column(
            "SELECT concat_ws('|', t.RcvContainerItemTypeID, p.PickingRef, p.BatchPackDate::date, s.Qty) FROM "
            "tblSummItems si JOIN tblSummary s ON s.SummaryXID = si.SummaryXID JOIN tblSummProduce sp ON "
            "sp.SummaryXID = s.SummaryXID JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID JOIN tblTempSaleDetails t "
            "ON t.ProduceXID = p.ProduceXID WHERE si.ItemXID = 155601 ORDER BY 1");
    }
    // serial:employee of its line, for every carton under P000110.
    Texts CartonLines() const {
        return Column(
            "SELECT d.CartonRef || ':' || t.RcvContainerItemTypeID FROM tblItems i JOIN tblItemAddlPackData d ON "
            "d.ItemXID = i.ItemXID JOIN tblSummItemsBase b ON b.ItemBaseXID = i.ItemXID JOIN tblTempSaleDetails t ON "
            "t.TempSummaryXID = b.SummaryXID WHERE i.ParentItemXID = 155601 ORDER BY 1");
    }
};

// The floor location stands for the lines, except the area floor (26): then the packer's
// floor location in the area of the batches' own summaries, one shipping to another entity
// first, then one described as a floor; 1 when the area has none.
TEST_F(PrecodedPacking, LocationOfTheLines) {
    struct Case {
        int floor;
        const char* change;
        const char* location;
    } cases[] = {
        {25, "", "25"},
        {27, "", "27"},
        {26, "", "155102"},
        {26,
         "INSERT INTO tblLocations (LocationID, EntityID, LocationTypeID, LocationAreaID, LocationDesc, "
         "ShipToOtherEntity) VALUES (155104, 100001, 102, 155, 'Dock 155', 1)",
         "155104"},
        {26, "UPDATE tblSummLocation SET LocationID = 100103 WHERE SummaryXID = 155801", "100101"},
        {26, "UPDATE tblLocations SET EntityID = 100012 WHERE LocationID IN (155102, 155103)", "1"},
    };
    int serial = 9531;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floor) + " " + c.change);
        if (*c.change) Exec(c.change);
        JAZFloorLocationID = c.floor;
        ASSERT_TRUE(Pack({serial}));
        EXPECT_EQ(Column("SELECT l.LocationID || '/' || t.CurrentLocationID FROM tblTempSaleDetails t JOIN "
                         "tblSummLocation l ON l.SummaryXID = t.TempSummaryXID WHERE t.SessionID = " +
                         Sid()),
                  Texts{std::string(c.location) + "/" + c.location});
        Exec(
            "UPDATE tblLocations SET EntityID = 100001 WHERE LocationID IN (155102, 155103);"
            "UPDATE tblSummLocation SET LocationID = 155101 WHERE SummaryXID = 155801;"
            "DELETE FROM tblLocations WHERE LocationID = 155104");
        ++serial;
    }
    EXPECT_TRUE(NoTransactionOpen());
}

// Packing by employee splits the lines by the employee of each carton's label and gives each
// its employee's reference; without it one line holds them all.
TEST_F(PrecodedPacking, LinesWithAndWithoutEmployees) {
    struct Case {
        bool useEmployee;
        Texts lines;
        Texts cartons;
    } cases[] = {
        {false, {"0||2026-03-12|6"}, {"9531:0", "9532:0", "9533:0", "9534:0", "9535:0", "9536:0"}},
        {true,
         {"0||2026-03-12|1", "155001|EMP-ANNA|2026-03-12|3", "155002|EMP-BEN|2026-03-12|2"},
         {"9531:155001", "9532:155001", "9533:155001", "9534:155002", "9535:155002", "9536:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useEmployee ? "by employee" : "not by employee");
        DefRemoteUseEmployeeStr = c.useEmployee;
        ASSERT_TRUE(Pack({9531, 9532, 9533, 9534, 9535, 9536}));
        EXPECT_EQ(PalletLines(), c.lines);
        EXPECT_EQ(CartonLines(), c.cartons) << "each carton in the line of its own employee";
        // Back to the start for the next case.
        const std::string lines = "(SELECT SummaryXID FROM tblSummItems WHERE ItemXID = 155601)";
        Exec(
            "UPDATE tblItems SET ParentItemXID = NULL WHERE ParentItemXID = 155601;"
            "DELETE FROM tblSummItemsBase WHERE SummaryXID IN " +
            lines +
            ";"
            "DELETE FROM tblProduce WHERE ProduceXID IN (SELECT ProduceXID FROM tblSummProduce WHERE SummaryXID IN " +
            lines +
            ");"
            "DELETE FROM tblSummProduce WHERE SummaryXID IN " +
            lines +
            ";"
            "DELETE FROM tblSummLocation WHERE SummaryXID IN " +
            lines +
            ";"
            "DELETE FROM tblSummary WHERE SummaryXID IN " +
            lines +
            ";"
            "DELETE FROM tblSummItems WHERE ItemXID = 155601");
    }
}

// Cartons of one produce but two label dates make two lines, each carton on its own date's.
TEST_F(PrecodedPacking, EachLabelDateItsOwnLine) {
    ASSERT_TRUE(Pack({9531, 9537, 9532}, true));
    EXPECT_EQ(PalletLines(), (Texts{"0||2026-03-12|2", "0||2026-03-13|1"}));
    EXPECT_EQ(Column("SELECT d.CartonRef || ':' || t.BatchPackDate::date FROM tblItemAddlPackData d JOIN "
                     "tblSummItemsBase b ON b.ItemBaseXID = d.ItemXID JOIN tblTempSaleDetails t ON t.TempSummaryXID = "
                     "b.SummaryXID WHERE d.CartonRef IN (9531, 9532, 9537) ORDER BY 1"),
              (Texts{"9531:2026-03-12", "9532:2026-03-12", "9537:2026-03-13"}));
    EXPECT_EQ(Column("SELECT DISTINCT p.ProductTypeStr FROM tblProduce p JOIN tblTempSaleDetails t ON t.ProduceXID = "
                     "p.ProduceXID"),
              Texts{"PMF"});
    EXPECT_EQ(Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = 155501"), Texts{"P"});
    EXPECT_EQ(Count("tblLogTempJAZPack"), "3");
}

// A statement of the transaction fails, the log copy first or the pack-status mark last:
// nothing of the pallet stays, the cartons lie where they were, and the failure is reported.
TEST_F(PrecodedPacking, AFailureInsideTheTransactionLeavesNothing) {
    for (const char* table : {"tblLogTempJAZPack", "tblItems", "tblBatches"}) {
        SCOPED_TRACE(table);
        RefuseWrites(table, "INSERT OR UPDATE");
        EXPECT_FALSE(Pack({9531, 9534}));
        EXPECT_EQ(Count("tblItems WHERE ParentItemXID = 155601") + Count("tblSummItems WHERE ItemXID = 155601") +
                      Count("tblProduce WHERE ProduceXID > 155702") + Count("tblLogTempJAZPack"),
                  "0000");
        EXPECT_EQ(Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = 155501"), Texts{"F"});
        EXPECT_TRUE(RefusalLogged());
        EXPECT_TRUE(NoTransactionOpen());
        AllowWrites(table);
    }
    EXPECT_TRUE(Pack({9531, 9534})) << "and the same cartons pack later";
    EXPECT_EQ(Count("tblItems WHERE ParentItemXID = 155601"), "2");
}

// The loader only links: an empty list, or a serial not on file, refuses the commit in a box.
TEST_F(PrecodedPacking, TheLoaderRefusesWhatIsNotOnFile) {
    EXPECT_FALSE(Load({}));
    EXPECT_FALSE(Load({9531, 9598}));
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0].milliseconds, 5000);
    EXPECT_EQ(sleeps[1].screen[4], "  Carton Serial #   ");
    EXPECT_TRUE(Load({9531, 9520}));
    EXPECT_EQ(
        Column("SELECT CartonSerial || ':' || IsNew || ':' || coalesce(Ref1, '-') FROM tblTempJAZPack ORDER BY 1"),
        (Texts{"9520:0:P000112", "9531:1:-"}));
    EXPECT_EQ(Count("tblItems WHERE ItemXID >= 155700"), "0") << "nothing is created";
}

}  // namespace
}  // namespace ostrel::testing
