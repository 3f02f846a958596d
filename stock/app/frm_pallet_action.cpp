// The pallet action screens of a consignment (also the main menu's Find Pallet) and of a
// transfer: scan or type a pallet, see what it is, where it stands and which record holds
// it, and act on it.

#include "domain/scanned_code.h"
#include "foundation/db/failure_watch.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/lookup_values.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/packed_pallet.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/item_lists.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateLabel;
using widgets::kJustifyOwn;

// What the two screens differ in.
struct ActionScreen {
    widgets::clRFW_Screen screen;
    const char* uniqueName;
    const char* recordPrefix;                     // the summary's fourth line
    std::string (*recordOf)(const std::string&);  // its text, by the pallet's item
    bool varietyRefusal;
    void (*rule)(const std::string& code, const std::string& ref, const std::string& title);
};

void ConsRule(const std::string& code, const std::string& ref, const std::string& title) {
    DoConsPalletAction(code, ref, title);
}

void TransferRule(const std::string& code, const std::string& ref, const std::string&) {
    DoTransferPalletAction(code, ref);
}

ActionScreen ConsActionScreen{{}, "Scr3a", "Cons:   ", GetSaleRefAndBuyer, true, ConsRule};
ActionScreen TransferActionScreen{{}, "Scr4a", "T'fer:   ", GetTransferRefAndReceiver, false, TransferRule};

std::string ActionLabel(const std::string& code) {
    if (TextEquals(code, "FIND")) return "Update";
    if (TextEquals(code, "ADDCONF")) return "Add";
    return code;
}

void SetUpButtons(widgets::clRFW_ButtonMenu& buttons, const std::string& code) {
    buttons = widgets::clRFW_ButtonMenu();
    buttons.Setup("FKEY,  1,    ACTION,  " + ActionLabel(code) + "," + "KEY,   .,    BACK,    Back", *CurrentWidgets, 1,
                  12, 10, 2, 0, 1, 1, ",", "C", " - ");
}

// The entry's field: blanked after a refusal, so that the next keys start a new reference.
rfterm::Widget EntryField;

void BlankEntry() {
    if (EntryField.Visible()) EntryField.SetDisplayText("");
}

void BuildEntry(const std::string& code, const std::string& title, widgets::clRFW_ButtonMenu& buttons) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 0, cols, 0, title, w, kJustifyOwn);
    CreateLabel(1, 2, cols, 0, "Scan/Enter a Pallet Ref :", w, kJustifyOwn);
    EntryField = widgets::CreateField(1, 3, 15, 1, "", w);
    SetUpButtons(buttons, code);
    rfterm::TerminalIO().TakesTypedText();  // a pallet typed outside the field is taken as its scan
}

std::string ItemText(const stockgen::clsPackedPallet& pallet) {
    return std::to_string(static_cast<int64_t>(pallet.PalletID));
}

// The entry of a pallet, as the screen opens.
void DrawEntry(const std::string& code, const std::string& title, widgets::clRFW_ButtonMenu& buttons) {
    rfterm::TerminalIO().RestoreScreen("TITLE");
    CurrentWidgets->RemoveAll();
    CurrentWidgets->Clear();
    BuildEntry(code, title, buttons);
    CurrentWidgets->Draw();
}

// The summary of the pallet object as it stands, read from the database now. False when a
// read failed (reported): the screen shows no fact it did not read, and the caller draws the
// entry again.
bool DrawSummary(const ActionScreen& kind, const std::string& code, const std::string& title,
                 const stockgen::clsPackedPallet& pallet, widgets::clRFW_ButtonMenu& buttons,
                 widgets::clRFW_MultiDropList& produce) {
    const std::string item = ItemText(pallet);
    const DbFailureWatch watch;
    const std::string bay = Find_Pallets(item);
    const std::string record = kind.recordOf(item);
    if (watch.SawFailure()) return false;
    rfterm::TerminalIO().RestoreScreen("TITLE");
    CurrentWidgets->RemoveAll();
    CurrentWidgets->Clear();
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    SetUpButtons(buttons, code);
    produce = widgets::clRFW_MultiDropList();
    if (pallet.DoesExist) {
        produce.Setup("", "", true, w, 0, 7, 5, false, true,
                      {Variant(short{4}), Variant(short{10}), Variant(short{5})});
        produce.RequerySQL(std::string("SELECT  ") + " CAST(SUM(Qty) AS int) AS Qty, " + " BrandRef, GradeRef " +
                           // The pallet's produce rows by key: joined plainly, the view's many
                           // tables leave the planner to read all produce on file.
                           " FROM v_Item_ProduceData vIPD CROSS JOIN LATERAL (SELECT * FROM v_Produce_VitalData v "
                           " WHERE v.ProduceXID = vIPD.ProduceXID OFFSET 0) vPVD " +
                           " WHERE vIPD.ItemXID=" + IdSql(item) +
                           " GROUP BY BrandRef, GradeRef, BrandSortLevel, GradeSortLevel " +
                           " ORDER BY BrandSortLevel, GradeSortLevel");
        if (watch.SawFailure()) return false;
        produce.DisplayVals(w, true);
    }
    rfterm::Widget titleLine = CreateLabel(0, 0, cols, 0, "", w, kJustifyOwn);
    rfterm::Widget palletLine = CreateLabel(0, 2, cols, 0, "", w, kJustifyOwn);
    rfterm::Widget bayLine = CreateLabel(0, 3, cols, 0, "", w, kJustifyOwn);
    rfterm::Widget recordLine = CreateLabel(0, 4, cols, 0, "", w, kJustifyOwn);
    CreateLabel(0, 6, 4, 0, "Qty", w, kJustifyOwn);
    CreateLabel(4, 6, 10, 0, "Brand", w, kJustifyOwn);
    CreateLabel(14, 6, 5, 0, "Size", w, kJustifyOwn);
    w.Draw();
    titleLine.SetCaption(title);
    palletLine.SetCaption("Pallet: " + pallet.PalletNumber + " (" +
                          (TextEquals(pallet.PalletStatusStr, "U") ? "Part" : "Full") + ")");
    bayLine.SetCaption("Bay:    " + bay);
    recordLine.SetCaption(kind.recordPrefix + record);
    buttons.UpdateButtonLabel("ACTION", TextEquals(code, "FIND") ? "Refresh" : code);
    rfterm::TerminalIO().TakesTypedText();  // no field: a pallet typed is taken as its scan
    // Read again (Refresh, or the same pallet scanned again), it may show just what it showed:
    // the input was taken all the same.
    rfterm::TerminalIO().InputTaken();
    return true;
}

bool IsEntry(const widgets::clRFW_Global& rfw) {
    return (TextEquals(rfw.LastInputTypeStr, "FIELD") || TextEquals(rfw.LastInputTypeStr, "BARCODE")) &&
           !rfw.LastInput.empty() && rfw.LastInput != "\r";
}

// Loads the entered pallet; false (after saying why) when it is not found or not allowed. A
// look-up that failed says nothing of the pallet: false, and nothing more is said.
bool LoadEntered(const ActionScreen& kind, const std::string& input, stockgen::clsPackedPallet& pallet) {
    const DbFailureWatch watch;
    // A scan that cannot be a code is looked up nowhere, and shown as no code at all.
    const bool code = CanBeCode(input);
    if (code) {
        pallet.LoadPallet(PackNumberOfEntry(input), true);
    } else {
        pallet.DoesExist = false;
    }
    if (watch.SawFailure()) {
        pallet.DoesExist = false;
        return false;
    }
    if (!pallet.DoesExist) {
        widgets::ShowMessage(
            2, false,
            {Variant("Pallet or Bin "), Variant(q(Variant(code ? input : ""))), Variant(" does not exist !")});
        BlankEntry();
        return false;
    }
    const bool allowed =
        !kind.varietyRefusal || CurrentSaleMode.empty() || ItemIsSingleVariety(ItemText(pallet), CurrentSaleVarietyID);
    if (watch.SawFailure()) {
        pallet.DoesExist = false;
        return false;
    }
    if (!allowed) {
        pallet.DoesExist = false;
        widgets::ShowMessage(2, false,
                             {Variant("Pallet or Bin "), Variant(" not allowed in "), Variant("this repack")});
        BlankEntry();
        return false;
    }
    return true;
}

void RunActionScreen(ActionScreen& kind, const std::string& code, const std::string& title) {
    rfterm::TerminalIO terminal;
    kind.screen.SetScrUniqueName(kind.uniqueName);
    widgets::CurrentScreen = &kind.screen;
    CurrentWidgets = &kind.screen.WidgetColl;
    CurrentWidgets->RemoveAll();
    CurrentWidgets->Clear();
    widgets::clRFW_ButtonMenu buttons;
    widgets::clRFW_MultiDropList produce;
    DrawEntry(code, title, buttons);
    terminal.SaveScreen(kind.uniqueName);
    kind.screen.ScrSaved = true;

    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    stockgen::clsPackedPallet pallet;
    bool redraw = false;
    while (TermSessionOK && ScreenActive) {
        if (redraw && !DrawSummary(kind, code, title, pallet, buttons, produce)) {
            pallet.DoesExist = false;
            DrawEntry(code, title, buttons);
        }
        redraw = false;
        ReadScreenEvent();
        if (!TermSessionOK) break;
        buttons.ProcessInput();
        // The summary has no field: a pallet typed there is taken as the entry's would be.
        rfw.TakeKeyedTextAsScan();
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu)) {
            if (TextEquals(rfw.LastInput, "BACK")) return;
            if (!TextEquals(code, "FIND") && pallet.DoesExist) kind.rule(code, pallet.PalletNumber, title);
            // Without a pallet on screen there is nothing to act on or refresh: refused aloud.
            redraw = pallet.DoesExist;
            if (!pallet.DoesExist) PlayRefusedTone();
        } else if (IsEntry(rfw)) {
            // A pallet refused leaves the one on screen as it was, for the next action.
            stockgen::clsPackedPallet entered;
            if (!LoadEntered(kind, rfw.LastInput, entered)) continue;
            pallet = entered;
            if (TextEquals(code, "ADDCONF")) kind.rule(code, pallet.PalletNumber, title);
            redraw = true;
        }
    }
}

}  // namespace

void frmConsPalletAction(const std::string& actionCode, const std::string& title) {
    RunActionScreen(ConsActionScreen, actionCode, title);
}

void frmTransferPalletAction(const std::string& actionCode, const std::string& title) {
    RunActionScreen(TransferActionScreen, actionCode, title);
}

}  // namespace ostrel::stock
