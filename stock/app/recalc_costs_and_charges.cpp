// The recalculation of a sent consignment's costs (stale commission costs, levies, packing,
// then freight) and of a sent transfer's (freight only), and the price group that a
// consignment's costs belong to.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stock/app/cost_recalculation.h"
#include "stock/app/lookup_values.h"
#include "stock/legacy/charge_procedures.h"

namespace ostrel::stock {
namespace {

// The sent date of the record, or Null/Empty when it has none (or the read was refused).
Variant SentDateOf(const std::string& table, const std::string& keyColumn, const std::string& id) {
    return ReturnRecVal("SELECT SentDate FROM " + table + " WHERE " + keyColumn + "=" + IdSql(id));
}

// A 'FPR' cost goes once no summary it is tied to lies in a split of its price group.
void DeleteStaleFprCosts() {
    gen2::ODBC_RunSQL(std::string("DELETE FROM tblCosts ") + " WHERE CostCatStr='FPR' " + " AND ProcessTypeStr='SAL' " +
                      " AND ProcessXID NOT IN ( " + " SELECT SalePriceGroupXID " +
                      " FROM tblSummSales, tblSalePriceGroup, tblSummCosts " +
                      " WHERE tblSummSales.SaleSplitXID = tblSalePriceGroup.SaleSplitXID " +
                      " AND tblSummSales.SummaryXID=tblSummCosts.SummaryXID " +
                      " AND tblSummCosts.CostXID=tblCosts.CostXID " + ")");
}

// The price group's costs of the categories at one calc point, found through their summaries.
void DeleteSummaryCosts(const std::string& calcPoint, const std::string& categories, const std::string& priceGroup) {
    gen2::ODBC_RunSQL(std::string("DELETE FROM tblCosts ") + " USING tblSummCosts " +
                      " WHERE tblCosts.CostXID = tblSummCosts.CostXID " + " AND tblCosts.CalcPointStr IN (" +
                      sql::Text(calcPoint) + ") " + " AND tblCosts.CostCatStr IN (" + categories + ") " +
                      " AND tblCosts.ProcessTypeStr IN ('SAL') " + " AND ProcessXID = " + IdSql(priceGroup));
}

using ChargeRunner = bool (*)(const std::string&, const std::string&, const std::string&, int32_t, int32_t,
                              const std::string&, bool, int32_t);

// One group of consignment costs under its lock: the old rows of PO and PI deleted, then the
// procedure run for PO over the whole selection and for PI over its consignment-linked rows.
void RecalcCostGroup(const char* lockName, const std::string& categories, ChargeRunner charge,
                     const std::string& selection, const std::string& prefix, const std::string& priceGroup,
                     const std::string& dateLiteral) {
    if (!ApplyCostLock(lockName)) return;
    const std::string po = prefix + "O";
    const std::string pi = prefix + "I";
    DeleteSummaryCosts(po, categories, priceGroup);
    DeleteSummaryCosts(pi, categories, priceGroup);
    charge(selection, po, "SAL", 0, 0, dateLiteral, false, 0);
    charge(selection + " AND CostLink = 'SAL'", pi, "SAL", 0, 0, dateLiteral, false, 0);
    ReleaseCostLock();
}

}  // namespace

std::string GetSalePriceGroupXIDFromSaleXID(const std::string& saleXID) {
    return Trapped("vba Odds and Ends:GetSalePriceGroupXIDFromSaleXID()", std::string(), [&] {
        return nz(ReturnRecVal(
                      std::string("SELECT SalePriceGroupXID  ") + " FROM tblSalePriceGroup tRPG, tblSaleSplit tRS " +
                      " WHERE tRPG.SaleSplitXID=tRS.SaleSplitXID " +
                      " AND tRS.SaleSplitRef='1' AND tRS.SaleXID=" + IdSql(saleXID) + " ORDER BY SalePriceGroupXID"),
                  Variant("0"))
            .ToText();
    });
}

std::string RecalcSaleCostsAndCharges(const std::string& saleXID, const std::string& calcPointPrefix) {
    Trapped("vba Odds and Ends:RecalcSaleCostsAndCharges()", [&] {
        const Variant sentDate = SentDateOf("tblSales", "SaleXID", saleXID);
        if (mt(sentDate)) return;  // an unsent consignment is not costed
        const std::string dateLiteral = ODBC_Date(sentDate);
        const DbFailureWatch watch;
        const std::string priceGroup = GetSalePriceGroupXIDFromSaleXID(saleXID);
        // A price group that could not be read would have costs deleted and charged to none.
        watch.StopOnFailure();
        DeleteStaleFprCosts();
        RecalcCostGroup("LEVY", "'LEV','CMG','CMF','CMC'", stockgen::EXEC_CalcLevyCharges,
                        std::string("SELECT vCCSL.* ") + " FROM vCostCalc_SaleLevies_POPI_SAL vCCSL " +
                            " WHERE SalePriceGroupXID = " + IdSql(priceGroup),
                        calcPointPrefix, priceGroup, dateLiteral);
        RecalcCostGroup("PACKING", "'PAK'", stockgen::EXEC_PackingCharges,
                        std::string("SELECT vCCSP.* ") + " FROM vCostCalc_PackingOutput_SAL vCCSP " +
                            " WHERE ProcessXID = " + IdSql(priceGroup),
                        calcPointPrefix, priceGroup, dateLiteral);
        SaleCarrierTripChargeCalcs(saleXID, calcPointPrefix, sentDate.ToDate());
    });
    return "";
}

std::string RecalcTransferCostsAndCharges(const std::string& stockTransferXID, const std::string& calcPointPrefix) {
    Trapped("vba Odds and Ends:RecalcTransferCostsAndCharges()", [&] {
        const Variant sentDate = SentDateOf("tblStockTransfer", "StockTransferXID", stockTransferXID);
        if (mt(sentDate)) return;
        TransferCarrierTripChargeCalcs(stockTransferXID, calcPointPrefix, sentDate.ToDate());
    });
    return "";
}

}  // namespace ostrel::stock
