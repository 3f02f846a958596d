#include "domain/barcode.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/carton_pallet.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

namespace {

void PrintQueryScreen(rfterm::TerminalIO& terminal, const CartonQueryProfile& profile) {
    terminal.PrintAt(0, 0, "[Query Carton]", 5);
    terminal.PrintAt(0, 1, "", 1);
    terminal.PrintAt(0, 2, "Scan - Query", 1);
    int row = 3;
    if (profile.typedEntry) terminal.PrintAt(0, row++, "1 - Enter Barcode", 1);
    terminal.PrintAt(0, row, ". - Cancel", 1);
    terminal.PrintAt(0, 0, "", 16);
}

// A typed label is handled as a scan of the same text, upper-cased; an empty entry is not.
void ReadTypedLabel(rfterm::TerminalIO& terminal, clRFW_Global& rfw) {
    terminal.PrintAt(0, 8, "->", 25);
    const std::string typed = terminal.PromptInput("", 18, 3, 8, "", 0, 17);
    if (typed.empty() || typed == "\r") return;
    rfw.LastInputTypeStr = "BARCODE";
    rfw.LastInput = UCase(typed);
}

std::string FirstField(const std::string& sql, const char* whenNone) {
    return nze(ReturnRec(sql), Variant(whenNone)).ToText();
}

// The carton's pallet, label parts and consignment, until a key is pressed.
void ShowCartonAnswer(rfterm::TerminalIO& terminal, const QueriedCarton& carton, const CartonQueryProfile& profile) {
    const DbFailureWatch watch;
    const std::string bySerial = " AND tblItemAddlPackData.CartonRef = " + carton.serialLiteral;
    const std::string palletXID =
        FirstField(std::string("SELECT DISTINCT tI_Pallet.ItemXID ") + kCartonPalletJoin + bySerial, "");
    const std::string pallet = FirstField(
        "SELECT DISTINCT tI_Pallet.OtherCode || case when right(ProductTypeStr,1)='U' then ' (U)' else ' (F)' end  "
        "FROM tblItemAddlPackData, tblItemsBase, tblItems tI_Pallet, tblSummItems, tblSummProduce , tblProduce  WHERE "
        "tblItemAddlPackData.ItemXID = tblItemsBase.ItemBaseXID  AND tblItemsBase.ParentItemXID = tI_Pallet.ItemXID  "
        "AND tI_Pallet.ItemXID = tblSummItems.ItemXID  AND tblSummItems.SummaryXID = tblSummProduce.SummaryXID  AND "
        "tblSummProduce.ProduceXID = tblProduce.ProduceXID " +
            bySerial,
        "None");
    // A box on no pallet lies on no consignment either (not on that of the place-holder item).
    const std::string saleXID = palletXID.empty() ? "" : GetItemSaleXID(palletXID);
    std::string consignment = "None";
    if (!saleXID.empty())
        consignment =
            nz(ReturnRec("SELECT SaleRef FROM tblSales WHERE SaleXID=" + sql::Number(Variant(saleXID))), Variant("?"))
                .ToText();
    // A carton that could not be looked up is not said to lie on no pallet or consignment:
    // after the error box the screen takes the next carton.
    if (watch.SawFailure()) return;

    terminal.PrintAt(0, 7, "Pallet : " + pallet, 9);
    terminal.PrintAt(0, 8, "Serial : " + carton.serial, 9);
    if (profile.showLineAndFarm) {
        terminal.PrintAt(0, 9, "Line Code : " + carton.lineCode, 9);
        if (profile.showFarmCode) terminal.PrintAt(0, 10, "Farm Code : " + carton.farmCode, 9);
    }
    terminal.PrintAt(0, profile.consignmentRow, "Consignment : " + consignment, 9);
    terminal.PrintAt(0, profile.pressRow, "Press a key", 25);
    terminal.PromptInput("", 1, 20, profile.waitRow, "", 0, 17);
}

// Only box labels of the profile's category are answered; their serial must be a number.
std::optional<QueriedCarton> BoxLabelCarton(const std::string& scanned, const std::string& boxLabelCategory) {
    clsBarcode label;
    if (!label.ParseBarcode(scanned) || clsBarcode::GetBarcodeCatText(label.BarcodeCategory) != boxLabelCategory)
        return std::nullopt;
    const auto serial = CartonSerialLiteral(label.GetPartValue("SerialNumber"));
    if (!serial) return std::nullopt;
    return QueriedCarton{*serial, label.GetPartValue("SerialNumber"), label.GetPartValue("LineNumber"),
                         label.GetPartValue("BlockCode")};
}

}  // namespace

void frm8_QueryCarton(const CartonQueryProfile& profile) {
    Trapped("frm8_QueryCarton", [&] {
        rfterm::TerminalIO terminal;
        PrintQueryScreen(terminal, profile);
        clRFW_Global& rfw = clRFW_Global::Instance();
        const auto readLabel = [&](const std::string& scanned) {
            return profile.readLabel ? profile.readLabel(scanned) : BoxLabelCarton(scanned, profile.boxLabelCategory);
        };
        bool left = false;
        while (RFSessionOK && !left) {
            RFSessionOK = rfw.GetEventDetails();
            if (KeyOffered(profile.typedEntry ? "1." : ".")) {
                if (rfw.LastInput == "1") ReadTypedLabel(terminal, rfw);
                // A typed "." leaves as well, once it has been refused as a label.
                if (rfw.LastInput == ".") left = true;
            } else if (rfw.LastInputTypeStr != "BARCODE" && RFSessionOK) {
                PlayRefusedTone();  // a key the screen does not offer
            }
            if (rfw.LastInputTypeStr == "BARCODE") {
                const auto carton = readLabel(rfw.LastInput);
                if (carton)
                    ShowCartonAnswer(terminal, *carton, profile);
                else
                    PlayRefusedTone();
            }
            ClearMessageArea();
        }
    });
}

}  // namespace ostrel::packer
