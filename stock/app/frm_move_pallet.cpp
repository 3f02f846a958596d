// Moving a pallet or bin to a store bay: the pallet by scan or its field, then the bay by
// scan, its field or the bay popup (or the bay first); the move is confirmed with the number
// of items now in the bay.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/library_variants.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/popup_menu.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateField;
using widgets::CreateLabel;
using widgets::kJustifyOwn;

widgets::clRFW_Screen MovePalletScreen;
rfterm::Widget MovePalletField;
rfterm::Widget MoveBayField;
rfterm::Widget MovePalletInfoLabel;
widgets::clRFW_PopupMenu MoveBayPopup;
widgets::clRFW_ButtonMenu MoveBackButton;

constexpr int16_t kPalletRow = 4;
constexpr int16_t kBayRow = 7;

void BuildMovePallet() {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 1, cols, 0, "        MOVE PALLET", w, kJustifyOwn);
    CreateLabel(1, 3, cols, 0, "Scan/Enter a Pallet Ref:", w, kJustifyOwn);
    MovePalletField = CreateField(1, kPalletRow, 14, 1, "", w);
    MovePalletInfoLabel = CreateLabel(1, 5, 15, 1, "", w, kJustifyOwn);
    CreateLabel(1, 6, cols, 0, "Scan/Enter a Store Bay Ref:", w, kJustifyOwn);
    MoveBayField = CreateField(1, kBayRow, 14, 1, "", w);
    CreateLabel(1, 9, 10, 0, "OR Choose:", w, kJustifyOwn);
    MoveBayPopup = widgets::clRFW_PopupMenu();
    MoveBayPopup.ResetAndFillMenuFromSQL(std::string("SELECT BayID, _FullBayRef FROM tblCoolroomBays, tblLocations ") +
                                         " WHERE tblCoolroomBays.CoolroomLocationID = tblLocations.LocationID " +
                                         " AND BayID > 99999 " + " ORDER BY _FullBayRef");
    MoveBayPopup.ConfigureAndStoreMenu("MenuBays");
    MoveBayPopup.CreateMenuPopup(1, 10, 10, 0, w, 1);
    MoveBackButton = widgets::clRFW_ButtonMenu();
    MoveBackButton.Setup("KEY,     .,     BACK,       Back", w, 1, 12, 20, 2, 0, 1, 2, ",", "C", " - ");
}

bool IsEntry(const widgets::clRFW_Global& rfw) {
    return TextEquals(rfw.LastInputTypeStr, "BARCODE") || TextEquals(rfw.LastInputTypeStr, "FIELD");
}

void MarkActiveField(bool bayMode) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, kPalletRow, bayMode ? " " : "*", 1);
    terminal.PrintAt(0, kBayRow, bayMode ? "*" : " ", 1);
}

// The bay whose barcode reference this is; empty when none (or refused).
std::string BayIDOf(const std::string& bayRef) {
    const Variant id =
        gen2::ReturnRec("SELECT BayID FROM tblCoolroomBays WHERE _BarcodeBayRef = " + q(Variant(bayRef)));
    return stockgen::mt_or_0(id) ? "" : id.ToText();
}

// Moves the pallet when both are known. True when both references are used up. A look-up
// that failed (reported) says nothing of the pallet or the bay: both references stay.
bool MoveNow(const std::string& palletRef, const std::string& bayRef) {
    const DbFailureWatch watch;
    const std::string item = ItemXIDFromBarcode(palletRef, false);
    if (watch.SawFailure()) return false;
    if (item.empty()) {
        widgets::ShowMessage(2, false,
                             {Variant("Pallet or Bin "), Variant(q(Variant(palletRef))), Variant(" does not exist !")});
        return true;
    }
    if (bayRef.empty()) return false;
    const std::string bayID = BayIDOf(bayRef);
    if (watch.SawFailure()) return false;
    if (bayID.empty()) {
        widgets::ShowMessage(2, false,
                             {Variant("Storage Bay "), Variant(q(Variant(bayRef))), Variant(" does not exist !")});
        return false;
    }
    const int16_t count = cmdMove_Click(bayID, item);
    // A move that did not run has been reported already; the references stay for another try.
    if (count < 0) return false;
    widgets::ShowMessage(0, false,
                         {Variant("Moved !"), Variant(std::to_string(count) + " items "), Variant("in bay " + bayRef)});
    rfterm::TerminalIO().RestoreScreen("Scr2a");
    return true;
}

}  // namespace

void frmMovePallet() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    bool bayMode = false;
    std::string palletRef;
    std::string bayRef;
    if (!SetUpScreen(MovePalletScreen, "Scr2a", BuildMovePallet)) return;
    if (MovePalletScreen.ScrJustSaved) MovePalletField.SetFocus();
    while (TermSessionOK && ScreenActive) {
        bool doMove = false;
        MarkActiveField(bayMode);
        ReadScreenEvent();
        if (!TermSessionOK) break;
        MoveBackButton.ProcessInput();
        rfw.TakeKeyedTextAsScan();
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 5, " ", 1);
        terminal.PrintAt(0, 8, " ", 1);
        const bool noWidget = rfw.LastWidgetID == -1;
        if (MoveBayPopup.InputMatch()) {
            bayRef = MoveBayPopup.GetMenuVal(-1);
            doMove = !palletRef.empty() && !bayRef.empty();
        } else if (IsEntry(rfw) && ((noWidget && bayMode) || rfw.LastWidgetID == MoveBayField.WidgetID())) {
            bayRef = stockgen::StripLeadingTrailingCharsFromString(rfw.LastInput);
            doMove = !palletRef.empty() && !bayRef.empty();
        } else if (IsEntry(rfw) && ((noWidget && !bayMode) || rfw.LastWidgetID == MovePalletField.WidgetID())) {
            palletRef = stockgen::StripLeadingTrailingCharsFromString(rfw.LastInput);
            const std::string item = ItemXIDFromBarcode(palletRef, false);
            if (!item.empty()) {
                MovePalletInfoLabel.SetCaption(Find_Pallets(item));
                if (noWidget) MovePalletField.SetDisplayText(palletRef);
                MoveBayField.SetFocus();
                if (bayRef.empty())
                    bayMode = true;
                else
                    doMove = true;
            }
        }
        if (doMove) {
            // Once both references are used up, the screen waits for the next pallet, whether
            // it is scanned or typed.
            if (MoveNow(palletRef, bayRef)) {
                palletRef.clear();
                bayRef.clear();
                bayMode = false;
            }
            (bayMode ? MoveBayField : MovePalletField).SetFocus();
        }
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, "BACK"))
            ScreenActive = false;
    }
}

}  // namespace ostrel::stock
