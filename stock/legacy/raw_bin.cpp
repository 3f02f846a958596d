/*
 * Creates, finds and reweighs raw bins in tblItems. Both ways of loading end in
 * LoadBinFromRecordset, which needs a row with the columns of RawBinQuery; LoadBin runs that query
 * itself, while other callers can pass rows of their own. Callers read DoesExist after a load, not
 * the result.
 */
#include "stock/legacy/raw_bin.h"

#include "domain/raw_bin.h"
#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {

std::string RawBinQuery(const std::string& condition) {
    // The condition is pasted in after AND, so one containing OR needs its own parentheses to stay
    // within the status filter. The order makes LoadBin take the lowest ItemXID when several items
    // share a code.
    return "SELECT tblItems.ItemXID, tblItems.OtherCode, tblItems.ItemWeight, tblSummProduce.ProduceXID FROM tblItems "
           "INNER JOIN tblSummItems ON tblItems.ItemXID = tblSummItems.ItemXID INNER JOIN tblSummProduce ON "
           "tblSummItems.SummaryXID = tblSummProduce.SummaryXID WHERE (((tblItems.ItemStatusStr)='PCB')) AND " +
           condition + " ORDER BY tblItems.ItemXID";
}

clsRawBin::clsRawBin() : binStreamID_(QORSysDefault("DefBinRcvNS").ToLong()) {}

bool clsRawBin::CreateBin(const clsRawProduce& objProduce) {
    return TrappedPosted("Create Bin", false, [&] {
        BinID = WriteRawBinItem(objProduce, BinNumber, BinWeight, binStreamID_, "PCB");
        // Reached only if the write did not throw.
        DoesExist = true;
        return true;
    });
}

bool clsRawBin::LoadBin(const std::string& PackCode) {
    TrappedPosted("Load Bin", [&] {
        // Cleared before the query, so a failed read also leaves the bin as not existing.
        DoesExist = false;
        BinID = 0;
        RecordSet rs;
        rs.Open(RawBinQuery("tblItems.OtherCode = " + sql::Text(PackCode)), ODBC_Connection());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            LoadBinFromRecordset(rs);
        } else {
            BinWeight = 0;
            ProduceID = 0;
        }
    });
    return false;
}

bool clsRawBin::LoadBinFromRecordset(const RecordSet& rsBin) {
    TrappedPosted("LoadBinFromRecordset", [&] {
        // A bin without its item or code is no bin: a null there stops the load.
        BinID = rsBin.Field("ItemXID").ToDouble();
        BinNumber = rsBin.Field("OtherCode").ToText();
        BinWeight = static_cast<float>(NullDefault(rsBin.Field("itemWeight"), Variant(0)).ToDouble());
        ProduceID = rsBin.Field("ProduceXID").ToDouble();
        // Set last, so that an error in any column above never marks the bin as found.
        DoesExist = true;
    });
    return false;
}

bool clsRawBin::SaveBin() {
    return TrappedPosted("SaveBin", false, [&] {
        // BinID picks the row, so the bin must have been loaded or created first.
        WriteRecord("UPDATE tblItems SET ItemWeight = " + sql::Number(Variant(BinWeight)) +
                    " WHERE ItemXID = " + SqlID(BinID));
        return true;
    });
}

}  // namespace ostrel::stockgen
