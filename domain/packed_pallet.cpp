/*
 * Keeps a pallet object in step with its item row and the produce packed on it. A create or load
 * sets PalletID, and the counts, finalising and location calls all work on that id, so one of the
 * two must come first. Both loads end in LoadFound, which fills in the identity and then reads the
 * produce into the list and the carton count. Database work mostly runs inside Trap, which reports
 * an error and gives the fallback value named in the call.
 */
#include "domain/packed_pallet.h"

#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

// A default that is not set reads as 0. CreateItem writes both values into the item row, and the
// stream also decides how PalletNumber is formatted.
clsPackedPallet::clsPackedPallet(RecordGeneration generation)
    : PackedContainer("PCP", "clsPackedPallet", generation), LineNumberDetails(generation) {
    itemTypeID_ = nz(QORPkDefault("DefPackoutItemTypeID"), Variant(0)).ToLong();
    streamID_ = nz(QORSysDefault("DefContainerNS"), Variant(0)).ToLong();
}

bool clsPackedPallet::CreatePallet(const clsLineNumber& /*objLineNumber*/) {
    // Cleared before the trapped part, so a create that fails with an error does not show the
    // refusal of an earlier one.
    NumberTaken = false;
    return Trap()("CreatePallet", "Create Pallet", false, [&] {
        const double itemID = CreateItem(PalletNumber);
        NumberTaken = itemID == 0;
        if (NumberTaken) return false;
        // Reached only after CreateItem has committed; a refused or failed create leaves PalletID
        // and DoesExist as they were.
        PalletID = itemID;
        DoesExist = true;
        return true;
    });
}

// The result is false whether or not the pallet was found; callers read DoesExist.
bool clsPackedPallet::LoadFound(bool found, double itemID, const std::string& code) {
    if (found) {
        // Must be set first: the status query and LoadPackedProduce both select by PalletID.
        PalletID = itemID;
        PalletNumber = code;
        // The last letter of the produce type is the status: "PMF" gives "F" and "PMU" gives "U".
        PalletStatusStr =
            nz(ReturnRecVal("SELECT right(ProductTypeStr,1) FROM v_Item_ProduceLink WHERE ItemXID=" + SqlID(PalletID)),
               Variant(""))
                .ToText();
        DoesExist = true;
    } else {
        // With id 0 the load below still runs, which clears the lines and count of a pallet loaded
        // earlier.
        PalletID = 0;
        PalletNumber.clear();
    }
    // After a trapped error the list may hold just the rows read before it, which is why the
    // outcome is kept.
    ProduceLoaded = LoadPackedProduce();
    return false;
}

bool clsPackedPallet::LoadPallet(const std::string& ref, bool AllowBin) {
    return Trap()("LoadPallet", "Load Pallet", false, [&] {
        // Reset before the search, so a lookup that fails with an error does not leave the
        // previous pallet marked as existing.
        DoesExist = false;
        PalletID = 0;
        double itemID = 0;
        std::string code;
        const bool found = StockControl() ? FindItemByStoredCode(ref, AllowBin, itemID, code)
                                          : FindItemByCode(ref, AllowBin, itemID, code);
        return LoadFound(found, itemID, code);
    });
}

// PalletNumber is taken from the item's stored code, so this load fills the same fields as the
// load by number.
bool clsPackedPallet::LoadPalletByID(const std::string& ItemXID, bool AllowBin) {
    return Trap()("LoadPallet", "Load Pallet", false, [&] {
        DoesExist = false;
        PalletID = 0;
        double itemID = 0;
        std::string code;
        const bool found = FindItemByID(ItemXID, AllowBin, itemID, code);
        return LoadFound(found, itemID, code);
    });
}

bool clsPackedPallet::SavePallet() {
    return Trap()("SavePallet", "SavePallet", false, [] { return true; });
}

bool clsPackedPallet::LoadPackedProduce() {
    return Trap()("LoadPackedProduce", "LoadPackedProduce", false, [&] {
        PackedProduce.Clear();
        PackedCartonsCount = 0;
        // Stock control reads the produce as the summaries come, not by batch.
        const char* order =
            StockControl() ? " ORDER BY tblSummProduce.SummaryXID" : " ORDER BY BatchRef, tblSummProduce.SummaryXID";
        ReadProduce(PalletID, order, PackedProduce, [&](const clsPackedProduce& produce) {
            // Rows of 40 and 25 give 65. For stock control ProduceQuantity comes from PackCount,
            // so this count follows the produce rows and not the summaries.
            PackedCartonsCount = Variant(static_cast<double>(PackedCartonsCount) + produce.ProduceQuantity).ToLong();
            // Every row overwrites the flag, so the last one in load order decides.
            // SetProduceFinalised changes an item's rows together.
            IsFinalised = produce.IsFinalised;
        });
        return true;
    });
}

// Limits of 40 and 60, with no null among them, give 40, the lowest. A result of 0 can come from a
// trapped error, while -1 means that no relationship was found.
int32_t clsPackedPallet::GetMaximumPalletCartonCount() {
    return Trap()("GetMaximumPalletCartonCount", "GetMaximumPalletCartonCount", int32_t(0), [&]() -> int32_t {
        RecordSet rs;
        rs.Open(
            "SELECT DISTINCT tblContainerRelationships.MaxNumContained FROM ((tblItems INNER JOIN tblSummItems ON "
            "tblItems.ItemXID = tblSummItems.ItemXID) INNER JOIN (tblProduce INNER JOIN tblSummProduce ON "
            "tblProduce.ProduceXID = tblSummProduce.ProduceXID) ON tblSummItems.SummaryXID = "
            "tblSummProduce.SummaryXID) INNER JOIN tblContainerRelationships ON tblProduce.ItemTypeID = "
            "tblContainerRelationships.ContainsItemTypeID WHERE tblItems.ItemXID = " +
                SqlID(PalletID) + " ORDER BY tblContainerRelationships.MaxNumContained NULLS FIRST",
            ODBC_Connection());
        if (rs.RecordCount() == 0) return -1;
        rs.MoveFirst();
        return rs.Field("MaxNumContained").ToLong();
    });
}

int32_t clsPackedPallet::GetLineProduceCount(const clsLineNumber& objLineNumber) {
    return Trap()("GetLineProduceCount", "GetLineProduceCount", int32_t(0),
                  [&] { return Variant(LineQuantity(PalletID, objLineNumber)).ToLong(); });
}

// Adds up the summaries in the database and leaves the PackedProduce list alone. A trapped error
// leaves the former count in place.
void clsPackedPallet::LoadPackedProduceCount() {
    Trap()("LoadPackedProduceCount", "LoadPackedProduceCount", [&] {
        RecordSet rs;
        rs.Open(
            "SELECT SUM(tblSummary.Qty) AS ProduceCount FROM ((tblSummProduce INNER JOIN tblProduce ON "
            "tblSummProduce.ProduceXID = tblProduce.ProduceXID) INNER JOIN tblSummItems ON tblSummProduce.SummaryXID "
            "= tblSummItems.SummaryXID) INNER JOIN tblSummary ON tblSummProduce.SummaryXID = tblSummary.SummaryXID "
            "WHERE tblSummItems.ItemXID = " +
                SqlID(PalletID),
            ODBC_Connection());
        if (rs.RecordCount() == 0) return;
        rs.MoveFirst();
        PackedCartonsCount = nz(rs.Field("ProduceCount"), Variant(0)).ToLong();
    });
}

bool clsPackedPallet::FinalisePallet() {
    return Trap()("FinalisePallet", "FinalisePallet", false, [&] {
        if (!SetProduceFinalised(PalletID, true)) return false;
        // Set only after the rows are committed. The entries in PackedProduce keep their own flags
        // until the next load, because other objects did the update.
        IsFinalised = true;
        return true;
    });
}

bool clsPackedPallet::UnfinalisePallet() {
    return Trap()("UnfinalisePallet", "UnfinalisePallet", false, [&] {
        if (!SetProduceFinalised(PalletID, false)) return false;
        IsFinalised = false;
        return true;
    });
}

// Not run inside Trap, so an error raised below reaches the caller; the same goes for GetSiteID.
int32_t clsPackedPallet::GetLocationID() { return ItemLocationID(PalletID); }

int32_t clsPackedPallet::GetSiteID() { return ItemSiteID(PalletID); }

}  // namespace ostrel
