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
// repairing at once do not both copy it. Pallets are counted as the view that lists the row
// counts them (items of status PCP or PCB): any other item holding the row keeps it. Inside
// a caller's transaction it stands or falls with that; false when it was not done.
bool SplitProduce(const std::string& produce, const SqlRunners& runners) {
    DbTransaction work;
    if (!work.IsOpen()) return false;
    if (!runners.runSQL("SELECT ProduceXID FROM tblProduce WHERE ProduceXID=" + produce + " FOR UPDATE")) return false;
    const std::vector<std::string> pallets = Column(
        " SELECT DISTINCT tSI.ItemXID  FROM tblSummProduce tSP, tblSummItems tSI, tblItems tI "
        " WHERE tSI.SummaryXID = tSP.SummaryXID  AND tI.ItemXID = tSI.ItemXID "
        " AND tI.ItemStatusStr IN ('PCP','PCB')  AND tSP.ProduceXID=" +
        produce + " ORDER BY tSI.ItemXID");
    std::string recount = produce;
    for (size_t k = 1; k < pallets.size(); ++k) {
        const Variant next = runners.nextFullAutoID("tblProduce", "ProduceXID");
        if (mt(next)) return false;
        const std::string copy = sql::Number(next);
        const std::string insert = SQLInsertFromSQL("tblProduce", "tblProduce WHERE ProduceXID=" + produce, true,
                                                    {Variant("ProduceXID"), next});
        if (insert.empty() || !runners.runSQL(insert)) return false;
        if (!runners.runSQL("UPDATE tblSummProduce  SET ProduceXID = " + copy +
                            " FROM tblSummItems  WHERE tblSummProduce.SummaryXID = tblSummItems.SummaryXID "
                            " AND tblSummProduce.ProduceXID=" +
                            produce + " AND tblSummItems.ItemXID=" + pallets[k]))
            return false;
        recount += "," + copy;
    }
    return runners.runSQL(
               "UPDATE tblProduce  SET PackCount=v_ProdDiag.Qty FROM v_ProdDiag "
               " WHERE tblProduce.ProduceXID = v_ProdDiag.ProduceXID  AND tblProduce.ProduceXID IN (" +
               recount + ")") &&
           work.Commit();
}

bool FoundationRunSQL(const std::string& sql) { return ODBC_RunSQL(sql); }
Variant FoundationNextFullAutoID(const std::string& table, const std::string& column) {
    return GetNextFullAutoID(table, column);
}

}  // namespace

const SqlRunners kFoundationRunners{FoundationRunSQL, FoundationNextFullAutoID};

bool SplitProduceSharedWith(const std::string& palletXID, const SqlRunners& runners) {
    // The produce rows on the pallet that a summary on another pallet names as well.
    const std::string pallet = sql::Number(Variant(palletXID));
    for (const std::string& produce :
         Column(" SELECT tSP.ProduceXID  FROM tblSummProduce tSP, tblSummItems tSI, tblItems tI "
                " WHERE tSI.SummaryXID = tSP.SummaryXID  AND tI.ItemXID = tSI.ItemXID "
                " AND tI.ItemStatusStr IN ('PCP','PCB') "
                " AND tSP.ProduceXID IN (SELECT tSPOn.ProduceXID FROM tblSummProduce tSPOn, tblSummItems tSIOn "
                " WHERE tSIOn.SummaryXID = tSPOn.SummaryXID AND tSIOn.ItemXID=" +
                pallet + ")  GROUP BY tSP.ProduceXID  HAVING count(DISTINCT tSI.ItemXID) > 1  ORDER BY tSP.ProduceXID"))
        if (!SplitProduce(produce, runners)) return false;
    return true;
}

void ResolveSplitProduceXID(const SqlRunners& runners) {
    Trapped("QOR_SystemSubs:ResolveSplitProduceXID", [&] {
        for (const std::string& produce :
             Column(" SELECT ProduceXID  FROM v_ProduceXIDWithMultipleItemXID  WHERE OwnerEntityID=" +
                    sql::Number(GetOwnerEntityID()) + " ORDER BY ProduceXID"))
            SplitProduce(produce, runners);
    });
}

}  // namespace ostrel::packer
