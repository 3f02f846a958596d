#include "domain/barcode.h"
#include "domain/pack_number.h"
#include "domain/scanned_code.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/carton_pallet.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/drop_list.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

namespace {

std::string PalletListQuery(const std::string& excludeItemXID, bool includeFinished, const PalletPickProfile& profile) {
    std::string sql =
        "SELECT DISTINCT ContainerItemXID as ItemXID,  ContainerOtherCode  ,ContainerItemTypeRef  , "
        "cast(extract(day from BatchPackDate) as varchar(2)) || '/'  || cast(extract(month from BatchPackDate) as "
        "varchar(2)) as \"Source Date\"  ,ProduceTypeRef, ContainerItemTypeID, Qty  FROM v_PackoutElec_SelectPallet "
        "vB  WHERE OwnerEntityID=" +
        sql::Number(GetOwnerEntityID());
    if (!includeFinished) {
        sql += " AND right(isnull(ProductTypeStr,'PMU'),1)='U' ";
    } else if (profile.saleFilter) {
        // Finished pallets too, but none on a consignment not yet delivered.
        sql +=
            // Read per listed pallet: its summaries' sales by their keys, never every sale on file.
            // OFFSET 0 keeps it a test of each listed pallet: taken as a join, its size is guessed
            // from the whole file, and on a large database the guess makes the list look costly
            // enough to be compiled before it runs, which takes far longer than reading it.
            " AND NOT EXISTS (  SELECT 1 FROM tblSummSales tSS, tblSummItems tSI  "
            "WHERE tSI.ItemXID=vB.ContainerItemXID AND tSS.SummaryXID=tSI.SummaryXID  AND (SELECT "
            "tS.TransportStatusStr FROM tblSales tS WHERE tS.SaleXID=tSS.SaleXID)<>'D'  OFFSET 0 ) ";
    }
    sql += " AND left(isnull(ProductTypeStr,'PMU'),2)='PM'  AND ContainerItemStatusStr='PCP'  AND isnull(IsSold,0)=0 ";
    if (!excludeItemXID.empty()) sql += " AND ContainerItemXID<>" + sql::Number(Variant(excludeItemXID));
    return sql +
           (profile.newestFirst ? " ORDER BY ContainerOtherCode DESC NULLS LAST" : " ORDER BY ContainerOtherCode");
}

// The pallet's number names the row: it is shown whole.
constexpr int16_t kPalletColumn = 1;

clRFW_TxtMultiDropList& PickList() {
    static clRFW_TxtMultiDropList list;
    return list;
}

// The pallet number that a scanned label names: the pallet holding a carton (by its serial),
// or a pallet's or bin's own number; empty when there is none.
std::string ScannedPalletNumber(const std::string& scanned, const std::string& boxLabelCategory) {
    clsBarcode barcode;
    if (!barcode.ParseBarcode(scanned)) return "";
    if (clsBarcode::GetBarcodeCatText(barcode.BarcodeCategory) == boxLabelCategory) {
        const auto serial = CartonSerialLiteral(barcode.GetPartValue("SerialNumber"));
        if (!serial) return "";
        return nz(ReturnRec(std::string("SELECT tI_Pallet.OtherCode ") + kCartonPalletJoin +
                            " AND tblItemAddlPackData.CartonRef = " + *serial),
                  Variant(""))
            .ToText();
    }
    if (barcode.BarcodeCategory == kBcCatPackedPalletBin || barcode.BarcodeCategory == kBcCatPreprintPackedPalletBin) {
        return nz(ReturnRec("SELECT OtherCode  FROM tblItems  WHERE ItemStatusStr IN ('PCP','PCB') AND OtherCode = " +
                            q(Variant(QOR_SystemSubs::FormatPackNum(barcode)))),
                  Variant(""))
            .ToText();
    }
    return "";
}

// The list row of the pallet number, else of the scanned text itself; -1 for none.
int32_t ScannedRow(clList& rows, const std::string& scanned, const std::string& palletNumber) {
    int32_t row = palletNumber.empty() ? -1 : rows.LocateVal({Variant(palletNumber), Variant(1)});
    if (row < 0) row = rows.LocateVal({Variant(scanned), Variant(1)});
    return row;
}

void Select(clList& rows, int32_t row) {
    SelectedPalletXID = rows.ReadVal(row, 0).ToText();
    SelectedPalletCode = rows.ReadVal(row, 1).ToText();
    SelectedPalletItemTypeID = rows.ReadVal(row, 5).ToLong();
}

// The one packed pallet or bin bearing the number, read from the items; false (nothing
// selected) unless exactly one does and it is not the excluded pallet.
bool SelectUnlisted(const std::string& palletNumber, const std::string& excludeItemXID) {
    if (palletNumber.empty()) return false;
    clList found;
    found.AddRecordSet(false,
                       "SELECT ItemXID, OtherCode, ItemTypeID  FROM tblItems  WHERE ItemStatusStr IN "
                       "('PCP','PCB')  AND OtherCode = " +
                           q(Variant(palletNumber)));
    if (found.GetTotalCount() != 1) return false;
    const std::string itemXID = found.ReadVal(0, 0).ToText();
    if (itemXID == excludeItemXID) return false;
    SelectedPalletXID = itemXID;
    SelectedPalletCode = found.ReadVal(0, 1).ToText();
    SelectedPalletItemTypeID = found.ReadVal(0, 2).ToLong();
    return true;
}

}  // namespace

void frm4_SelectPallet(const std::string& title, const std::string& excludeItemXID, bool includeFinished,
                       const PalletPickProfile& profile) {
    // An answer of an earlier selection must never pass for this one's.
    SelectedPalletXID.clear();
    SelectedPalletCode.clear();
    SelectedPalletItemTypeID = 0;
    Trapped("frm4_SelectPallet", [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, title, 5);
        clRFW_TxtMultiDropList& list = PickList();
        // Pallets that could not be read (reported) are not offered as none: nothing is
        // selected, and the menu comes back.
        const DbFailureWatch watch;
        list.Setup(PalletListQuery(excludeItemXID, includeFinished, profile), "", false, 0, 1, 12, false, "KEY:.", true,
                   true, {Variant(0), Variant(7), Variant(8), Variant(5)}, {kPalletColumn});
        if (watch.SawFailure()) return;
        terminal.PrintAt(0, 14, "Produce :", 1);
        terminal.PrintAt(0, 15, "Units   :", 1);
        list.ListBinder.SetupBinding(list.ListContents,
                                     {Variant("ProduceTypeRef"), Variant(9), Variant(14), Variant(11), Variant("Qty"),
                                      Variant(9), Variant(15), Variant(11)});
        list.ListBinder.UpdateLabels(list.SelectedIndex);
        terminal.TakesTypedText();  // a pallet number typed and entered is taken as its scan

        clRFW_Global& rfw = clRFW_Global::Instance();
        bool taken = false;
        while (RFSessionOK && !taken) {
            RFSessionOK = rfw.GetEventDetails();
            // A typed pallet number is looked up as its label would be, never left to the list,
            // whose Enter would take the highlighted pallet.
            TakeTypedEntryAsScan();
            list.ProcessInput();
            if (rfw.LastInputTypeStr == kMarkerMultiList) {
                const int32_t row = Variant(rfw.LastInput).ToLong();
                if (list.ListContents.GetTotalCount() > 0 && row >= 0) Select(list.ListContents, row);
                taken = true;
            } else if (rfw.LastInputTypeStr == "BARCODE") {
                // A scan that cannot be a code is looked up nowhere: it names no pallet.
                if (!CanBeCode(rfw.LastInput)) {
                    PlayRefusedTone();
                    continue;
                }
                const DbFailureWatch scanWatch;
                const std::string palletNumber = profile.scannedPalletNumber
                                                     ? profile.scannedPalletNumber(rfw.LastInput)
                                                     : ScannedPalletNumber(rfw.LastInput, profile.boxLabelCategory);
                const int32_t row = ScannedRow(list.ListContents, rfw.LastInput, palletNumber);
                if (row < 0 && profile.allowUnlisted && SelectUnlisted(palletNumber, excludeItemXID)) {
                    taken = true;
                    continue;
                }
                // A pallet that could not be looked up (reported) is not refused: the list
                // waits for the next scan or pick.
                if (row < 0 && scanWatch.SawFailure()) continue;
                if (row < 0) {
                    PlayRefusedTone();
                    continue;
                }
                Select(list.ListContents, row);
                taken = true;
            }
        }
        // The list is closed: none of its rows, nor its highlight, stays under the next screen.
        terminal.PrintAt(1, 1, "", 20);
    });
}

}  // namespace ostrel::packer
