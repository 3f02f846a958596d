// The questions asked between loading the scanned cartons and writing the pallet: cartons
// already on this pallet, and a pallet that would be more or less than full.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/write_path.h"

namespace ostrel::packer {

namespace {

std::string Session() { return sql::Number(GetSessionXID()); }

// The question's answer; Enter alone confirms.
bool Confirmed() {
    const bool confirmed = rfterm::TerminalIO().PromptInput("", 1, 20, 9, "", 0, 17) == "\r";
    ClearMessageArea();
    return confirmed;
}

}  // namespace

bool CheckCartonsOnPallet(const std::string& palletXID) {
    return Trapped("CheckCartonsOnPallet", false, [&] {
        const Variant count = ReturnRec("SELECT count(ItemXID)  FROM tblTempJAZPack  WHERE isnull(ParentItemXID,0) = " +
                                        sql::Number(Variant(palletXID)) + " AND tblTempJAZPack.SessionID=" + Session());
        // A count that could not be read stops the commit.
        if (mt(count)) throw AppError(kErrInvalidUseOfNull, "Invalid use of Null");
        const int64_t n = count.ToLong();
        if (n == 0) return true;
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 7, std::to_string(n) + " cartons already", 9);
        terminal.PrintAt(0, 8, "on pallet", 9);
        terminal.PrintAt(0, 9, "Confirm OK ?", 17);
        return Confirmed();
    });
}

bool CheckPalletFull(const std::string& palletXID, int32_t palletItemTypeID) {
    return CheckPalletFull(palletXID, palletItemTypeID, kCartonFractionView);
}

// The cartons of the pallet's lines that no carton item holds (lines packed by count), each
// its share of a full pallet of the pallet's type: a pallet holds them beside its labelled
// cartons. One over the limit of its carton type, as a labelled carton counts.
std::string LinesWithoutCartonItems(const std::string& pallet, int32_t palletItemTypeID) {
    return " UNION ALL SELECT tS.Qty / cr.MaxNumContained, tS.Qty  FROM tblSummItems tSI "
           " JOIN tblSummary tS ON tS.SummaryXID = tSI.SummaryXID "
           " JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID "
           " JOIN tblProduce tP ON tP.ProduceXID = tSP.ProduceXID "
           " JOIN tblContainerRelationships cr ON cr.ContainsItemTypeID = tP.ItemTypeID "
           " AND cr.ContainerItemTypeID = " +
           sql::Number(palletItemTypeID) + " AND cr.MaxNumContained > 0  WHERE tSI.ItemXID = " + pallet +
           " AND NOT EXISTS (SELECT 1 FROM tblSummItemsBase tSIB WHERE tSIB.SummaryXID = tSI.SummaryXID)";
}

namespace {

struct Fill {
    float fraction = 0;
    float boxes = 0;
};

// The pallet's fill once the carton items that `added` selects (a SELECT of ItemXIDs) lie on
// it beside its own, with the lines without carton items of the pallet `linesOf` too (a whole
// pallet moved onto it; "" none). Whether the read failed (reported) in `failed`.
Fill FillWith(const std::string& pallet, int32_t palletItemTypeID, const std::string& added, const std::string& linesOf,
              const char* fractionView, bool& failed) {
    Variant fraction, boxes;
    const DbFailureWatch watch;
    ODBC_ReturnRecs(
        "SELECT sum(PalletFraction) as PalletFullFraction, sum(Boxes) as BoxCount  FROM ("
        " SELECT vLCPFF.PalletFraction, 1 AS Boxes  FROM (" +
            added + " UNION ALL  SELECT ItemBaseXID FROM tblItemsBase  WHERE ParentItemXID = " + pallet +
            ") x1 (ItemXID)  CROSS JOIN LATERAL (SELECT PalletFraction FROM " + std::string(fractionView) +
            " vLCPFF  WHERE vLCPFF.ItemXID = x1.ItemXID  AND PalletItemTypeID=" + sql::Number(palletItemTypeID) +
            // OFFSET 0 keeps the view inside: it is read carton by carton by its key, not whole.
            " OFFSET 0) vLCPFF" + LinesWithoutCartonItems(pallet, palletItemTypeID) +
            (linesOf.empty() ? "" : LinesWithoutCartonItems(linesOf, palletItemTypeID)) + ") x2",
        {{Variant("PalletFullFraction"), &fraction}, {Variant("BoxCount"), &boxes}});
    failed = watch.SawFailure();
    // Held in single precision, compared with the limits in double.
    return {static_cast<float>(nz(fraction, Variant(0)).ToDouble()),
            static_cast<float>(nz(boxes, Variant(0)).ToDouble())};
}

}  // namespace

bool CheckPalletFull(const std::string& palletXID, int32_t palletItemTypeID, const char* fractionView) {
    return Trapped("CheckPalletFull", false, [&] {
        bool failed = false;
        const Fill fill =
            FillWith(sql::Number(Variant(palletXID)), palletItemTypeID,
                     "SELECT ItemXID FROM tblTempJAZPack  WHERE ParentItemXID IS NULL  AND SessionID=" + Session(), "",
                     fractionView, failed);
        return ConfirmPalletFill(fill.fraction, fill.boxes, true);
    });
}

bool ConfirmPalletLimit(const std::string& palletXID, const std::string& added, const std::string& linesOf,
                        const char* fractionView) {
    return Trapped("ConfirmPalletLimit", false, [&] {
        const std::string pallet = sql::Number(Variant(palletXID));
        const Variant type = ReturnRec("SELECT ItemTypeID FROM tblItems WHERE ItemXID = " + pallet);
        // A fill that could not be read (reported) is no answer: nothing is written on it.
        if (type.IsEmpty()) return false;
        // A pallet without a type on file has no limit to pass.
        if (type.IsNull()) return true;
        bool failed = false;
        const Fill fill = FillWith(pallet, type.ToLong(), added, linesOf.empty() ? "" : sql::Number(Variant(linesOf)),
                                   fractionView, failed);
        if (failed) return false;
        if (fill.fraction <= 1.001) return true;
        ClearMessageArea();
        return ConfirmPalletFill(fill.fraction, fill.boxes, false);
    });
}

bool ConfirmPalletFill(float fill, float count, bool askUnderfull) {
    rfterm::TerminalIO terminal;
    if (fill > 1.001) {
        terminal.PrintAt(0, 7, "Pallet overfull !", 9);
    } else if (askUnderfull && fill < 0.999) {
        terminal.PrintAt(0, 7, "Pallet underfull !", 9);
    } else {
        return true;
    }
    terminal.PrintAt(0, 8, "(" + std::to_string(static_cast<int64_t>(count)) + " boxes total)", 9);
    terminal.PrintAt(0, 9, "Confirm ?", 17);
    return Confirmed();
}

}  // namespace ostrel::packer
