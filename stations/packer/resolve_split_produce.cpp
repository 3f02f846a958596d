#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

namespace {

std::vector<std::string> Column(const std::string& sql) {
    RecordSet rs;
    rs.Open(sql, ODBC_Connection());
    std::vector<std::string> values;
    for (auto& row : rs.TakeRows()) values.push_back(sql::Number(row[0]));
    return values;
}

// Gives the second and later pallets of one produce row their own copies of it. One produce
// row at a time and all of it or nothing: the row is locked first, so that two terminals
// repairing at once do not both copy it.
void SplitProduce(const std::string& produce) {
    DbTransaction work;
    if (!work.IsOpen()) return;
    if (!ODBC_RunSQL("SELECT ProduceXID FROM tblProduce WHERE ProduceXID=" + produce + " FOR UPDATE")) return;
    const std::vector<std::string> pallets = Column(
        " SELECT DISTINCT tSI.ItemXID  FROM tblSummProduce tSP, tblSummItems tSI "
        " WHERE tSI.SummaryXID = tSP.SummaryXID  AND tSP.ProduceXID=" +
        produce + " ORDER BY tSI.ItemXID");
    std::string recount = produce;
    for (size_t k = 1; k < pallets.size(); ++k) {
        const Variant next = GetNextFullAutoID("tblProduce", "ProduceXID");
        if (mt(next)) return;
        const std::string copy = sql::Number(next);
        const std::string insert = SQLInsertFromSQL("tblProduce", "tblProduce WHERE ProduceXID=" + produce, true,
                                                    {Variant("ProduceXID"), next});
        if (insert.empty() || !ODBC_RunSQL(insert)) return;
        if (!ODBC_RunSQL("UPDATE tblSummProduce  SET ProduceXID = " + copy +
                         " FROM tblSummItems  WHERE tblSummProduce.SummaryXID = tblSummItems.SummaryXID "
                         " AND tblSummProduce.ProduceXID=" +
                         produce + " AND tblSummItems.ItemXID=" + pallets[k]))
            return;
        recount += "," + copy;
    }
    if (ODBC_RunSQL("UPDATE tblProduce  SET PackCount=v_ProdDiag.Qty FROM v_ProdDiag "
                    " WHERE tblProduce.ProduceXID = v_ProdDiag.ProduceXID  AND tblProduce.ProduceXID IN (" +
                    recount + ")"))
        work.Commit();
}

}  // namespace

void ResolveSplitProduceXID() {
    Trapped("QOR_SystemSubs:ResolveSplitProduceXID", [] {
        for (const std::string& produce :
             Column(" SELECT ProduceXID  FROM v_ProduceXIDWithMultipleItemXID  WHERE OwnerEntityID=" +
                    sql::Number(GetOwnerEntityID()) + " ORDER BY ProduceXID"))
            SplitProduce(produce);
    });
}

}  // namespace ostrel::packer
