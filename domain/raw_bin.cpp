/*
 * Stores and reads single raw bins, each an item row plus a link to the summary of the produce
 * inside. CreateBin leaves the writing to WriteRawBinItem; LoadBin finds a bin by its number and
 * leaves the copying of fields to LoadBinFromRecordset, which also serves callers that walk a
 * record set of their own. SaveBin and AddBinToBatch work through BinItemID, so a bin has to be
 * created or loaded before either is called.
 */
#include "domain/raw_bin.h"

#include "domain/raw_produce.h"
#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

clsRawBin::clsRawBin() : binStreamID_(QORSysDefault("DefBinRcvNS").ToLong()) {}

double WriteRawBinItem(const clsRawProduce& objProduce, const std::string& binNumber, float binWeight, int32_t streamID,
                       const char* statusStr) {
    const double itemID = DrawFullAutoID("tblItems", "ItemXID");
    const std::string id = SqlID(itemID);
    // A new row keeps the table's weight unless the bin was weighed.
    const bool weighed = binWeight != 0;
    DbTransaction work;
    if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
    // The one id fills both ItemXID and PhysicalItemXID, so the new item names itself. ItemWeight
    // joins the column list and its value ends the VALUES list under the same flag; were only one
    // of them added, the two lists would no longer match.
    WriteRecord(
        "INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, "
        "IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID" +
        std::string(weighed ? ", ItemWeight" : "") + ") VALUES (" + id + ", " + id + ", " +
        sql::Number(objProduce.ItemTypeID) + ", ' ', " + sql::Text(binNumber) + ", 2, 0, 0, " + sql::Number(streamID) +
        ", " + sql::Text(statusStr) + ", " + sql::Number(GetOwnerEntityID()) +
        (weighed ? ", " + sql::Number(Variant(binWeight)) : std::string()) + ")");
    WriteRecord("INSERT INTO tblSummItems (ItemXID, SummaryXID) VALUES (" + id + ", " + SqlID(objProduce.summaryID) +
                ")");
    if (!work.Commit()) ThrowNotKept(work, "new raw bin");
    return itemID;
}

bool clsRawBin::CreateBin(const clsRawProduce& objProduce) {
    return Trapped("clsRawBin.CreateBin()", false, [&] {
        // Assigned only once the write has returned, so a failed one leaves BinItemID and
        // DoesExist as they were.
        BinItemID = WriteRawBinItem(objProduce, BinNumber, BinWeight, binStreamID_, "RWU");
        DoesExist = true;
        return true;
    });
}

bool clsRawBin::LoadBin(const std::string& PackCode) {
    return Trapped("clsRawBin.LoadBin()", false, [&] {
        // Reset before the query, so that an error in the lookup does not leave the previous bin's
        // id standing as if it had been found.
        DoesExist = false;
        BinItemID = 0;
        RecordSet rs;
        rs.Open("SELECT * " + std::string("FROM v_ReceivalBins ") +
                    "WHERE ItemStatusStr='RWU' AND OtherCode = " + sql::Text(PackCode) + " ORDER BY ItemXID",
                ODBC_Connection());
        if (rs.RecordCount() > 0) {
            // Should several RWU bins carry the number, the ordering makes this the one with the
            // lowest ItemXID.
            rs.MoveFirst();
            LoadBinFromRecordset(rs);
        } else {
            ClearAllButNumber();
        }
        return true;
    });
}

bool clsRawBin::LoadBinFromRecordset(const RecordSet& rsBin) {
    return Trapped("clsRawBin.LoadBinFromRecordset()", false, [&] {
        auto number = [&](const char* column) { return NullDefault(rsBin.Field(column), Variant(0)).ToDouble(); };
        auto text = [&](const char* column) { return NullDefault(rsBin.Field(column), Variant("")).ToText(); };
        // A raw bin without its item, number or produce is no raw bin: these stop the load.
        BinItemID = rsBin.Field("ItemXID").ToDouble();
        BinWeight = static_cast<float>(number("itemWeight"));
        BinNumber = rsBin.Field("OtherCode").ToText();
        ProduceID = rsBin.Field("ProduceXID").ToDouble();
        GrowerRef = text("FromEntityRef");
        GrowerAnonRef = text("FromEntityAnonRef");
        ProduceTypeRef = text("ProduceTypeRef");
        VarietyRef = text("VarietyRef");
        ItemTypeRef = text("ItemTypeRef");
        // An x of 3 and an Of_Y of 12 give "3 of 12"; a null on either side shows as 0.
        x_of_y = NullDefault(rsBin.Field("x"), Variant(0)).ToText() + " of " +
                 NullDefault(rsBin.Field("Of_Y"), Variant(0)).ToText();
        ReceivalID = number("ReceivalXID");
        ReceivalNum = text("ReceivalNum");
        BatchID = number("BatchXID");
        BatchRef = text("BatchRef");
        GrowerEntityID = number("FromEntityID");
        VarietyID = number("VarietyID");
        BlockRef = text("BlockNum");
        // Set last, so an exception from a field above leaves the flag as it was, which is false
        // for a new bin and after the reset in LoadBin.
        DoesExist = true;
        return true;
    });
}

bool clsRawBin::SaveBin() {
    return Trapped("clsRawBin.SaveBin()", false, [&] {
        // Unlike WriteRawBinItem, this writes a weight of 0 as well, so a stored weight can be set
        // back.
        return ODBC_RunSQL("UPDATE tblItems SET ItemWeight = " + sql::Number(Variant(BinWeight)) +
                           " WHERE ItemXID = " + SqlID(BinItemID));
    });
}

bool clsRawBin::AddBinToBatch(const std::string& BatchXID) {
    // The link hangs on the summary, not on the bin: other bins under the same summary go into the
    // batch with it. Only the pair is checked, so a summary already in batch 7 can still be added
    // to batch 9.
    const std::string batch = sql::Number(Variant(BatchXID));
    return RunInTransaction([&] {
        // A summary already in this batch is not linked again (the pair is the link's key).
        return ODBC_RunSQL("INSERT INTO tblSummBatch (BatchXID, SummaryXID) " + std::string(" SELECT ") + batch +
                           ", SummaryXID " + " FROM tblSummItems " + " WHERE ItemXID=" + SqlID(BinItemID) +
                           " AND NOT EXISTS (SELECT 1 FROM tblSummBatch tSB WHERE tSB.SummaryXID = "
                           "tblSummItems.SummaryXID AND tSB.BatchXID=" +
                           batch + ")") &&
               ODBC_RunSQL("UPDATE tblBatches SET IsExcludedRecon=1  " + std::string(" WHERE BatchXID=") + batch);
    });
}

void clsRawBin::ClearAllButNumber() {
    BinItemID = 0;
    BinWeight = 0;
    ProduceID = 0;
    GrowerRef.clear();
    GrowerAnonRef.clear();
    ProduceTypeRef.clear();
    VarietyRef.clear();
    ItemTypeRef.clear();
    x_of_y.clear();
    ReceivalID = 0;
    ReceivalNum.clear();
    BatchID = 0;
    BatchRef.clear();
    GrowerEntityID = 0;
    VarietyID = 0;
    BlockRef.clear();
}

}  // namespace ostrel
