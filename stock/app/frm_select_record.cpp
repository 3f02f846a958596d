// Choosing the consignment or the stock transfer to work on: a row of the list of open ones,
// its reference typed, or a pallet it holds scanned or typed. The chosen one's menu opens, and
// when it returns this screen ends too.

#include <string_view>
#include <vector>

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/membership_steps.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/library_variants.h"
#include "stock/legacy/owner_flags.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/item_lists.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateField;
using widgets::CreateLabel;
using widgets::kJustifyOwn;

// What the consignment and transfer screens do differently.
struct SelectionKind {
    RecordKind recordKind;
    const char* name;  // first in the line saying it was sent
    std::string listSql;
    const char* emptyMessage;
    const char* uniqueName;
    const char* title;
    const char* heading;
    const char* refLabel;
    std::string (*recordOfItem)(const std::string& itemXID);
    const char* notInLine;
    const char* notFound;
    std::string* current;
    void (*menu)();
};

struct SelectionWidgets {
    widgets::clRFW_Screen screen;
    widgets::clRFW_MultiDropList list;
    widgets::clRFW_ButtonMenu buttons;
    rfterm::Widget palletField;
    rfterm::Widget refField;
};

SelectionWidgets ConsignmentSelection;
SelectionWidgets TransferSelection;

SelectionKind Consignments() {
    return {RecordKind::Sale,
            "Consignment",
            std::string("SELECT SaleXID, SaleRef, ToFPDesc, ToFPLocality, dbo.f_FormatDate (ETA,'dd/m') ") +
                " FROM v_Sale_VitalData vSV " + " WHERE TransportStatusStr IN ('D') " + " AND SaleXID>99999 " +
                (stockgen::CanBuildConsignments()
                     ? ""
                     : " AND EXISTS (SELECT * FROM tblSummSales WHERE tblSummSales.SaleXID=vSV.SaleXID) ") +
                " ORDER BY SaleRef ASC",
            "No Consignments",
            "Scr2d",
            "SELECT CONSIGNMENT",
            "Cons:  To:          Send: ",
            "OR Enter Cons#",
            FindSaleXIDForItem,
            "not in a consignment !",
            "Consignment Not Found",
            &CurrentSaleXID,
            frmConsignmentMenu};
}

SelectionKind Transfers() {
    return {
        RecordKind::Transfer,
        "Transfer",
        std::string("SELECT StockTransferXID, TransferRef, ToFPDesc, ToFPLocality, dbo.f_FormatDate (ETA,'dd/m') ") +
            " FROM v_StockTransfer_VitalData vSV " + " WHERE TransportStatusStr IN ('D') " +
            " AND StockTransferXID>99999 " + " ORDER BY TransferRef ASC",
        "No Stock Transfers",
        "Scr2t",
        "SELECT TRANSFER",
        "Tfer:  To:          Send: ",
        "OR Enter Tfr#",
        FindStockTransferXIDForItem,
        "not in a transfer !",
        "Transfer Not Found",
        &CurrentTransferXID,
        frmTransferMenu};
}

void BuildSelection(const SelectionKind& kind, SelectionWidgets& sw) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    CreateLabel(0, 1, widgets::TermCols, 0, kind.title, w, kJustifyOwn);
    // The heading names the list's columns: it takes the cells of its text (a cell-less label
    // would show none of it).
    CreateLabel(0, 2, static_cast<int16_t>(std::string_view(kind.heading).size()), 0, kind.heading, w, kJustifyOwn);
    sw.list = widgets::clRFW_MultiDropList();
    sw.list.Setup(kind.listSql, "", false, w, 0, 3, 7, false, true,
                  {Variant(short{7}), Variant(short{8}), Variant(short{6}), Variant(short{6})});
    sw.buttons = widgets::clRFW_ButtonMenu();
    sw.buttons.Setup("KEY,     .,     BACK,       Back", w, 4, 13, 14, 2, 0, 1, 2, ",", "C", " - ");
    CreateLabel(0, 10, 15, 1, "OR Scan/Enter Pall#", w, kJustifyOwn);
    sw.palletField = CreateField(15, 10, 10, 1, "", w);
    CreateLabel(0, 11, 15, 1, kind.refLabel, w, kJustifyOwn);
    sw.refField = CreateField(15, 11, 10, 1, "", w);
    rfterm::TerminalIO().TakesTypedText();  // a pallet typed outside the fields is taken as its scan
}

void OpenMenu(const SelectionKind& kind, const std::string& id) {
    *kind.current = id;
    kind.menu();
    ScreenActive = false;
}

// What became of a pallet given: its record's menu ran, it was refused aloud, or a look-up
// failed (reported), which says nothing of the pallet.
enum class PalletChoice { Opened, Refused, NotRead };

// A scanned (or typed) pallet: its record's menu, or the refusal.
PalletChoice ChooseByPallet(const SelectionKind& kind, const std::string& label) {
    const DbFailureWatch watch;
    const std::string item = ItemXIDFromBarcode(label, true);
    if (watch.SawFailure()) return PalletChoice::NotRead;
    if (item.empty()) {
        // Named, as it may have been typed where no field showed it.
        widgets::ShowMessage(2, false,
                             {Variant("Pallet or Bin"), Variant(q(Variant(label))), Variant("does not exist !")});
        CurrentWidgets->Draw();
        return PalletChoice::Refused;
    }
    const std::string id = kind.recordOfItem(item);
    if (watch.SawFailure()) return PalletChoice::NotRead;
    if (stockgen::mt_or_0(Variant(id))) {
        kind.current->clear();
        widgets::ShowMessage(2, false, {Variant("This pallet is"), Variant(kind.notInLine)});
        CurrentWidgets->Draw();
        return PalletChoice::Refused;
    }
    OpenMenu(kind, id);
    return PalletChoice::Opened;
}

// A reference the list does not show: a sent record is found, and said to be sent as its menu
// says it; any other is not found. False when the look-up failed (reported).
bool RefuseRef(const SelectionKind& kind, const std::string& ref) {
    const DbFailureWatch watch;
    const std::string state = RecordOfRefSentState(kind.recordKind, ref);
    if (watch.SawFailure() || state.empty()) return false;
    if (state == "S")
        widgets::ShowMessage(2, false, {Variant(kind.name), Variant("was sent !")});
    else
        widgets::ShowMessage(2, false, {Variant(kind.notFound)});
    return true;
}

// A reference refused: its field blank, so that the next keys start a new one.
void BlankField(rfterm::Widget& field, std::string& text) {
    field.SetDisplayText("");
    text.clear();
}

// A list that could not be read (reported) is neither said to be empty nor drawn: the menu
// comes back.
void SelectRecord(const SelectionKind& kind, SelectionWidgets& sw) {
    const DbFailureWatch watch;
    const Variant first = ReturnRecVal(kind.listSql);
    if (watch.SawFailure()) return;
    if (mt(first)) {
        widgets::ShowMessage(2, true, {Variant(kind.emptyMessage)});
        return;
    }
    if (!SetUpScreen(sw.screen, kind.uniqueName, [&] { BuildSelection(kind, sw); })) return;
    if (!sw.screen.ScrJustSaved) {
        sw.list.RequerySQL("");
        if (watch.SawFailure()) return;
        sw.list.DisplayVals(*CurrentWidgets);
    }
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    std::string palletText;
    std::string refText;
    while (TermSessionOK && ScreenActive) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        sw.buttons.ProcessInput();
        sw.list.ProcessInput(*CurrentWidgets);
        rfw.TakeKeyedTextAsScan();
        const bool field = TextEquals(rfw.LastInputTypeStr, "FIELD");
        const bool enter = TextEquals(rfw.LastInputTypeStr, "FKEY") && TextEquals(rfw.LastInput, "ENTER");
        const int16_t palletID = sw.palletField.WidgetID();
        if (field && rfw.LastWidgetID == sw.refField.WidgetID()) refText = rfw.LastInput;
        if (field && rfw.LastWidgetID == palletID) palletText = rfw.LastInput;
        // A field's text sent ahead of another input is its entry, taken or refused before that
        // input acts: a reference typed is never dropped for a key or scan that came after it.
        // ENTER after the pallet field, or the field's own entry, counts as a scan of its text.
        if ((enter && rfw.LastFieldWidgetID == palletID && !palletText.empty()) ||
            (field && rfw.LastFieldWidgetID == palletID)) {
            rfw.LastInputTypeStr = "BARCODE";
            rfw.LastInput = palletText;
        }
        if (TextEquals(rfw.LastInputTypeStr, "BARCODE")) {
            const PalletChoice choice = ChooseByPallet(kind, rfw.LastInput);
            if (choice == PalletChoice::Opened) break;
            if (choice == PalletChoice::Refused && rfw.LastFieldWidgetID == palletID)
                BlankField(sw.palletField, palletText);
        }
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerMultiList)) {
            OpenMenu(kind, sw.list.GetListIDVal());
            break;
        }
        const bool refEntry =
            (!refText.empty() && TextEquals(rfw.LastInputTypeStr, "FKEY") && TextEquals(rfw.LastInput, "ENTER")) ||
            (TextEquals(rfw.LastInputTypeStr, "FIELD") && rfw.LastFieldWidgetID == sw.refField.WidgetID());
        if (refEntry) {
            const int32_t row = sw.list.ListContents.LocateVal({Variant(refText), Variant(short{1})});
            if (row < 0) {
                if (RefuseRef(kind, refText)) BlankField(sw.refField, refText);
            } else {
                OpenMenu(kind, sw.list.ListContents.ReadVal(row, 0).ToText());
                break;
            }
        }
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, "BACK"))
            ScreenActive = false;
    }
}

}  // namespace

void frmSelectConsignment() { SelectRecord(Consignments(), ConsignmentSelection); }

void frmSelectTransfer() { SelectRecord(Transfers(), TransferSelection); }

}  // namespace ostrel::stock
