// The description columns of a consignment or transfer row: which produce it holds, the same
// with quantities, and (consignments) whether weights are still to be entered.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stock/app/lookup_values.h"
#include "stock/app/membership.h"

namespace ostrel::stock {
namespace {

// The columns hold at most this many characters.
constexpr size_t kListWidth = 498;

// The produce of the view for one record, plain or with its quantity, in sort order.
std::string ProduceList(const std::string& view, const std::string& where, bool counted) {
    const std::string select =
        counted ? "SELECT ProduceAndVarietyRef || ' (' || cast(cast(isnull(sum(vSP.qty),0) as bigint) as varchar(20)) "
                  "|| ')' "
                : "SELECT ProduceAndVarietyRef ";
    return gen2::SQLRecsToDelimStr(select + " FROM " + view + " vSP " +
                                       " INNER JOIN v_Produce_VitalData vPVD ON vSP.ProduceXID = vPVD.ProduceXID " +
                                       where + " GROUP BY ProduceAndVarietyRef, ProduceSortLevel, VarietySortLevel " +
                                       " ORDER BY ProduceSortLevel, VarietySortLevel",
                                   "", ", ", false);
}

std::string ListColumns(const std::string& view, const std::string& where) {
    return " SET ContainedProduceList=" + q(Variant(LeftChars(ProduceList(view, where, false), kListWidth))) +
           " , ContainedProduceNumList=" + q(Variant(LeftChars(ProduceList(view, where, true), kListWidth)));
}

}  // namespace

void MaintainSaleProduceDNColumns(const std::string& saleXID) {
    Trapped("vba Odds and Ends:MaintainSaleProduceDNColumns", [&] {
        const std::string sale = IdSql(saleXID);
        const std::string where = " WHERE vSP.SaleXID=" + sale;
        const DbFailureWatch watch;
        const Variant missing = gen2::ReturnRec(std::string("SELECT 1 ") + " FROM vc_SaleWeights vSW " +
                                                " WHERE isnull(vSW.PW,0)=0 " + " AND vSW.SaleXID=" + sale);
        const bool outstanding = !missing.IsNull() && !missing.IsEmpty();
        const std::string columns = ListColumns("v_SaleProduce_SummOnly", where);
        // Lists or a weight check that could not be read would be stored as empty or as none
        // outstanding: the columns stay as they were.
        watch.StopOnFailure();
        gen2::ODBC_RunSQL("UPDATE tblSales " + columns + " , WeightEntryOutstanding=" +
                          std::to_string(bool2bit(outstanding)) + " WHERE SaleXID=" + sale);
    });
}

void MaintainStockTransferProduceDNColumns(const std::string& stockTransferXID) {
    Trapped("vba Odds and Ends:MaintainStockTransferProduceDNColumns", [&] {
        const std::string transfer = IdSql(stockTransferXID);
        const DbFailureWatch watch;
        const std::string columns =
            ListColumns("v_StockTransferProduce_SummOnly", " WHERE vSP.StockTransferXID=" + transfer);
        watch.StopOnFailure();  // lists that could not be read are not stored as empty
        gen2::ODBC_RunSQL("UPDATE tblStockTransfer " + columns + " WHERE StockTransferXID=" + transfer);
    });
}

}  // namespace ostrel::stock
