/*
 * Turns container numbers into stored codes, writes and finds the item rows that carry them, and
 * reads or updates the produce linked to an item. Creating and finding share one formatting step,
 * StoredCode, so a bare number leads back to the code its insert wrote. The lookups by code and by
 * id differ in their condition and run through one query. CreateItem and SetProduceFinalised open
 * their own transaction, and their changes stand only once Commit has succeeded. Apart from the
 * fallback in FormatItemRefCode and the taken key in CreateItem, errors pass to the calling class,
 * which is expected to trap them.
 */
#include "domain/packed_container.h"

#include "domain/number_stream.h"
#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"

namespace ostrel {
namespace {

// Joins of a summary to its produce, container item and quantity.
constexpr const char* kProduceOfItem =
    " FROM tblSummProduce "
    " INNER JOIN tblProduce ON tblSummProduce.ProduceXID = tblProduce.ProduceXID "
    " INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID "
    " INNER JOIN tblSummary ON tblSummProduce.SummaryXID = tblSummary.SummaryXID "
    " WHERE tblSummItems.ItemXID = ";

// A value that is missing or null reads as 1: the place-holder location.
int32_t OrPlaceHolder(const Variant& v) { return v.IsNull() || v.IsEmpty() ? 1 : v.ToLong(); }

}  // namespace

// With prefix "P", no suffix and a DigitCount of 6, number 1234 becomes "P001234". A stream that
// is not on file leaves five digits and no affixes, so the same number becomes "01234". Text that
// does not convert to a number throws, which CreateItem relies on to stop early.
std::string PackedContainer::StoredCode(const std::string& number) const {
    int digits = 5;
    std::string prefix;
    std::string suffix;
    RecordSet rs;
    rs.Open("SELECT * FROM tblNumberStreams WHERE NumberStreamID = " + sql::Number(streamID_), ODBC_Connection());
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        // A row whose DigitCount is null gives 0 digits, not 5: the starting value holds only when
        // the stream has no row.
        digits = nz(rs.Field("DigitCount"), Variant(0)).ToLong();
        prefix = nz(rs.Field("PrefixText"), Variant("")).ToText();
        suffix = nz(rs.Field("SuffixText"), Variant("")).ToText();
    }
    // 32 bits: numbers past 32,767 are container numbers like any other.
    return prefix + FormatStreamNumber(Variant(number).ToLong(), digits) + suffix;
}

// Lookups pass in whatever was scanned, which may already be a full code such as "P001234". That
// does not convert to a number, so it comes back unchanged instead of ending the search.
std::string PackedContainer::FormatItemRefCode(const std::string& number) const {
    try {
        return StoredCode(number);
    } catch (...) {
        return number;
    }
}

double PackedContainer::CreateItem(const std::string& number) const {
    // Before an id is drawn: a number that is no container number makes no container.
    const std::string code = StoredCode(number);
    // The one id fills both ItemXID and PhysicalItemXID: a new container is its own physical item.
    const double itemID = DrawFullAutoID("tblItems", "ItemXID");
    const std::string id = SqlID(itemID);
    // The label's number is the container's from now on, and its stream passes over it: a
    // container that its stream numbers later never takes it.
    DbTransaction work;
    if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
    try {
        WriteRecord(
            "INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, barcode, OtherCode, RecursionDepth, "
            "IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, itemWeight) VALUES (" +
            id + ", " + id + ", " + sql::Number(itemTypeID_) + ", ' ', " + sql::Text(code) + ", 2, 0, 0, " +
            sql::Number(streamID_) + ", " + sql::Text(statusStr_) + ", " + sql::Number(GetOwnerEntityID()) + ", 0)");
    } catch (const DbError& e) {
        // Only a taken key becomes the result 0; other database errors go on to the caller.
        // Returning here skips both the mark on the stream and the Commit.
        if (!e.KeyTaken()) throw;
        return 0;  // another terminal's container took the number since it was looked up
    }
    // Marked in the same transaction as the insert, so the stream passes over the number only if
    // the container is kept.
    WriteRecord("SELECT sp_lib_MarkStreamCodeTaken(" + sql::Number(streamID_) + ", " + sql::Text(code) + ")");
    // A failed commit is raised, not returned as 0, because CreatePallet reads 0 as a number
    // already taken.
    if (!work.Commit()) ThrowNotKept(work, "new container " + code);
    return itemID;
}

// The condition goes into the SQL as it stands, so callers must build it with the sql:: helpers.
// When several items match, the lowest ItemXID wins; when none does, itemID and code keep the
// caller's values. The inner join also passes over an item whose type is not on file.
bool PackedContainer::FindItem(const std::string& condition, bool allowBin, double& itemID, std::string& code) const {
    RecordSet rs;
    rs.Open(
        "SELECT tblItems.ItemXID, tblItems.OtherCode, tblItemTypes.ItemTypeRef "
        "FROM tblItems INNER JOIN tblItemTypes ON tblItems.ItemTypeID = tblItemTypes.ItemTypeID "
        "WHERE tblItems.ItemStatusStr IN (" +
            sql::Text(statusStr_) + (allowBin ? ",'PCB'" : "") + ") AND " + condition + " ORDER BY tblItems.ItemXID",
        ODBC_Connection());
    if (rs.RecordCount() == 0) return false;
    rs.MoveFirst();
    itemID = rs.Field("ItemXID").ToDouble();
    code = nz(rs.Field("OtherCode"), Variant("")).ToText();
    return true;
}

// For "1234" the condition may read IN ('1234', 'P001234'). Should two containers match, one by
// each form, FindItem's ordering picks the lower ItemXID.
bool PackedContainer::FindItemByCode(const std::string& ref, bool allowBin, double& itemID, std::string& code) const {
    // The code as scanned, or as CreateItem stores the number: a container is found again by
    // the number it was created with.
    return FindItem("tblItems.OtherCode IN (" + sql::Text(ref) + ", " + sql::Text(FormatItemRefCode(ref)) + ")",
                    allowBin, itemID, code);
}

// Nothing is formatted here, so the bare number "1234" does not find a container stored as
// "P001234".
bool PackedContainer::FindItemByStoredCode(const std::string& code, bool allowBin, double& itemID,
                                           std::string& found) const {
    return FindItem("tblItems.OtherCode = " + sql::Text(code), allowBin, itemID, found);
}

// FindItem still applies the status filter: the id of an item with another status is not found.
bool PackedContainer::FindItemByID(const std::string& itemXID, bool allowBin, double& itemID, std::string& code) const {
    return FindItem("tblItems.ItemXID = " + sql::Number(Variant(itemXID)), allowBin, itemID, code);
}

// SummaryXID and Qty are selected beside the produce columns because LoadProduceFromRecordset
// reads them too. The orderBy text is appended directly after the item id, so it must begin with a
// space.
void PackedContainer::ReadProduce(double itemID, const std::string& orderBy, PackedProduceList& list,
                                  const std::function<void(const clsPackedProduce&)>& each) const {
    RecordSet rs;
    rs.Open("SELECT tblSummProduce.SummaryXID, tblSummary.Qty, tblProduce.* " + std::string(kProduceOfItem) +
                SqlID(itemID) + orderBy,
            ODBC_Connection());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // A new object for every row, so nothing read or cached for one produce carries over to
        // the next.
        clsPackedProduce produce(generation_);
        produce.LoadProduceFromRecordset(rs);
        // Stock control keys by produce: the same produce under two summaries stops the load.
        std::string key =
            StockControl() ? "P" + Variant(produce.ProduceID).ToText() : Variant(produce.summaryID).ToText() + "P";
        each(list.Add(std::move(key), produce));
    }
}

bool PackedContainer::SetProduceFinalised(double itemID, bool finalised) const {
    RecordSet rs;
    rs.Open("SELECT tblProduce.ProduceXID " + std::string(kProduceOfItem) + SqlID(itemID), ODBC_Connection());
    // A container is finalised as a whole or not at all.
    DbTransaction work;
    if (!work.IsOpen()) return false;
    // One object can serve all the rows, since both calls take the id to change as an argument.
    clsPackedProduce produce(generation_);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const double produceID = rs.Field("ProduceXID").ToDouble();
        // Both calls trap their own errors and answer false. Leaving before Commit is what keeps
        // the rows already updated in this loop from staying changed.
        if (!(finalised ? produce.FinaliseProduce(produceID) : produce.UnfinaliseProduce(produceID))) return false;
    }
    return work.Commit();
}

// The batch is not part of the match, so one line packed from two batches with 40 and 25 gives 65.
// An item whose status is not this class's own gives 0.
double PackedContainer::LineQuantity(double itemID, const clsLineNumber& line) const {
    RecordSet rs;
    rs.Open(
        "SELECT     SUM(tblSummary.Qty) AS LineQty "
        " FROM tblSummProduce "
        " INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID "
        " INNER JOIN tblProduce ON tblSummProduce.ProduceXID = tblProduce.ProduceXID "
        " INNER JOIN tblItems ON tblSummItems.ItemXID = tblItems.ItemXID "
        " INNER JOIN tblSummary ON tblSummItems.SummaryXID = tblSummary.SummaryXID "
        "WHERE     (tblItems.ItemStatusStr = " +
            sql::Text(statusStr_) + ") AND tblItems.ItemXID = " + SqlID(itemID) + " AND tblProduce.ProduceTypeID = " +
            sql::Number(line.ProduceTypeID) + " AND tblProduce.VarietyID = " + sql::Number(line.VarietyID) +
            " AND tblProduce.GradeID = " + sql::Number(line.GradeID) + " AND tblProduce.BrandID = " +
            sql::Number(line.BrandID) + " AND tblProduce.ClassID = " + sql::Number(line.ClassID) +
            " AND tblProduce.ItemTypeID = " + sql::Number(line.ItemTypeID) +
            " AND tblProduce.ColourID = " + sql::Number(line.ColourID),
        ODBC_Connection());
    if (rs.RecordCount() == 0) return 0;
    rs.MoveFirst();
    // SUM over no rows still returns one row, holding null; this turns it into 0.
    return nz(rs.Field("LineQty"), Variant(0)).ToDouble();
}

int32_t PackedContainer::ItemLocationID(double itemID) const {
    return OrPlaceHolder(
        ReturnRec("SELECT LocationID  FROM tblSummLocation, tblSummItems  WHERE tblSummLocation.SummaryXID = "
                  "tblSummItems.SummaryXID  AND ItemXID=" +
                  SqlID(itemID)));
}

// An item without a location asks for the address of location 1, and a location without an address
// gives 1 again.
int32_t PackedContainer::ItemSiteID(double itemID) const {
    return OrPlaceHolder(ReturnRec("SELECT LocationAddressID  FROM tblLocations  WHERE LocationID=" +
                                   sql::Number(ItemLocationID(itemID))));
}

}  // namespace ostrel
