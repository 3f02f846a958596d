/*
 * Creates, loads and saves raw receivals and ties them to batches. CreateReceival writes the
 * receival, its split, its price group and the use of its number in one transaction, and looks for
 * the row when the outcome of the commit is not known. LoadReceival fills the fields and then the
 * produce lines; SaveReceival first rebuilds three list columns that repeat what the linked tables
 * hold. Batches are reached through the produce's summaries or, while there are none, through
 * place-holder links. The linking and list methods go by ReceivalID, so the receival must have
 * been created or loaded first.
 */
#include "domain/raw_receival.h"

#include "domain/batch.h"

#include <cmath>

#include "domain/grower.h"
#include "domain/number_stream.h"
#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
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
namespace {

// The comma between entries matters beyond display: CheckAndCleanPlaceHolderBatches puts such a
// list inside an IN, and RelatedFirstBatchXID splits one at its first comma.
std::string List(const std::string& sql) { return SQLRecsToDelimStr(sql, "", ", ", false); }

// The whole part of the serial is the day and the fraction the time, so 45000.75 becomes 45000.
DateValue Today() { return DateValue::FromSerial(std::floor(DateValue::Now().serial)); }

}  // namespace

// Starting values for a new receival, taken from the owner's settings. LoadReceival replaces the
// stream, the transaction type and the receiving entity with those of the row; the generation
// stays as given here.
clsRawReceival::clsRawReceival(RecordGeneration generation)
    : ReceivalNumStreamID(QORSysDefault("DefRecvLotNS").ToLong()),
      TransactionTypeCode(nz(QORDefault("DefReceivalTransTypeStrRaw"), Variant("")).ToText()),
      ToEntityID(GetOwnerEntityID()),
      generation_(generation) {}

// After a write whose outcome was not known: whether the receival is on file, loaded when it
// is. Throws when that cannot be read, and the outcome stays not known.
bool clsRawReceival::FoundOnFile() {
    // The lookup can end three ways: the row is there, it is not there, or the question itself
    // could not be answered. Only the last one throws.
    const WorkOutcome onFile =
        OutcomeOnFile(ReturnRec("SELECT ReceivalXID FROM tblReceivals WHERE ReceivalXID = " + SqlID(ReceivalID)));
    if (onFile == WorkOutcome::NotKnown)
        throw AppError(kErrConnection, "Whether the new receival was kept is not known");
    // Cleared as soon as there is an answer, whichever it is. The throw above leaves it set, so
    // the next CreateReceival asks again before it writes anything.
    OutcomeNotKnown = false;
    return onFile == WorkOutcome::Kept && LoadReceival(ReceivalID) && DoesExist;
}

bool clsRawReceival::CreateReceival() {
    return Trapped("CreateReceival()", false, [&] {
        // After a commit of unknown outcome, ReceivalID names the row that may have been written.
        // Finding it makes this call a success without a second receival; when the row turns out
        // not to be there, creation starts over with a new id.
        if (OutcomeNotKnown && FoundOnFile()) return true;
        const double receivalID = DrawFullAutoID("tblReceivals", "ReceivalXID");
        // Declared before the transaction, so that a number not kept is given back only
        // once the rows written with it are taken back.
        clNextStreamID stream;
        stream.SetInitialVals(ReceivalNumStreamID, Variant(ReceivalNumber), false, false);
        const std::string number = stream.UpdateRefAuto(ReceivalNumStreamID, Variant(ReceivalNumber));
        // Checked before the transaction begins, so a stream that yields no number stops the work
        // with no receival row written.
        if (number.empty())
            throw AppError(kErrInternal, "No receival number from number stream " + sql::Number(ReceivalNumStreamID));
        // Read once and used for ETADate, for ReceivalDateTime in the row and for the field set
        // after the commit, so the three agree even when midnight passes in between.
        const DateValue today = Today();
        const double priceGroupID = DrawFullAutoID("tblReceivalPriceGroup", "ReceivalPriceGroupXID");
        const std::string id = SqlID(receivalID);
        const std::string date = sql::Date(today);
        // For stock control the insert leaves out CreditToReceivalXID. The flag governs both the
        // column name and its value 1, which must come and go together or every later value would
        // land in the wrong column.
        const bool creditTo = generation_ != RecordGeneration::StockControl;

        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        // Columns and values pair up by position alone, so a column put in or taken out needs its
        // value at the same place. The three list columns take whatever the fields hold at this
        // moment; SaveReceival later rebuilds them from the tables.
        WriteRecord(
            "INSERT INTO tblReceivals (OwnerEntityID, IsHidden, ReceivalXID, ReceivalNum, ReceivalNumStreamID, "
            "ReceivalTypeStr, ReceivalTransTypeStr, FromEntityID, FromBillingLocationID, FromPickupLocationID, "
            "ToEntityID, ToBillingLocationID, ToStoreLocationID, ToStoreOnSiteLocationID, ToDeliveryLocationID, "
            "CarrierEntityID, CarrierBillingLocationID, UnloaderEntityID, UnloaderBillingLocationID, "
            "UnloadWhoPaysStr, ETADate, ReceivalDateTime, SaleStatusStr, _DocketBatchList, NoPaperwork, "
            "FreightWhoPaysStr, QualityComments, " +
            std::string(creditTo ? "CreditToReceivalXID, " : "") +
            "SupplierDelDocketNum, SupplierConNoteNum, SupplierConsNum, CarrierRefNum, RecType, PayMethodStr, "
            "TransportStatusStr, ReceivalInvStr, "
            "ReceivalPayStr, ReceivalReleaseStr, ReceivalPriceStr, ContainedProduceList, ContainedProduceNumList, "
            "WeightEntryOutstanding, DivisionID, RejectTypeStr, ReceivalPackStatusStr, RcvCostStorageID) VALUES (" +
            sql::Number(GetOwnerEntityID()) + ", 0, " + id + ", " + sql::Text(number) + ", " +
            sql::Number(ReceivalNumStreamID) + ", " + sql::Text(ReceivalTypeCode) + ", " +
            sql::Text(TransactionTypeCode) + ", " + sql::Number(FromEntityID) + ", " +
            sql::Number(FromBillingLocationID) + ", " + sql::Number(FromPickupLocationID) + ", " +
            sql::Number(ToEntityID) + ", " + sql::Number(ToBillingLocationID) + ", " + sql::Number(ToStoreLocationID) +
            ", " + sql::Number(ToStoreOnSiteLocationID) + ", " + sql::Number(ToDeliveryLocationID) + ", " +
            sql::Number(CarrierEntityID) + ", " + sql::Number(CarrierBillingLocationID) + ", " +
            sql::Number(UnloaderEntityID) + ", " + sql::Number(UnloaderBillingLocationID) + ", 'S', " + date + ", " +
            date + ", 'U', " + sql::Text(DocketBatchList) + ", 0, 'O', '0', " + (creditTo ? "1, " : "") +
            "'', '', '', '', 0, 'ACC', 'R', 'N', 'N', " + "'N', 'U', " + sql::Text(ContainedProduceList) + ", " +
            sql::Text(ContainedProduceNumList) + ", 0, 0, 'X', 'P', " + sql::Number(CostStorageID) + ")");
        // The receival's one split carries the receival's own number.
        WriteRecord("INSERT INTO tblReceivalSplit (ReceivalXID, ReceivalSplitXID, ReceivalSplitRef) " +
                    std::string(" VALUES (") + id + ", " + id + ", '1') ");
        // The id near the end is that of the split, which equals the receival's own: receival 500
        // has split 500, and its price group names 500 as ReceivalSplitXID while having a key of
        // its own.
        WriteRecord(
            "INSERT INTO tblReceivalPriceGroup (ReceivalPriceGroupXID, ReceivalPriceRef, PricingStatusStr, PriceDate, "
            " BillAgencyEntityID, BillAgencyBillingLocationID, PartPriceStr, CreditMult, ReceivalSplitXID, RecType) "
            " VALUES (" +
            SqlID(priceGroupID) + ", '1', 'U', null,  1, 1, 'F', 1, " + id + ", 0) ");
        // The number is kept with the rows: committed inside the same transaction.
        if (!stream.commitNextStreamID())
            throw AppError(kErrInternal, "The receival number " + number + " could not be kept");
        // A commit can fail in two ways. When the rows are known not to be kept, the throw below
        // reports it. When the outcome is unknown, the row itself has to be looked for before
        // anything is decided.
        if (!work.Commit()) {
            if (work.Outcome() == WorkOutcome::NotKnown) {
                // Both are set before the lookup, because FoundOnFile searches by ReceivalID and,
                // if it throws, the next call needs the id and the flag to go on from here.
                ReceivalID = receivalID;
                OutcomeNotKnown = true;
                if (FoundOnFile()) return true;
            }
            throw AppError(kErrTransactionLost, "The new receival could not be kept");
        }
        // The object takes on the new receival only after a certain commit. On the way through
        // FoundOnFile, LoadReceival has filled these fields from the row instead.
        ReceivalID = receivalID;
        ReceivalNumber = number;
        ReceivalDateTime = today;
        DoesExist = true;
        return true;
    });
}

bool clsRawReceival::LoadReceival(double loadReceivalID) {
    return Trapped("LoadReceival()", false, [&] {
        ReceivalProduce.Clear();
        {
            // The block closes this record set before LoadReceivalProduce opens its own.
            RecordSet rs;
            rs.Open("SELECT * FROM tblReceivals WHERE ReceivalXID = " + SqlID(loadReceivalID), ODBC_Connection());
            if (rs.RecordCount() > 0) {
                rs.MoveFirst();
                auto id = [&](const char* column) { return rs.Field(column).ToLong(); };
                DoesExist = true;
                ReceivalID = loadReceivalID;
                ReceivalNumber = rs.Field("ReceivalNum").ToText();
                ReceivalNumStreamID = id("ReceivalNumStreamID");
                ReceivalTypeCode = rs.Field("ReceivalTypeStr").ToText();
                TransactionTypeCode = rs.Field("ReceivalTransTypeStr").ToText();
                FromEntityID = id("FromEntityID");
                FromBillingLocationID = id("FromBillingLocationID");
                FromPickupLocationID = id("FromPickupLocationID");
                ToEntityID = id("ToEntityID");
                ToBillingLocationID = id("ToBillingLocationID");
                ToStoreLocationID = id("ToStoreLocationID");
                ToStoreOnSiteLocationID = id("ToStoreOnSiteLocationID");
                ToDeliveryLocationID = id("ToDeliveryLocationID");
                CarrierEntityID = id("CarrierEntityID");
                CarrierBillingLocationID = id("CarrierBillingLocationID");
                UnloaderEntityID = id("UnloaderEntityID");
                UnloaderBillingLocationID = id("UnloaderBillingLocationID");
                DocketBatchList = rs.Field("_DocketBatchList").ToText();
                ContainedProduceList = rs.Field("ContainedProduceList").ToText();
                ContainedProduceNumList = rs.Field("ContainedProduceNumList").ToText();
                CostStorageID = id("RcvCostStorageID");
                ReceivalDateTime = rs.Field("ReceivalDateTime").ToDate();
            }
        }
        // A receival is no base to work on with only part of its produce.
        return LoadReceivalProduce();
    });
}

bool clsRawReceival::LoadReceivalProduce() {
    return Trapped("LoadReceivalProduce()", false, [&] {
        ReceivalProduce.Clear();
        RecordSet rs;
        // The way leads from the receival's summary links to the summaries and on to their
        // produce, lowest summary id first. LoadProduceFromRecordset reads SummaryXID besides the
        // produce columns, so the select has to go on naming it. The bins are not read here:
        // ProduceBins of each line stays empty until LoadProduceBins is called on it.
        rs.Open(
            "SELECT tblSummProduce.SummaryXID, tblSummary.Qty, tblProduce.* " + std::string(" FROM tblSummProduce ") +
                " INNER JOIN tblProduce ON tblSummProduce.ProduceXID = tblProduce.ProduceXID " +
                " INNER JOIN tblSummReceivals ON tblSummProduce.SummaryXID = tblSummReceivals.SummaryXID " +
                " INNER JOIN tblSummary ON tblSummProduce.SummaryXID = tblSummary.SummaryXID " +
                " WHERE tblSummReceivals.ReceivalXID = " + SqlID(ReceivalID) + " ORDER BY tblSummProduce.SummaryXID",
            ODBC_Connection());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // A new object for each row, so that DoesExist starts as false and speaks for this row
            // alone.
            clsRawProduce produce;
            produce.LoadProduceFromRecordset(rs);
            // Found only once every field was read (the failure is reported): the receival's
            // produce is then none, never a part of it.
            if (!produce.DoesExist) {
                ReceivalProduce.Clear();
                return false;
            }
            // The key goes by summary, not by produce, so a produce with two summaries in the
            // receival gives two entries. The id is a plain number that moving leaves readable, so
            // the order in which the two arguments are built does not matter.
            ReceivalProduce.Add("P" + SqlID(produce.summaryID), std::move(produce));
        }
        return true;
    });
}

bool clsRawReceival::SaveReceival() {
    // Lists that could not be read would be written as empty.
    const DbFailureWatch watch;
    UpdateDenormalisedColumnValues();
    return Trapped("SaveReceival()", false, [&] {
        // The lists are rebuilt by a method that traps its own errors and returns nothing, so the
        // watch begun before it is what tells of a failed read. Asking here, inside Trapped, makes
        // the stop come out as a false result with the update not yet run.
        watch.StopOnFailure();
        // Number, stream, type codes and date are not among the columns, so a change to those
        // fields in the object does not reach the row.
        WriteRecord("UPDATE tblReceivals SET FromEntityID = " + sql::Number(FromEntityID) +
                    ", FromBillingLocationID = " + sql::Number(FromBillingLocationID) + ", FromPickupLocationID = " +
                    sql::Number(FromPickupLocationID) + ", ToEntityID = " + sql::Number(ToEntityID) +
                    ", ToBillingLocationID = " + sql::Number(ToBillingLocationID) +
                    ", ToStoreLocationID = " + sql::Number(ToStoreLocationID) +
                    ", ToStoreOnSiteLocationID = " + sql::Number(ToStoreOnSiteLocationID) +
                    ", ToDeliveryLocationID = " + sql::Number(ToDeliveryLocationID) +
                    ", CarrierEntityID = " + sql::Number(CarrierEntityID) + ", CarrierBillingLocationID = " +
                    sql::Number(CarrierBillingLocationID) + ", UnloaderEntityID = " + sql::Number(UnloaderEntityID) +
                    ", UnloaderBillingLocationID = " + sql::Number(UnloaderBillingLocationID) +
                    ", _DocketBatchList = " + sql::Text(DocketBatchList) +
                    ", ContainedProduceList = " + sql::Text(ContainedProduceList) + ", ContainedProduceNumList = " +
                    sql::Text(ContainedProduceNumList) + ", RcvCostStorageID = " + sql::Number(CostStorageID) +
                    " WHERE tblReceivals.ReceivalXID = " + SqlID(ReceivalID));
        return true;
    });
}

// Works from the tables and not from ReceivalProduce, so new produce and links must be written
// before it runs. Texts put in by SetBatchInfo or SetProduceInfo are replaced.
void clsRawReceival::UpdateDenormalisedColumnValues() {
    Trapped("UpdateDenormalisedColumnValues()", [&] {
        const std::string id = SqlID(ReceivalID);
        // The original server sorts nulls first; so do these lists. The receival's produce is
        // named as an array too, so that the produce view is read by key, not whole.
        const std::string produceOfReceival =
            " FROM v_ReceivalProduce_SummOnly vSP " +
            std::string(" INNER JOIN v_Produce_VitalData vPVD ON vSP.ProduceXID = vPVD.ProduceXID ") +
            " WHERE vSP.ReceivalXID=" + id +
            " AND vPVD.ProduceXID = ANY (ARRAY(SELECT ProduceXID FROM v_ReceivalProduce_SummOnly WHERE ReceivalXID=" +
            id + ")) GROUP BY ProduceAndVarietyRef, ProduceSortLevel, VarietySortLevel " +
            " ORDER BY ProduceSortLevel NULLS FIRST, VarietySortLevel NULLS FIRST";
        // Both produce lists share one FROM, grouping and order, so their entries correspond one
        // to one.
        ContainedProduceList = List("SELECT ProduceAndVarietyRef " + produceOfReceival);
        // The quantities of a group are summed: two lines of 10 and 14 bins with the same name and
        // sort levels become one entry ending in "(24)". The cast to bigint keeps decimals out of
        // the text.
        ContainedProduceNumList = List(
            "SELECT ProduceAndVarietyRef || ' (' || cast(cast(isnull(sum(vSP.qty),0) as bigint) as varchar(20)) || "
            "')' " +
            produceOfReceival);
        // Bins with a null BatchRef appear as "Unassigned", for example "Unassigned (6)". They
        // come first because the order goes by the column itself and not by the text shown.
        DocketBatchList = List(
            "SELECT isnull(BatchRef,'Unassigned') || ' (' || cast(cast(isnull(Qty,0) as bigint) as varchar(20)) || "
            "')' " +
            std::string(" FROM v_Receival_BatchBinQtys ") + " WHERE ReceivalXID=" + id +
            " ORDER BY BatchRef NULLS FIRST");
    });
}

bool clsRawReceival::SetDefaultGrowerInfo(const clsGrower& objGrower) {
    // Changes the object only; the row gets these values with CreateReceival or SaveReceival.
    FromEntityID = objGrower.GrowerEntityID;
    FromBillingLocationID = objGrower.DefaultBillingLocationID;
    FromPickupLocationID = objGrower.DefaultPickupLocationID;
    return false;
}

bool clsRawReceival::SetDefaultPackerInfo() {
    // Has to come first, as both lookups below filter on ToEntityID. ToStoreLocationID is not set
    // here, though clsRawProduce::CreateProduce writes it as the location of new produce, so the
    // caller must supply it.
    ToEntityID = GetOwnerEntityID();
    ToBillingLocationID =
        ReturnRecVal("SELECT LocationID FROM tblLocations WHERE EntityID = " + sql::Number(ToEntityID) +
                     " AND LocationTypeID = 103")
            .ToLong();
    ToDeliveryLocationID =
        ReturnRecVal("SELECT LocationID FROM tblLocations WHERE EntityID = " + sql::Number(ToEntityID) +
                     " AND LocationTypeID = 105")
            .ToLong();
    return false;
}

bool clsRawReceival::SetBatchInfo(const clsBatch& objBatch) {
    SetBatchText(objBatch.BatchRef);
    return false;
}

void clsRawReceival::SetBatchText(const std::string& batchRef) {
    // Only the first line's count is used, and 0 when there are no lines: reference "B17" with 24
    // bins gives "B17 (24)". The text stands until UpdateDenormalisedColumnValues builds the full
    // list.
    const int16_t bins = ReceivalProduce.empty() ? 0 : ReceivalProduce.First().ProduceQuantity;
    DocketBatchList = batchRef + " (" + sql::Number(bins) + ")";
}

bool clsRawReceival::SetProduceInfo() {
    // Without a produce line both lists keep their text. The result is false on either path, so it
    // does not tell the caller which was taken.
    if (ReceivalProduce.empty()) return false;
    const clsRawProduce& first = ReceivalProduce.First();
    // Type "Apple" and variety "Gala" with 24 bins give "Apple Gala" here and "Apple Gala (24)" in
    // the second list. Further lines are left out until the lists are rebuilt from the tables.
    ContainedProduceList = first.GetProduceTypeName() + " " + first.GetVarietyName();
    ContainedProduceNumList = ContainedProduceList + " (" + sql::Number(first.ProduceQuantity) + ")";
    return false;
}

std::string clsRawReceival::SummaryBatchXIDList() {
    // Several summaries of a receival can sit in the same batch, hence DISTINCT: three lines in
    // batches 7, 7 and 9 give "7, 9".
    return List("SELECT DISTINCT BatchXID " + std::string(" FROM tblSummBatch, tblSummReceivals ") +
                " WHERE tblSummBatch.SummaryXID = tblSummReceivals.SummaryXID " +
                " AND ReceivalXID=" + SqlID(ReceivalID) + " ORDER BY BatchXID");
}

std::string clsRawReceival::RelatedBatchXIDList() {
    std::string list = SummaryBatchXIDList();
    // Place-holder links count only while no summary links the receival to a batch.
    if (list.empty())
        list = List("SELECT BatchXID " + std::string(" FROM tblBatchesReceivals ") + " WHERE IsPlaceHolder<>0 " +
                    " AND ReceivalXID=" + SqlID(ReceivalID) + " ORDER BY BatchXID");
    return list;
}

std::string clsRawReceival::RelatedFirstBatchXID() {
    // Both sources of the list are ordered by BatchXID, so the first entry is the lowest id: "7,
    // 9" gives "7".
    return ReturnNthStr(Variant(RelatedBatchXIDList()), 1, ",", true).ToText();
}

void clsRawReceival::CheckAndCleanPlaceHolderBatches() {
    const std::string list = SummaryBatchXIDList();
    // With no batch to name, the statement below would end in an empty IN (), which is not valid
    // SQL.
    if (list.empty()) return;
    // Only place-holders to batches that a summary now reaches are dropped. With summaries in
    // batch 7 and place-holders to 7 and 9, the link to 9 stays.
    ODBC_RunSQL("DELETE FROM tblBatchesReceivals " + std::string(" WHERE ReceivalXID=") + SqlID(ReceivalID) +
                " AND IsPlaceHolder<>0 " + " AND BatchXID IN (" + list + ")");
}

bool clsRawReceival::HasRawProduct() {
    // Goes by the link rows on file, so it does not depend on whether ReceivalProduce has been
    // loaded.
    return !mt(ReturnRec("SELECT ReceivalXID " + std::string(" FROM tblSummReceivals ") +
                         " WHERE ReceivalXID=" + SqlID(ReceivalID)));
}

void clsRawReceival::FlagUpdateDenormalisedData() {
    // Writes the same 1 that CreateReceival puts in this column outside stock control. The lists
    // themselves are not rebuilt here.
    ODBC_RunSQL("UPDATE tblReceivals SET CreditToReceivalXID=1 " + std::string(" WHERE ReceivalXID=") +
                SqlID(ReceivalID));
}

void clsRawReceival::CreateLinkToBatch(const clsBatch& objBatch) { LinkToBatch(objBatch.BatchID); }

void clsRawReceival::LinkToBatch(const std::string& batchID) {
    const std::string batch = sql::Number(Variant(batchID));
    const std::string id = SqlID(ReceivalID);
    // Once the receival has summaries, the batch is linked to them, and each summary that no batch
    // holds yet is added. With summaries 11 and 12, where 11 is already in batch 7, linking to
    // batch 9 adds only 12. This is the rule of clsRawProduce::LinkSummaryToBatch, applied to the
    // whole receival.
    if (HasRawProduct()) {
        ODBC_RunSQL(
            "INSERT INTO tblSummBatch (BatchXID, SummaryXID) " + std::string(" SELECT ") + batch +
            ", SummaryXID FROM tblSummReceivals " + " WHERE ReceivalXID=" + id +
            " AND NOT EXISTS (SELECT 1 FROM tblSummBatch tSB WHERE tSB.SummaryXID = tblSummReceivals.SummaryXID)");
        // Must follow the insert, because it reads the batches to clean from the summary links
        // just written.
        CheckAndCleanPlaceHolderBatches();
    } else {
        // One place-holder link, written once.
        ODBC_RunSQL("INSERT INTO tblBatchesReceivals (ReceivalXID, BatchXID, IsPlaceHolder) " +
                    std::string(" SELECT ") + id + ", " + batch + ", 1" +
                    " WHERE NOT EXISTS (SELECT * FROM tblBatchesReceivals " + " WHERE ReceivalXID=" + id +
                    " AND BatchXID=" + batch + ")");
    }
}

}  // namespace ostrel
