// A sent consignment's and transfer's costs worked out again: each group deletes its earlier
// rows before this session's charge procedures write new ones, in a fixed order, so that a
// second run leaves one set of rows; a record without a sent date is not costed at all.

#include "stock/app/cost_recalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "stock/app/tests/send_fixture.h"

namespace ostrel::stock {
namespace {

using Texts = std::vector<std::string>;

// The demo's C00140 (price group 170111, trip 170121), C00141 (no sent date, no trip) and the
// transfer T00140 (trip 170122).
constexpr const char* kSale = "170101";
constexpr const char* kUnsentSale = "170102";
constexpr const char* kTransfer = "170151";

class CostRecalculation : public SendRowsTest {
protected:
    void SetUp() override {
        SendRowsTest::SetUp();
        // Every delete of costs and every charge call, in the order they reach the database.
        Exec(
            "CREATE TABLE work_log (n serial PRIMARY KEY, what text);"
            "CREATE FUNCTION log_cost_delete() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "  INSERT INTO work_log (what) VALUES ('delete ' || current_query()); RETURN NULL; END $$;"
            "CREATE TRIGGER log_cost_delete AFTER DELETE ON tblCosts FOR EACH STATEMENT "
            "  EXECUTE FUNCTION log_cost_delete();"
            "ALTER FUNCTION sp_qor_CalcCharges(bigint, text, text, text, text, integer, integer, timestamp, integer, "
            "  integer, text) RENAME TO charge_as_given;"
            "CREATE FUNCTION sp_qor_CalcCharges(s bigint, cat text, sel text, point text, ptype text, n1 integer, "
            "  n2 integer, d timestamp, flag integer, n3 integer, mode text) RETURNS integer LANGUAGE plpgsql AS $$ "
            "DECLARE written integer; BEGIN "
            "  written := charge_as_given(s, cat, sel, point, ptype, n1, n2, d, flag, n3, mode); "
            "  INSERT INTO work_log (what) VALUES (concat_ws(' ', 'call', cat, point, ptype, mode, CASE WHEN written > "
            "0 THEN 'wrote' ELSE 'none' END)); "
            "  RETURN written; END $$;");
        // Earlier costs: a commission cost whose summary has left its price group (stale), one
        // still in it, and another consignment's levy.
        Exec(
            "INSERT INTO tblCosts (CostXID, CostCatStr, ProcessTypeStr, ProcessXID, CalcPointStr) VALUES "
            "  (174001, 'FPR', 'SAL', 170112, 'PO'), (174002, 'FPR', 'SAL', 170111, 'PO'), "
            "  (174003, 'LEV', 'SAL', 170113, 'PO');"
            "INSERT INTO tblSummCosts (CostXID, SummaryXID) VALUES (174001, 11740), (174002, 11741), (174003, 11744)");
    }
    // Each logged step in short: a delete by its calc points, categories, process type and
    // record; a call by its category, calc point, process type, mode and whether it wrote.
    Texts Steps() const {
        Texts steps;
        const std::regex points(R"(CalcPointStr IN \(([^)]*)\))");
        const std::regex cats(R"(CostCatStr\s*(?:IN \(([^)]*)\)|=\s*'(\w+)'))");
        const std::regex type(R"(ProcessTypeStr\s*(?:IN \(([^)]*)\)|=\s*'(\w+)'))");
        const std::regex record(R"(ProcessXID (?:= (\d+)|NOT IN))");
        for (const std::string& what : Column("SELECT what FROM work_log ORDER BY n")) {
            if (what.rfind("call", 0) == 0) {
                steps.push_back(what);
                continue;
            }
            std::string step = "delete";
            for (const std::regex* part : {&points, &cats, &type, &record}) {
                std::smatch m;
                if (!std::regex_search(what, m, *part)) continue;
                const std::string found = m[1].matched ? m[1].str() : m[2].matched ? m[2].str() : "stale";
                step += " " + std::regex_replace(found, std::regex("[' ]"), "");
            }
            steps.push_back(step);
        }
        return steps;
    }
    Texts Costs() const {
        return Column(
            "SELECT concat_ws('|', CostCatStr, ProcessTypeStr, ProcessXID, CalcPointStr, CostModeStr, CostQty, "
            "(SELECT count(*) FROM tblSummCosts s WHERE s.CostXID = c.CostXID)) FROM tblCosts c "
            "ORDER BY CostCatStr, ProcessTypeStr, ProcessXID, CalcPointStr, CostModeStr, CostQty");
    }
};

TEST_F(CostRecalculation, AConsignmentInTheFixedOrderAndTwiceToOneSetOfRows) {
    EXPECT_EQ(RecalcSaleCostsAndCharges(kSale, "P"), "");
    const Texts expected{
        "delete FPR SAL stale",
        "delete PO LEV,CMG,CMF,CMC SAL 170111",
        "delete PI LEV,CMG,CMF,CMC SAL 170111",
        "call LEV PO SAL wrote",
        "call LEV PI SAL wrote",
        "delete PO PAK SAL 170111",
        "delete PI PAK SAL 170111",
        "call PAK PO SAL wrote",
        "call PAK PI SAL wrote",
        "delete PO,PI FRT SAL 170111",
        "call FRT PO SAL LINE wrote",
        "call FRT PI SAL LINE wrote",
        "delete PO FRT CAR 170121",
        "call FRT PO CAR FLAT wrote",
        "call FRT PO CAR CONT wrote",
        "delete PI FRT CAR 170121",
        "call FRT PI CAR FLAT wrote",
        "call FRT PI CAR CONT wrote",
        "call FRT PO SAL DIST wrote",
        "call FRT PI SAL DIST wrote",
    };
    EXPECT_EQ(Steps(), expected);
    const Texts once = Costs();
    EXPECT_EQ(once.front(), "FPR|SAL|170111|PO|1") << "the commission cost still in its price group stays";
    EXPECT_EQ(std::count(once.begin(), once.end(), "FPR|SAL|170112|PO|1"), 0) << "the stale one goes";

    Exec("TRUNCATE work_log");
    RecalcSaleCostsAndCharges(kSale, "P");
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(Costs(), once);
    EXPECT_EQ(Column("SELECT count(*) FROM tblSummCosts WHERE CostXID NOT IN (SELECT CostXID FROM tblCosts)"),
              Texts{"0"})
        << "a deleted cost takes its summary ties with it";
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(CostRecalculation, ATransferGetsFreightOnly) {
    RecalcTransferCostsAndCharges(kTransfer, "P");
    EXPECT_EQ(Steps(), (Texts{
                           "delete PO,PI FRT TRS 170151",
                           "call FRT PO TRS LINE wrote",
                           "call FRT PI TRS LINE wrote",
                           "delete PO FRT CAR 170122",
                           "call FRT PO CAR FLAT wrote",
                           "call FRT PO CAR CONT wrote",
                           "delete PI FRT CAR 170122",
                           "call FRT PI CAR FLAT wrote",
                           "call FRT PI CAR CONT wrote",
                           "call FRT PO TRS DIST wrote",
                           "call FRT PI TRS DIST wrote",
                       }));
    EXPECT_EQ(Column("SELECT DISTINCT ProcessTypeStr || ' ' || ProcessXID FROM tblCosts WHERE CostXID < 174000 "
                     "ORDER BY 1"),
              (Texts{"CAR 170122", "TRS 170151"}));
}

TEST_F(CostRecalculation, WithoutASentDateNothingRunsAndWithoutATripNoFreight) {
    RecalcSaleCostsAndCharges(kUnsentSale, "P");
    EXPECT_EQ(Steps(), Texts{});
    Exec("UPDATE tblSales SET SentDate = '2026-12-22' WHERE SaleXID = 170102");
    RecalcSaleCostsAndCharges(kUnsentSale, "P");
    const Texts steps = Steps();
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps.back(), "call PAK PI SAL wrote") << "packing is the last step without a carrier trip";
}

TEST_F(CostRecalculation, PriceGroupOfTheSplitOneOrZero) {
    EXPECT_EQ(GetSalePriceGroupXIDFromSaleXID(kSale), "170111");
    EXPECT_EQ(GetSalePriceGroupXIDFromSaleXID("999"), "0");
    EXPECT_EQ(GetSalePriceGroupXIDFromSaleXID("1 OR 1=1"), "0");  // not an identifier: no SQL
    EXPECT_TRUE(ApplyCostLock("FREIGHT"));
    EXPECT_TRUE(ReleaseCostLock());
}

// A price group or carrier trip that could not be read deletes no costs and charges none.
TEST_F(CostRecalculation, AFailedReadDeletesAndChargesNothing) {
    const Texts before = Costs();
    Exec("ALTER TABLE tblSalePriceGroup RENAME TO gone");
    RecalcSaleCostsAndCharges(kSale, "P");
    Exec("ALTER TABLE gone RENAME TO tblSalePriceGroup");
    EXPECT_EQ(Steps(), Texts{});
    EXPECT_EQ(Costs(), before);

    Exec("ALTER TABLE v_CarrierTripsProcesses_SAL RENAME TO gone");
    RecalcSaleCostsAndCharges(kSale, "P");
    Exec("ALTER TABLE gone RENAME TO v_CarrierTripsProcesses_SAL");
    const Texts steps = Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "call PAK PI SAL wrote") << "freight neither deleted nor charged";
}

}  // namespace
}  // namespace ostrel::stock
