// The working menus of one consignment and of one stock transfer: three header lines (its
// description, its ETA and status, its number of pallets) over the numbered entries.

#include <array>
#include <functional>

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"
#include "stock/app/lookup_values.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/owner_flags.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

// The buyer whose consignments are repacks by number, and the entity type of repack buyers.
constexpr int32_t kRepackBuyer = 25;
constexpr const char* kRepackBuyerType = "118";

// The header labels are kept so that MenuPass can change their captions on a screen that is
// already built. The numbered entries and Exit are separate button menus, and both are offered
// each event.
struct RecordMenu {
    widgets::clRFW_Screen screen;
    std::array<rfterm::Widget, 3> header;
    widgets::clRFW_ButtonMenu entries;
    widgets::clRFW_ButtonMenu exit;
};

// These outlive a single visit: a later visit finds the widgets as the last one left them, so
// whatever can differ between records has to be set again on each pass.
RecordMenu ConsignmentMenu;
RecordMenu TransferMenu;

// The consignment rows that this owner's flags and the consignment's mode include; composed
// when the menu is first drawn in the process.
std::string ConsignmentRows() {
    const bool build = stockgen::CanBuildConsignments();
    const bool confirmLoading = stockgen::CanConfirmLoading();
    std::string rows;
    // Adding has one row at most: key 0 adds when loading is not confirmed here, key 1 adds and
    // confirms when it is, and without the build flag there is neither.
    if (build && !confirmLoading) rows += "KEY,   0,       ADD,        Add,";
    if (build && confirmLoading) rows += "KEY,   1,       ADDCONF,    Add && Confirm,";
    if (CurrentSaleMode.empty() && stockgen::QORLinked_SM_PK()) rows += "KEY,   1,       SHWBO,    Show Buyer Order,";
    if (build) rows += "KEY,   2,       REMOVE,     Remove,";
    // Confirm, Unconfirm and List Unconfirmed go together: all three drop out under
    // confirmLoading.
    if (!confirmLoading) rows += "KEY,   3,       CONFIRM,     Confirm,";
    if (!confirmLoading) rows += "KEY,   4,       UNCONFIRM,     Unconfirm,";
    if (build) rows += "KEY,   5,       LISTUNCONS ,List Unallocated,";
    rows += "KEY,   6,       LISTPALLETS,List Pallets,";
    if (!confirmLoading) rows += "KEY,   7,       LISTUNCONF,     List Unconfirmed,";
    rows += "KEY,   8,       LISTSUMM,   Stock Summary,";
    if (build) rows += "KEY,   9,       SEND,     Send Consignment";
    return rows;
}

// Unlike the consignment's rows, these depend on no flag or mode. The adjacent literals join into
// one string, so the comma ending each row but the last is what parts it from the next.
constexpr const char* kTransferRows =
    "KEY,   0,       ADD,        Add,"
    "KEY,   1,       ADDCONF,    Add && Confirm,"
    "KEY,   2,       REMOVE,     Remove,"
    "KEY,   3,       CONFIRM,    Confirm,"
    "KEY,   4,       UNCONFIRM,  Unconfirm,"
    "KEY,   5,       LISTUNCONS ,List Unallocated,"
    "KEY,   6,       LISTPALLETS,List Pallets,"
    "KEY,   7,       LISTUNCONF, List Unconfirmed,"
    "KEY,   8,       LISTSUMM,   Stock Summary,"
    "KEY,   9,       SEND,       Send Transfer";

// Draws into CurrentWidgets, so it has to run as SetUpScreen's builder, once the menu's own screen
// is the current one.
void BuildRecordMenu(RecordMenu& menu, const std::array<std::string, 3>& lines, const std::string& rows) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    for (int16_t i = 0; i < 3; ++i)
        menu.header[i] = widgets::CreateLabel(0, i, cols, 0, lines[i], w, widgets::kJustifyCentre);
    menu.entries = widgets::clRFW_ButtonMenu();
    menu.entries.Setup(rows, w, 1, 3, static_cast<int16_t>(cols - 1), 1, 0, 0, 0, ",", "L", " - ");
    menu.exit = widgets::clRFW_ButtonMenu();
    menu.exit.Setup("KEY,   .,       EXIT,       Exit", w, 1, 13, static_cast<int16_t>(cols - 1), 2, 0, 0, 0, ",", "L",
                    " - ");
}

// One pass: the screen set up with the header of now, one event read and offered to the two
// menus. False when the session was lost.
bool MenuPass(RecordMenu& menu, const char* uniqueName, const std::array<std::string, 3>& lines,
              const std::function<std::string()>& rows) {
    // The rows are composed inside the builder, so a pass that does not build the screen never
    // calls rows().
    SetUpScreen(
        menu.screen, uniqueName, [&] { BuildRecordMenu(menu, lines, rows()); }, nullptr, "BLANKSCR");
    // Labels just built already carry these lines. Otherwise they still show an earlier pass,
    // perhaps another record or "Pallets: 12" after a thirteenth was added.
    if (!menu.screen.ScrJustSaved)
        for (size_t i = 0; i < lines.size(); ++i) menu.header[i].SetCaption(lines[i]);
    ReadScreenEvent();
    if (!TermSessionOK) return false;
    // Whichever menu takes the event leaves its marker and the row's code in clRFW_Global, where
    // Chosen and MenuChoice look for them afterwards.
    menu.entries.ProcessInput();
    menu.exit.ProcessInput();
    return true;
}

// Each column has its own isnull because one null would make the whole concatenation null: no ETA
// and status "D" gives "ETA:  D". When no row is found the line is empty.
std::string EtaLine(const std::string& view, const std::string& idColumn, const std::string& id) {
    const Variant line = gen2::ReturnRec(std::string("SELECT 'ETA:' || isnull(dbo.f_FormatDate (ETA,'dd/m'),'') ") +
                                         " || '  ' || isnull(TransportStatus,'') " + " FROM " + view + " vSV " +
                                         " WHERE " + idColumn + " = " + IdSql(id));
    return line.IsNull() ? "" : line.ToText();
}

// Gives "S" for the repack buyer, "B" for a buyer of the repack type, and empty for an ordinary
// sale. A missing buyer counts as 0. Any non-empty mode makes AddToConsignment check the pallet's
// variety. A failed read is not told apart here; the caller's watch does that.
std::string SaleMode(const std::string& saleXID) {
    const int32_t buyer =
        nz(ReturnRecVal("SELECT ToEntityID  FROM tblSales  WHERE SaleXID=" + IdSql(saleXID)), Variant(0)).ToLong();
    if (buyer == kRepackBuyer) return "S";
    return nz(ReturnRecVal("SELECT 'B' as x1 FROM tblEntities  WHERE EntityID=" + std::to_string(buyer) +
                           " AND EntityTypeID=" + kRepackBuyerType),
              Variant(""))
        .ToText();
}

// The number of pallets as read now; no number when the read failed (reported), rather than 0.
std::string PalletCountText(int64_t (*count)(const std::string&), const std::string& id, int64_t& kept) {
    // The watch has to exist before the count runs. The count goes into kept even when the text
    // comes back blank.
    const DbFailureWatch watch;
    kept = count(id);
    return watch.SawFailure() ? "" : std::to_string(kept);
}

// True for a row of either menu, Exit included, so callers test the codes they handle themselves
// first.
bool MenuChoice() { return TextEquals(widgets::clRFW_Global::Instance().LastInputTypeStr, widgets::kMarkerButtonMenu); }

// The marker is compared as well as the code, since LastInput also holds input that did not come
// from a menu.
bool Chosen(const char* code) {
    const widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    return TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, code);
}

}  // namespace

void frmConsignmentMenu() {
    // The mode decides what may be added: a consignment that could not be read (reported) is
    // not worked on.
    const DbFailureWatch watch;
    // The mode comes first because the variety lookup takes it. Both stay in globals that
    // AddToConsignment reads later.
    CurrentSaleMode = SaleMode(CurrentSaleXID);
    CurrentSaleVarietyID = GetSaleVarietyID(CurrentSaleXID, CurrentSaleMode);
    CurrentSaleDesc = GetSaleDescription(CurrentSaleXID);
    const std::string eta = EtaLine("v_Sale_VitalData", "SaleXID", CurrentSaleXID);
    if (watch.SawFailure()) return;
    while (TermSessionOK && ScreenActive) {
        // Counted on every pass, since the last choice may have added or removed pallets; the
        // description and ETA stay as read on entry.
        const std::string count =
            "Pallets: " + PalletCountText(GetSalePalletCount, CurrentSaleXID, CurrentSalePalletCount) +
            (CurrentSaleMode.empty() ? "" : "  (Repack)");
        if (!MenuPass(ConsignmentMenu, "Scr3", {CurrentSaleDesc, eta, count}, ConsignmentRows)) break;
        if (Chosen("SHWBO")) {
            frmShowBuyerOrder(CurrentSaleXID);
            // A screen closes by clearing ScreenActive, as the pallet list does on BACK; without
            // setting it again this menu would close too.
            ScreenActive = true;
        } else if (Chosen("EXIT")) {
            ScreenActive = false;
        } else if (Chosen("SEND")) {
            ScreenActive = ConsignmentSendChosen();
        } else if (MenuChoice()) {
            // Every remaining row is handed on by its code. ScreenActive is not set again
            // afterwards, so the value the work leaves decides whether the menu stays.
            ConsignmentPalletWork(widgets::clRFW_Global::Instance().LastInput);
        } else {
            RefuseUntakenInput();
        }
    }
}

// Follows the consignment menu's course without a mode or variety: CurrentTransferXID must be set
// beforehand, and a failed read of the description or ETA returns before anything is drawn.
void frmTransferMenu() {
    const DbFailureWatch watch;
    CurrentTransferDesc = GetTransferDescription(CurrentTransferXID);
    const std::string eta = EtaLine("v_StockTransfer_VitalData", "StockTransferXID", CurrentTransferXID);
    if (watch.SawFailure()) return;
    while (TermSessionOK && ScreenActive) {
        const std::string count =
            "Pallets: " + PalletCountText(GetTransferPalletCount, CurrentTransferXID, CurrentTransferPalletCount);
        if (!MenuPass(TransferMenu, "Scr4", {CurrentTransferDesc, eta, count},
                      [] { return std::string(kTransferRows); }))
            break;
        if (Chosen("EXIT"))
            ScreenActive = false;
        else if (Chosen("SEND"))
            ScreenActive = TransferSendChosen();
        else if (MenuChoice())
            TransferPalletWork(widgets::clRFW_Global::Instance().LastInput);
        else
            RefuseUntakenInput();
    }
}

}  // namespace ostrel::stock
