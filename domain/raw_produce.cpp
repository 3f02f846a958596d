/*
 * Writes, loads and links the produce lines of a receival. A line is one produce row with one
 * summary, and the summary's id ties it to everything else, so ProduceID and summaryID must have
 * been filled by CreateProduce or a load before SaveProduce or AddToBatch is called. LoadProduce
 * reads the row through LoadProduceFromRecordset and then the bins through LoadProduceBins. The
 * receival class calls the record-set loader directly when it gathers its own lines.
 */
#include "domain/raw_produce.h"

#include "domain/batch.h"

#include "domain/grower.h"
#include "domain/line_number.h"
#include "domain/raw_receival.h"
#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

bool clsRawProduce::CreateProduce(const clsRawReceival& objReceival, const clsGrower& objGrower) {
    return Trapped("CreateProduce()", false, [&] {
        // Both new ids stay in local variables until the commit has succeeded, so a failed write
        // leaves the ids held by the object unchanged.
        const double produceID = DrawFullAutoID("tblProduce", "ProduceXID");
        const double newSummaryID = DrawFullAutoID("tblSummary", "SummaryXID");
        const std::string produce = SqlID(produceID);
        const std::string summary = SqlID(newSummaryID);
        // The receival must have its ReceivalID by now: it goes into the produce row and, as
        // receival and as split, into the summary's link.
        const std::string receival = SqlID(objReceival.ReceivalID);
        OwnedByEntityID = objGrower.GrowerEntityID;
        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        // Raw produce reaches its batches through tblSummBatch: BatchXID is the place-holder.
        WriteRecord(
            "INSERT INTO tblProduce (OwnerEntityID, IsHidden, ProduceXID, ProduceTypeID, VarietyID, GradeID, "
            "ColourID, BrandID, ClassID, ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, "
            "BlockNum, PickingRef, RawTypeRef, OwnerStr, OwnedByEntityID, BatchRef, BatchPackDate, PackCount, "
            "DDPackCount, MeasureID, ProdWeight, RecType, CoreRefCodeID, PackDateModeStr, PackWeightModeStr, "
            "PackerEntityID) VALUES (" +
            sql::Number(GetOwnerEntityID()) + ", 0, " + produce + ", " + sql::Number(ProduceTypeID) + ", " +
            sql::Number(VarietyID) + ", " + sql::Number(GradeID) + ", " + sql::Number(ColourID) + ", " +
            sql::Number(BrandID) + ", " + sql::Number(ClassID) + ", " + sql::Number(ItemTypeID) + ", 1, " + receival +
            ", 'RWU', " + sql::Number(BlockLocationID) + ", " + sql::Text(BlockNumber) + ", '', '', 'S', " +
            SqlID(OwnedByEntityID) + ", '', NULL, 0, 0, 100, 0, 0, 1, 'B', 'E', 0)");
        // The summary starts at 1 whatever ProduceQuantity holds; the object's count reaches the
        // tables through SaveProduce.
        WriteRecord("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (" + summary + ", 1)");
        WriteRecord("INSERT INTO tblSummProduce (ProduceXID, SummaryXID) VALUES (" + produce + ", " + summary + ")");
        // The receival's one split carries the receival's own number.
        WriteRecord("INSERT INTO tblSummReceivals (ReceivalXID, ReceivalSplitXID, SummaryXID) VALUES (" + receival +
                    ", " + receival + ", " + summary + ")");
        WriteRecord("INSERT INTO tblSummLocation (LocationID, SummaryXID) VALUES (" +
                    sql::Number(objReceival.ToStoreLocationID) + ", " + summary + ")");
        if (!work.Commit()) ThrowNotKept(work, "new raw produce");
        ProduceID = produceID;
        summaryID = newSummaryID;
        DoesExist = true;
        return true;
    });
}

bool clsRawProduce::AddToBatch(clsBatch& objBatch) {
    // The link has to be written first, because the clean-up drops only place-holder links that
    // summaries have replaced.
    LinkSummaryToBatch(objBatch.BatchID);
    objBatch.CheckAndCleanPlaceHolderReceivals();
    return false;
}

void clsRawProduce::LinkSummaryToBatch(const std::string& batchID) {
    // The guard looks for the summary in whichever batch: one already in batch 7 is neither moved
    // nor added when batch 9 is asked for. This is stricter than clsRawBin::AddBinToBatch, which
    // checks only the pair. Selecting from tblSummProduce also means that a summary without a
    // produce link adds nothing.
    ODBC_RunSQL("INSERT INTO tblSummBatch (BatchXID, SummaryXID) " + std::string(" SELECT ") +
                sql::Number(Variant(batchID)) + ", SummaryXID FROM tblSummProduce " +
                " WHERE tblSummProduce.SummaryXID=" + SqlID(summaryID) +
                " AND NOT EXISTS (SELECT 1 FROM tblSummBatch tSB WHERE tSB.SummaryXID = tblSummProduce.SummaryXID)");
}

bool clsRawProduce::LoadProduce(double loadProduceID) {
    return Trapped("LoadProduce()", false, [&] {
        ProduceBins.Clear();
        // Needed before the query, since LoadProduceBins below goes by ProduceID even when no row
        // came back.
        ProduceID = loadProduceID;
        {
            // The block closes this record set before LoadProduceBins opens its own, so the two
            // are never open together.
            RecordSet rs;
            rs.Open(
                "SELECT tblSummary.SummaryXID, tblSummary.Qty, tblProduce.* FROM (tblSummProduce INNER JOIN "
                "tblProduce ON tblSummProduce.ProduceXID = tblProduce.ProduceXID) INNER JOIN tblSummary ON "
                "tblSummProduce.SummaryXID = tblSummary.SummaryXID WHERE tblProduce.ProduceXID = " +
                    SqlID(loadProduceID),
                ODBC_Connection());
            if (rs.RecordCount() > 0) {
                rs.MoveFirst();
                LoadProduceFromRecordset(rs);
            }
        }
        LoadProduceBins();
        return true;
    });
}

bool clsRawProduce::LoadProduceFromRecordset(const RecordSet& rsProduce) {
    return Trapped("LoadProduceFromRecordset()", false, [&] {
        auto id = [&](const char* column) { return rsProduce.Field(column).ToLong(); };
        ProduceID = rsProduce.Field("ProduceXID").ToDouble();
        ProduceTypeID = id("ProduceTypeID");
        VarietyID = id("VarietyID");
        GradeID = id("GradeID");
        ColourID = id("ColourID");
        BrandID = id("BrandID");
        ClassID = id("ClassID");
        ItemTypeID = id("ItemTypeID");
        BlockLocationID = id("BlockLocationID");
        MeasureID = id("MeasureID");
        OwnedByEntityID = rsProduce.Field("OwnedByEntityID").ToDouble();
        BlockNumber = rsProduce.Field("BlockNum").ToText();
        summaryID = rsProduce.Field("SummaryXID").ToDouble();
        // A null weight or count loads as 0; the columns above are read without such a default.
        ProduceWeight = static_cast<float>(NullDefault(rsProduce.Field("ProdWeight"), Variant(0)).ToDouble());
        // The count is taken from the produce's PackCount and not from the summary's Qty that the
        // queries select too. SaveProduce writes the same number to both.
        ProduceQuantity = NullDefault(rsProduce.Field("PackCount"), Variant(0)).ToInteger();
        // Reached only when every field above was read. As the return value is false either way,
        // this flag is how clsRawReceival::LoadReceivalProduce tells a good row from a failed one,
        // starting from a new object each time.
        DoesExist = true;
        return false;
    });
}

bool clsRawProduce::SaveProduce() {
    return Trapped("SaveProduce()", false, [&] {
        const std::string quantity = sql::Number(ProduceQuantity);
        const std::string weight = sql::Number(Variant(ProduceWeight));
        // The bin count lives in two places; both change or neither.
        DbTransaction work;
        // The chain stops at the first failure, so the commit is reached only after both updates
        // have run; otherwise the transaction goes out of scope uncommitted and neither count
        // changes.
        return work.IsOpen() &&
               ODBC_RunSQL("UPDATE tblProduce SET ProdWeight = " + weight + ", PackCount = " + quantity +
                           " WHERE ProduceXID = " + SqlID(ProduceID)) &&
               ODBC_RunSQL("UPDATE tblSummary SET Qty = " + quantity + " WHERE SummaryXID = " + SqlID(summaryID)) &&
               work.Commit();
    });
}

bool clsRawProduce::MatchesLineNumber(const clsLineNumber& objLineNumber) const {
    // Block, measure, owner and weight are not compared, so lines from different blocks can match
    // the same line number.
    const bool same[] = {ProduceTypeID == objLineNumber.ProduceTypeID,
                         VarietyID == objLineNumber.VarietyID,
                         GradeID == objLineNumber.GradeID,
                         ColourID == objLineNumber.ColourID,
                         BrandID == objLineNumber.BrandID,
                         ClassID == objLineNumber.ClassID,
                         ItemTypeID == objLineNumber.ItemTypeID};
    for (bool s : same)
        if (!s) return false;
    return true;
}

bool clsRawProduce::SetLineNumberInfo(const clsLineNumber& objLineNumber) {
    // These are the same seven attributes that MatchesLineNumber compares, so a match holds
    // straight after this call. An attribute added to one of the two methods has to be added to
    // the other.
    ProduceTypeID = objLineNumber.ProduceTypeID;
    VarietyID = objLineNumber.VarietyID;
    GradeID = objLineNumber.GradeID;
    ColourID = objLineNumber.ColourID;
    BrandID = objLineNumber.BrandID;
    ClassID = objLineNumber.ClassID;
    ItemTypeID = objLineNumber.ItemTypeID;
    return false;
}

std::string clsRawProduce::GetProduceTypeName() const {
    // A null name becomes empty text, and an error gives the same through the default handed to
    // Trapped, so a caller cannot tell the two apart.
    return Trapped("GetProduceTypeName()", std::string(), [&] {
        return nz(ReturnRecVal("SELECT ProduceTypeRef FROM tblProduceTypes WHERE ProduceTypeID = " +
                               sql::Number(ProduceTypeID)),
                  Variant(""))
            .ToText();
    });
}

std::string clsRawProduce::GetVarietyName() const {
    return Trapped("GetVarietyName()", std::string(), [&] {
        // The lookup needs both ids: the variety is sought under its produce type, so the two
        // fields have to be set together.
        return nz(ReturnRecVal("SELECT VarietyRef FROM tblVarieties WHERE ProduceTypeID = " +
                               sql::Number(ProduceTypeID) + " AND VarietyID = " + sql::Number(VarietyID)),
                  Variant(""))
            .ToText();
    });
}

bool clsRawProduce::LoadProduceBins() {
    return Trapped("LoadProduceBins()", false, [&] {
        ProduceBins.Clear();
        RecordSet rs;
        // The produce's items as an array: the view is then read by their keys, where an IN
        // would let the planner go through every raw bin on file.
        rs.Open(
            "SELECT * FROM v_ReceivalBins WHERE ItemStatusStr = 'RWU' AND ItemXID = ANY (ARRAY(SELECT "
            "tblSummItems.ItemXID FROM tblSummItems INNER JOIN tblSummProduce ON tblSummItems.SummaryXID = "
            "tblSummProduce.SummaryXID WHERE tblSummProduce.ProduceXID = " +
                SqlID(ProduceID) + ")) ORDER BY ItemXID",
            ODBC_Connection());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            clsRawBin bin;
            bin.LoadBinFromRecordset(rs);
            // The key is the letter and the item id, so item 1234 is found under "B1234".
            ProduceBins.Add("B" + SqlID(bin.BinItemID), bin);
        }
        return true;
    });
}

}  // namespace ostrel
