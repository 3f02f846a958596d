// The split-produce repair as the internal-label packer runs it (the later generation's
// runners): copies for every further pallet, and a repair that fails part-way keeps nothing.
#include <gtest/gtest.h>

#include "foundation/session/gen2_error_log.h"
#include "stations/packer/tests/work_fixture.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::testing {
namespace {

// One produce row on three pallets: 600001 holds carton 1001 on pallet 200001 and a summary
// of two and of three cartons on pallets 200002 and 200003.
class SplitRepair : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        gen2::InstallErrorLogger();
        Pallet(200001, "P200001");
        Pallet(200002, "P200002");
        Pallet(200003, "P200003");
        Cartons(200001, 500001, 600001, {1001});
        Exec(
            "INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES (500002, 2, 1), (500003, 3, 1);"
            "INSERT INTO tblSummProduce VALUES (500002, 600001), (500003, 600001);"
            "INSERT INTO tblSummItems VALUES (500002, 200002), (500003, 200003)");
    }
    // Pallet:produce:pack count, by pallet.
    Texts Links() const {
        return Column(
            "SELECT tSI.ItemXID || ':' || (CASE WHEN p.ProduceXID = 600001 THEN 'first' ELSE 'copy' END) || ':' || "
            "p.PackCount FROM tblSummItems tSI JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID "
            "JOIN tblProduce p ON p.ProduceXID = tSP.ProduceXID WHERE tSI.ItemXID >= 200001 ORDER BY 1");
    }
};

TEST_F(SplitRepair, EveryFurtherPalletGetsACopyRecounted) {
    precoded::ResolveSplitProduceXID();
    EXPECT_EQ(Links(), (Texts{"200001:first:1", "200002:copy:2", "200003:copy:3"}));
    EXPECT_EQ(Count("v_ProduceXIDWithMultipleItemXID"), "0");
    EXPECT_EQ(Count("tblProduce WHERE BatchXID = 100511"), "3");
}

// Only pallets count. A raw receival's one summary lies on each of its raw bins, and a
// produce row may also lie on a pallet and on a bin of another kind: neither is copied, and
// every summary keeps its row.
TEST_F(SplitRepair, ItemsThatAreNoPalletsKeepTheirProduce) {
    Exec(
        "DELETE FROM tblSummItems WHERE SummaryXID IN (500002, 500003);"
        "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr, OwnerEntityID) VALUES "
        "(200011, 10, '000011', 'RWU', 100001), (200012, 10, '000012', 'RWU', 100001);"
        "INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, ItemTypeID, ProductTypeStr, PackCount) "
        "VALUES (600011, 100001, 101, 10, 'RWU', 2);"
        "INSERT INTO tblSummary (SummaryXID, Qty) VALUES (500011, 2);"
        "INSERT INTO tblSummProduce VALUES (500011, 600011);"
        "INSERT INTO tblSummItems VALUES (500011, 200011), (500011, 200012), (500002, 200011)");
    EXPECT_EQ(Count("v_ProduceXIDWithMultipleItemXID"), "0");
    precoded::ResolveSplitProduceXID();
    EXPECT_EQ(Column("SELECT tSP.SummaryXID || ':' || tSP.ProduceXID FROM tblSummProduce tSP WHERE tSP.SummaryXID "
                     "IN (500001, 500002, 500011) ORDER BY 1"),
              (Texts{"500001:600001", "500002:600001", "500011:600011"}));
    EXPECT_EQ(Count("tblProduce WHERE ProduceXID >= 600000"), "2") << "no copy made";

    // A produce row on two pallets and a raw bin: the second pallet gets a copy, the bin
    // keeps the row with the first pallet.
    Exec("INSERT INTO tblSummItems VALUES (500003, 200003)");
    precoded::ResolveSplitProduceXID();
    EXPECT_EQ(Column("SELECT tSP.SummaryXID || ':' || (CASE WHEN tSP.ProduceXID = 600001 THEN 'first' ELSE 'copy' "
                     "END) FROM tblSummProduce tSP WHERE tSP.SummaryXID IN (500001, 500002, 500003) ORDER BY 1"),
              (Texts{"500001:first", "500002:first", "500003:copy"}));
    EXPECT_EQ(Count("tblProduce p WHERE NOT EXISTS (SELECT 1 FROM tblSummProduce sp WHERE sp.ProduceXID = "
                    "p.ProduceXID)"),
              "0");
}

TEST_F(SplitRepair, AFailureMidwayLeavesNoHalfCopy) {
    allowedDataRules.insert("produce_on_one_pallet");  // the repair fails: the row stays shared
    // The second re-pointing fails, after one copy has been made and linked.
    Exec(
        "CREATE FUNCTION fail_second_repoint() RETURNS trigger AS $$ BEGIN "
        "IF NEW.SummaryXID = 500003 AND NEW.ProduceXID <> OLD.ProduceXID THEN RAISE EXCEPTION 'disk full'; END IF; "
        "RETURN NEW; END $$ LANGUAGE plpgsql;"
        "CREATE TRIGGER fail_second_repoint BEFORE UPDATE ON tblSummProduce FOR EACH ROW "
        "EXECUTE FUNCTION fail_second_repoint()");
    const Texts before = Links();
    precoded::ResolveSplitProduceXID();
    EXPECT_EQ(Links(), before) << "the row stays shared, as it was";
    EXPECT_EQ(Count("tblProduce WHERE BatchXID = 100511"), "1") << "no orphan copy";
    EXPECT_NE(Count("tblCodeErrorLog WHERE ErrorText LIKE '%disk full%'"), "0") << "the failure is logged";
}

TEST_F(SplitRepair, EachProduceRowStandsAlone) {
    allowedDataRules.insert("produce_on_one_pallet");  // 600002's repair fails: it stays shared
    // A second shared row, 600002, on pallets 200002 and 200003; its re-pointing fails after
    // 600001 has been repaired.
    Cartons(200002, 500004, 600002, {2001});
    Exec(
        "INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES (500005, 4, 1);"
        "INSERT INTO tblSummProduce VALUES (500005, 600002); INSERT INTO tblSummItems VALUES (500005, 200003);"
        "CREATE FUNCTION fail_600002() RETURNS trigger AS $$ BEGIN "
        "IF OLD.ProduceXID = 600002 THEN RAISE EXCEPTION 'disk full'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
        "CREATE TRIGGER fail_600002 BEFORE UPDATE ON tblSummProduce FOR EACH ROW EXECUTE FUNCTION fail_600002()");
    precoded::ResolveSplitProduceXID();
    // Summary:produce (or a copy):pack count.
    EXPECT_EQ(Column("SELECT tSP.SummaryXID || ':' || (CASE WHEN p.ProduceXID IN (600001, 600002) THEN "
                     "p.ProduceXID::text ELSE 'copy' END) || ':' || p.PackCount FROM tblSummProduce tSP "
                     "JOIN tblProduce p ON p.ProduceXID = tSP.ProduceXID WHERE tSP.SummaryXID >= 500001 ORDER BY 1"),
              (Texts{"500001:600001:1", "500002:copy:2", "500003:copy:3", "500004:600002:1", "500005:600002:1"}))
        << "600001 repaired and kept, 600002 as it was";
    EXPECT_EQ(Column("SELECT ProduceXID::text FROM v_ProduceXIDWithMultipleItemXID"), Texts{"600002"});
    EXPECT_EQ(Count("tblProduce WHERE BatchXID = 100511"), "4") << "two copies of 600001, none of 600002";
}

}  // namespace
}  // namespace ostrel::testing
