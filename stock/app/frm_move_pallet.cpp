// Moving a pallet or bin to a store bay: the pallet by scan or its field, then the bay by
// scan, its field or the bay popup (or the bay first); the move is confirmed with the number
// of items now in the bay.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/lookup_values.h"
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
    rfterm::TerminalIO().TakesTypedText();  // a reference typed outside the fields is taken as its scan
}

bool IsEntry(const widgets::clRFW_Global& rfw) {
    return TextEquals(rfw.LastInputTypeStr, "BARCODE") || TextEquals(rfw.LastInputTypeStr, "FIELD");
}

// The two references the screen asks for. The `*` and the focus stand on the field of the one
// asked for next, so that a scan and what is typed go where the screen says.
enum class Ref { Pallet, Bay };

Ref Other(Ref kind) { return kind == Ref::Pallet ? Ref::Bay : Ref::Pallet; }

rfterm::Widget& FieldOf(Ref kind) { return kind == Ref::Pallet ? MovePalletField : MoveBayField; }

void MarkActiveField(Ref asked) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, kPalletRow, asked == Ref::Pallet ? "*" : " ", 1);
    terminal.PrintAt(0, kBayRow, asked == Ref::Bay ? "*" : " ", 1);
}

// The bay whose barcode reference this is; empty when none (or refused).
std::string BayIDOf(const std::string& bayRef) {
    const Variant id =
        gen2::ReturnRec("SELECT BayID FROM tblCoolroomBays WHERE _BarcodeBayRef = " + q(Variant(bayRef)));
    return stockgen::mt_or_0(id) ? "" : id.ToText();
}

// The bay of this identifier as it stands now (the list was read when the screen was first
// drawn); empty when it is gone.
std::string BayWithID(const std::string& bayID) {
    if (bayID.empty()) return "";
    const Variant id = gen2::ReturnRec("SELECT BayID FROM tblCoolroomBays WHERE BayID = " + IdSql(bayID));
    return stockgen::mt_or_0(id) ? "" : id.ToText();
}

// What the reference names: the pallet's item or the bay; empty when it names none.
std::string Look(Ref kind, const std::string& ref) {
    if (ref.empty()) return "";
    return kind == Ref::Pallet ? ItemXIDFromBarcode(ref, false) : BayIDOf(ref);
}

// A reference held, with what it names (the pallet's item or the bay), as it was looked up
// when given.
struct HeldRef {
    std::string ref;
    std::string found;
};

// The screen's state for one visit: the references held and the field asked for next.
struct MoveState {
    HeldRef pallet;
    HeldRef bay;
    Ref asked = Ref::Pallet;

    HeldRef& Held(Ref kind) { return kind == Ref::Pallet ? pallet : bay; }
};

// A reference that names nothing is refused aloud, the pallet as a pallet and the bay as a
// bay; the screen then holds none of that kind and asks for it again, its field blank.
void Refuse(MoveState& state, Ref kind, const std::string& ref) {
    const char* subject = kind == Ref::Pallet ? "Pallet or Bin " : "Storage Bay ";
    widgets::ShowMessage(2, false, {Variant(subject), Variant(q(Variant(ref))), Variant(" does not exist !")});
    state.Held(kind) = {};
    FieldOf(kind).SetDisplayText("");
    if (kind == Ref::Pallet) MovePalletInfoLabel.SetCaption("");
    state.asked = kind;
}

// Moves the held pallet into the held bay, as each was found when given. A move that failed
// (reported) says nothing of the pallet or the bay: both references stay.
void MoveNow(MoveState& state) {
    const int64_t count = cmdMove_Click(state.bay.found, state.pallet.found);
    if (count < 0) return;
    widgets::ShowMessage(
        0, false, {Variant("Moved !"), Variant(std::to_string(count) + " items "), Variant("in bay " + state.bay.ref)});
    rfterm::TerminalIO().RestoreScreen("Scr2a");
    // Both references are used up: the screen waits for the next pallet, scanned or typed.
    state = MoveState{};
}

// A reference that names something: kept and shown in its field. Once both are held the
// pallet moves.
void Hold(MoveState& state, Ref kind, HeldRef held) {
    FieldOf(kind).SetDisplayText(held.ref);
    if (kind == Ref::Pallet) MovePalletInfoLabel.SetCaption(Find_Pallets(held.found));
    state.Held(kind) = std::move(held);
    // The other one asked for next; with both held, this one again should the move not run.
    state.asked = state.Held(Other(kind)).ref.empty() ? Other(kind) : kind;
    if (state.asked == kind) MoveNow(state);
}

// A reference given: kept and shown in its field, refused, or (a scan that belongs to no field
// and names the other kind) taken as the other. Once both are held the pallet moves.
void Take(MoveState& state, Ref kind, const std::string& ref, bool eitherKind) {
    // A field sent as it shows the reference held is that reference still: a bay chosen from
    // the list shows its name there, which is no barcode reference.
    if (!eitherKind && !ref.empty() && ref == state.Held(kind).ref) return Hold(state, kind, state.Held(kind));
    const DbFailureWatch watch;
    std::string found = Look(kind, ref);
    if (found.empty() && eitherKind && !watch.SawFailure()) {
        found = Look(Other(kind), ref);
        if (!found.empty()) kind = Other(kind);
    }
    if (watch.SawFailure()) return;
    if (found.empty()) return Refuse(state, kind, ref);
    Hold(state, kind, {ref, found});
}

// A bay chosen from the list: known by its identifier, and named by the text the list shows.
void TakeChosenBay(MoveState& state, const std::string& name, const std::string& bayID) {
    const DbFailureWatch watch;
    const std::string found = BayWithID(bayID);
    if (watch.SawFailure()) return;
    if (found.empty()) return Refuse(state, Ref::Bay, name);
    Hold(state, Ref::Bay, {name, found});
}

}  // namespace

void frmMovePallet() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    MoveState state;
    if (!SetUpScreen(MovePalletScreen, "Scr2a", BuildMovePallet)) return;
    if (MovePalletScreen.ScrJustSaved) MovePalletField.SetFocus();
    while (TermSessionOK && ScreenActive) {
        MarkActiveField(state.asked);
        ReadScreenEvent();
        if (!TermSessionOK) break;
        MoveBackButton.ProcessInput();
        rfw.TakeKeyedTextAsScan();
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 5, " ", 1);
        terminal.PrintAt(0, 8, " ", 1);
        const bool noWidget = rfw.LastWidgetID == -1;
        const std::string ref = stockgen::StripLeadingTrailingCharsFromString(rfw.LastInput);
        bool given = true;
        if (MoveBayPopup.InputMatch()) {
            TakeChosenBay(state, MoveBayPopup.GetMenuVal(-1), MoveBayPopup.GetIDVal(-1));
        } else if (IsEntry(rfw) && noWidget) {
            Take(state, state.asked, ref, true);
        } else if (TextEquals(rfw.LastInputTypeStr, "FKEY") && TextEquals(rfw.LastInput, "ENTER")) {
            Take(state, state.asked, "", false);  // Enter with nothing typed gives an empty reference
        } else if (IsEntry(rfw) && rfw.LastWidgetID == MoveBayField.WidgetID()) {
            Take(state, Ref::Bay, ref, false);
        } else if (IsEntry(rfw) && rfw.LastWidgetID == MovePalletField.WidgetID()) {
            Take(state, Ref::Pallet, ref, false);
        } else {
            given = false;
        }
        // After every reference, taken or refused, the focus stands where the `*` does; other
        // keys leave it where the operator put it.
        if (given) FieldOf(state.asked).SetFocus();
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, "BACK"))
            ScreenActive = false;
    }
}

}  // namespace ostrel::stock
