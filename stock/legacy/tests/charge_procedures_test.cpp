// The charge runners call this session's charge procedures, which start-up created from the
// stored scripts; each call writes cost rows that can be told apart, and a call that fails is
// reported but still counts as sent.

#include "stock/legacy/charge_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/process_values.h"
#include "stock/legacy/startup.h"
#include "terminal/widgets/toolkit_state.h"
#include "tests/support/station_fixture.h"

namespace ostrel::stockgen {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kSendDate = "'05 Mar, 2018'";

class ChargeProcedures : public testing::StationTest {
protected:
    void TearDown() override {
        widgets::ResetWidgetToolkit();
        StationTest::TearDown();
    }
    void Start() {
        widgets::ResetWidgetToolkit();
        App_Startup(db.connection_string(), "Yardkeep");
        ASSERT_NE(GetSessionXID(), 0);
    }
    Texts Costs() const {
        return Column(
            "SELECT concat_ws('|', CostCatStr, ProcessTypeStr, ProcessXID, CalcPointStr, CostModeStr, CostQty, "
            "to_char(CostDate, 'YYYY-MM-DD')) FROM tblCosts ORDER BY CostXID");
    }
    Texts CostSummaries() const {
        return Column(
            "SELECT c.CostCatStr || '|' || s.SummaryXID FROM tblSummCosts s JOIN tblCosts c USING (CostXID) "
            "ORDER BY s.CostXID, s.SummaryXID");
    }
};

TEST_F(ChargeProcedures, EachCallWritesItsOwnCostRowsTiedToTheSummaries) {
    Start();
    // Two summaries of one price group, the second a commission; a quote inside the selection.
    const std::string levies =
        "SELECT * FROM (VALUES (5, 11, 2, 'CMG', 'O''Neil'), (5, 12, 3, NULL, 'Ng')) "
        "v(SalePriceGroupXID, SummaryXID, TotalQty, CostCatStr, Grower)";
    EXPECT_TRUE(EXEC_CalcLevyCharges(levies, "PO", "SAL", 0, 0, kSendDate, false, 0));
    EXPECT_TRUE(EXEC_PackingCharges("SELECT 5 AS ProcessXID, 11 AS SummaryXID, 4 AS TotalQty", "PI", "SAL", 0, 0,
                                    kSendDate, false, 0));
    // One row a consignment of the trip, no summaries: a flat freight charge on the trip.
    EXPECT_TRUE(
        EXEC_CarrierLegCharges("SELECT 0 AS SummaryXID, 9 AS CarrierTripXID, 1 AS TotalQty "
                               "UNION ALL SELECT 0, 9, 1",
                               "PO", "CAR", 1, 1, kSendDate, true, 0, "FLAT"));
    EXPECT_EQ(Costs(), (Texts{"CMG|SAL|5|PO|2|2018-03-05", "LEV|SAL|5|PO|3|2018-03-05", "PAK|SAL|5|PI|4|2018-03-05",
                              "FRT|CAR|9|PO|FLAT|2|2018-03-05"}));
    EXPECT_EQ(CostSummaries(), (Texts{"CMG|11", "LEV|12", "PAK|11"}));
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST_F(ChargeProcedures, RowsThatNameNoRecordOrNoSummaryAreNotCharged) {
    Start();
    // Levies and packing are deleted through their summaries, so a cost without one is not written.
    EXPECT_TRUE(
        EXEC_CalcLevyCharges("SELECT 6 AS SalePriceGroupXID, 0 AS SummaryXID UNION ALL "
                             "SELECT NULL, 14",
                             "PI", "SAL", 0, 0, kSendDate, false, 0));
    EXPECT_TRUE(EXEC_CarrierLegCharges("SELECT 1 AS x WHERE false", "PI", "TRS", 1, 1, kSendDate, false, 0, "LINE"));
    EXPECT_TRUE(Costs().empty());
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST_F(ChargeProcedures, ASelectionCarriesNoFurtherStatement) {
    Start();
    EXPECT_TRUE(EXEC_PackingCharges("SELECT 5 AS ProcessXID) s; DELETE FROM tblThisDatabase; SELECT (SELECT 1", "PO",
                                    "SAL", 0, 0, kSendDate, false, 0));
    EXPECT_EQ(Column("SELECT count(*) FROM tblThisDatabase"), (Texts{"1"}));
    EXPECT_EQ(LoggedTexts().size(), 1u);
}

TEST_F(ChargeProcedures, WithoutASessionTheCallIsReportedAndStillCountsAsSent) {
    // No start-up: session 0 has no procedures.
    EXPECT_TRUE(EXEC_CarrierLegCharges("SELECT 'it''s'", "PO", "SAL", 1, 2, kSendDate, true, 3, "LINE"));
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    // The statement as sent: by its schema, quotes doubled, the flag as 1, the date as given, the
    // mode last, each of the procedure's declared type.
    EXPECT_NE(logged[0].find("CALL session_objects.sp_qor_CalcCarrierLegCharges_0(''SELECT ''''it''''''''s''''''::text,"
                             "''PO''::text,''SAL''::text,1::integer,2::integer,''05 Mar, 2018''::timestamp,1::integer,"
                             "3::integer,''LINE''::text)"),
              std::string::npos)
        << logged[0];
}

}  // namespace
}  // namespace ostrel::stockgen
