// The pallet lists of a consignment or transfer: its pallets (remove one), its unconfirmed
// pallets (confirm one), the stock that could be added (add one), and its produce by brand
// and size. A handled pallet leaves the list only when the write was kept.

#include "foundation/db/failure_watch.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/membership.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/record_side.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/owner_flags.h"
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

struct PalletListScreen {
    widgets::clRFW_Screen screen;
    rfterm::Widget status;
    widgets::clRFW_MultiDropList list;
    widgets::clRFW_ButtonMenu buttons;
};

PalletListScreen ConsListScreen;
PalletListScreen TransferListScreen;

// The side's way of adding a free pallet: true when it was added (and has been said so).
using AddFree = bool (*)(const std::string& itemXID, const std::string& otherCode);

bool IsSummary(const std::string& mode) { return TextEquals(mode, "LISTSUMM"); }

std::string ListSql(const std::string& mode, const std::string& palletList) {
    if (IsSummary(mode))
        return std::string("SELECT '-1', '', ") + " CAST(SUM(Qty) AS int) AS Qty, " + " BrandRef, GradeRef,'' " +
               " FROM v_Produce_VitalData vPD, tblSummProduce, tblSummItems, tblSummary " +
               " WHERE tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
               " AND tblSummProduce.ProduceXID=vPD.ProduceXID " +
               " AND tblSummary.SummaryXID=tblSummProduce.SummaryXID " + " And tblSummItems.ItemXID in (" + palletList +
               ")" + " GROUP BY BrandRef, GradeRef, BrandSortLevel, GradeSortLevel " +
               " ORDER BY BrandSortLevel, GradeSortLevel";
    return std::string("SELECT cast(tblSummItems.ItemXID as varchar(20)), OtherCode, ") +
           " CAST(SUM(Qty) AS int) AS Qty, " + " BrandRef, GradeRef,OtherCode " +
           " FROM v_Produce_VitalData vPD, tblSummProduce, tblSummItems, tblSummary, tblItems " +
           " WHERE tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
           " AND tblSummProduce.ProduceXID=vPD.ProduceXID " + " AND tblSummary.SummaryXID=tblSummProduce.SummaryXID " +
           " AND tblSummItems.ItemXID=tblItems.ItemXID " + " And tblSummItems.ItemXID in (" + palletList + ")" +
           " GROUP BY tblSummItems.ItemXID, OtherCode, BrandRef, GradeRef, BrandSortLevel, GradeSortLevel " +
           " ORDER BY OtherCode DESC, BrandSortLevel, GradeSortLevel";
}

void BuildList(PalletListScreen& s, const std::string& header, const std::string& mode, const std::string& title,
               const std::string& palletList, const std::string& caption, bool actionRow) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 1, cols, 0, header, w, widgets::kJustifyCentre);
    CreateLabel(0, 2, cols, 0, title, w, kJustifyOwn);
    CreateLabel(0, 4, 8, 0, "Pallet#", w, kJustifyOwn);
    CreateLabel(8, 4, 4, 0, "Qty", w, kJustifyOwn);
    CreateLabel(12, 4, 5, 0, "Brand", w, kJustifyOwn);
    CreateLabel(17, 4, 9, 0, "Size", w, kJustifyOwn);
    s.status = CreateLabel(0, 14, cols, 0, "", w, kJustifyOwn);
    s.list = widgets::clRFW_MultiDropList();
    // The summary's rows are brands and sizes over all the pallets: no pallet to name or pick.
    const bool summary = IsSummary(mode);
    s.list.Setup(ListSql(mode, palletList), palletList, summary, w, 0, 5, 7, false, true,
                 {Variant(short{8}), Variant(short{4}), Variant(short{5}), Variant(short{9})});
    clList& rows = s.list.ListContents;
    for (int32_t i = 0; i < rows.GetTotalCount() && !summary; ++i)
        rows.SetVal(
            i, 1,
            Variant(rows.ReadVal(i, 1, true).ToText() + "(" + Find_Pallets(rows.ReadVal(i, 0, true).ToText()) + ")"));
    rows.AlterGroupColVal(1, " ");
    s.list.DisplayVals(w, false);
    s.buttons = widgets::clRFW_ButtonMenu();
    s.buttons.Setup(
        std::string(actionRow ? "KEY, 1,     ACTION,     " + caption + "," : "") + "KEY,  .,        BACK,       Back",
        w, 1, 12, 10, 2, 0, 1, 1, ",", "C", " - ");
    w.Draw();
}

// Where the picked pallet stands, for removing and confirming: false (after saying why) when
// it is not in the current record. A read that failed (reported) says nothing of it.
bool InCurrent(const RecordSide& side, const std::string& item) {
    const std::string holder = side.holderOf(item);
    if (holder.empty()) return false;
    if (holder == "-1") {
        widgets::ShowMessage(2, false, {Variant("Pallet not in"), Variant("any " + std::string(side.word) + " !")});
        return false;
    }
    if (!TextEquals(holder, side.current())) {
        ShowPalletInOther(side, holder, false);
        return false;
    }
    return true;
}

// For adding: false (after saying why) when some record holds the pallet already.
bool IsFree(const RecordSide& side, const std::string& item) {
    const std::string holder = side.holderOf(item);
    if (holder == "-1") return !HeldByOtherKind(side, item);
    if (TextEquals(holder, side.current()))
        widgets::ShowMessage(2, false,
                             {Variant("Pallet already in"), Variant("this " + std::string(side.word) + " !")});
    else if (!holder.empty())
        ShowPalletInOther(side, holder, false);
    return false;
}

// The mode's action on the picked pallet; true when it was handled and leaves the list.
bool ActOnPicked(const RecordSide& side, PalletListScreen& s, const std::string& mode, const std::string& item,
                 const std::string& otherCode, AddFree addFree) {
    const std::string word = side.word;
    // A sent record's lists are read: their actions change it, and are refused.
    if (!TextEquals(mode, "LISTSUMM") && RefuseIfSent(side)) return false;
    if (TextEquals(mode, "LISTPALLETS")) {
        if (!InCurrent(side, item)) return false;
        if (!side.remove(side.current(), item)) {
            ShowRefusedWrite(side, item);
            return false;
        }
        widgets::ShowMessage(2, true, {Variant("Pallet removed"), Variant("from " + word + " !")});
        RemoveListRowsByValue(s.list.ListContents, item);
        s.list.DisplayVals(*CurrentWidgets, false);
        side.refresh();
        return true;
    }
    if (TextEquals(mode, "LISTUNCONF")) {
        if (!InCurrent(side, item)) return false;
        const DbFailureWatch watch;
        const bool confirmed = side.isConfirmed(side.current(), item);
        if (watch.SawFailure()) return false;
        if (confirmed) {
            widgets::ShowMessage(2, false, {Variant("Pallet already"), Variant("confirmed !")});
            return false;
        }
        if (!side.confirm(side.current(), item)) {
            ShowRefusedWrite(side, item);
            return false;
        }
        widgets::ShowMessage(2, true, {Variant("Pallet confirmed !")});
        RemoveListRowsByValue(s.list.ListContents, item);
        s.list.DisplayVals(*CurrentWidgets, false);
        return true;
    }
    if (TextEquals(mode, "LISTUNCONS")) {
        if (!IsFree(side, item) || !addFree(item, otherCode)) return false;
        RemoveListRowsByValue(s.list.ListContents, item);
        s.list.DisplayVals(*CurrentWidgets, false);
        return true;
    }
    return false;
}

void RunPalletList(PalletListScreen& s, const RecordSide& side, const std::string& header, const std::string& mode,
                   const std::string& title, const std::string& palletList, const std::string& caption, bool actionRow,
                   AddFree addFree) {
    widgets::CurrentScreen = &s.screen;
    CurrentWidgets = &s.screen.WidgetColl;
    CurrentWidgets->RemoveAll();
    CurrentWidgets->Clear();
    rfterm::TerminalIO().RestoreScreen("TITLE");
    // A list whose rows could not be read (reported) is not drawn empty: the menu comes back.
    const DbFailureWatch watch;
    // The summary's action would be a second Back: only its Back is offered.
    BuildList(s, header, mode, title, palletList, caption, actionRow && !IsSummary(mode));
    if (watch.SawFailure()) return;

    const widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    std::string picked;
    std::string pickedCode;
    while (TermSessionOK && ScreenActive) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        s.buttons.ProcessInput();
        s.list.ProcessInput(*CurrentWidgets);
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerMultiList)) {
            picked = s.list.GetListIDVal();
            pickedCode = s.list.GetListVal(5);
            s.status.SetCaption("Pallet Selected: " + pickedCode);
        }
        if (!TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu)) {
            RefuseUntakenInput(true);
            continue;
        }
        if (TextEquals(rfw.LastInput, "BACK")) {
            ScreenActive = false;
            continue;
        }
        if (!TextEquals(rfw.LastInput, "ACTION")) continue;
        if (picked.empty()) {
            PlayRefusedTone();  // no pallet picked to act on
            continue;
        }
        ActOnPicked(side, s, mode, picked, pickedCode, addFree);
        picked.clear();
        s.status.SetCaption("");
    }
}

bool AddToConsignment(const std::string& item, const std::string& otherCode) {
    const DbFailureWatch watch;
    const bool allowed = CurrentSaleMode.empty() || ItemIsSingleVariety(item, CurrentSaleVarietyID);
    // Varieties that could not be read allow nothing, and refuse nothing: the error box has said why.
    if (watch.SawFailure()) return false;
    if (!allowed) {
        widgets::ShowMessage(2, false, {Variant("Pallet"), Variant(" not allowed in "), Variant("this repack cons")});
        return false;
    }
    if (!frmSelectBuyerOrderLine(CurrentSaleXID, item, otherCode, "ADD")) {
        // The line selection may have drawn over the list, which is never saved to restore.
        ConsListScreen.list.DisplayVals(*CurrentWidgets, false);
        return false;
    }
    widgets::ShowMessage(4, true, {Variant("Pallet added to"), Variant("consignment !")});
    if (!CurrentSaleMode.empty() && CurrentSaleVarietyID.empty()) ScreenActive = false;
    return true;
}

bool AddToTransfer(const std::string& item, const std::string&) {
    if (!AddPalletToStockTransfer(CurrentTransferXID, item)) {
        ShowRefusedWrite(TransferSide(), item);
        return false;
    }
    widgets::ShowMessage(2, true, {Variant("Pallet added to"), Variant("transfer !")});
    MaintainStockTransferProduceDNColumns(CurrentTransferXID);
    return true;
}

}  // namespace

void frmConsPalletList(const std::string& mode, const std::string& title, const std::string& palletList,
                       const std::string& actionCaption) {
    RunPalletList(ConsListScreen, SaleSide(), CurrentSaleDesc, mode, title, palletList, actionCaption,
                  stockgen::CanBuildConsignments(), AddToConsignment);
}

void frmTransferPalletList(const std::string& mode, const std::string& title, const std::string& palletList,
                           const std::string& actionCaption) {
    RunPalletList(TransferListScreen, TransferSide(), CurrentTransferDesc, mode, title, palletList, actionCaption, true,
                  AddToTransfer);
}

}  // namespace ostrel::stock
