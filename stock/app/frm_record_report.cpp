// Printing a consignment's or a stock transfer's documents: the operator picks the record from
// the popup, may type the number of copies, and a function key queues the document as a
// report job for the outside report service. The screen is built afresh on every entry, so
// the popup lists the records as they are now.

#include <optional>
#include <vector>

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/typed_figure.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/field_entry.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/popup_menu.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateField;
using widgets::CreateLabel;

// One document: the menu row's code, the report service's name for it and the first line of
// the confirmation.
struct ReportDocument {
    const char* code;
    const char* rptName;
    const char* queuedLine;
};

// What the consignment and transfer screens do differently.
struct ReportKind {
    const char* uniqueName;
    std::string popupSql;
    std::string menuRows;
    std::vector<ReportDocument> documents;
    int32_t (*locationAddress)(const std::string& id);
};

struct ReportWidgets {
    widgets::clRFW_Screen screen;
    widgets::clRFW_PopupMenu popup;
    rfterm::Widget copiesField;
    widgets::clRFW_ButtonMenu buttons;
};

ReportWidgets ConsignmentReport;
ReportWidgets TransferReport;

constexpr const char* kBackRow = "KEY,   .,     BACK,     Back";

// The receiver's reference in at most 10 characters; where that cuts it, the mark says so,
// as a row cut at the screen's edge does.
constexpr const char* kShortToEntityRef =
    " CASE WHEN length(ToEntityRef) > 10 THEN left(ToEntityRef,9) || '>' ELSE ToEntityRef END ";

ReportKind Consignments() {
    return {"Scr2e",
            std::string("SELECT SaleXID, case TransportStatusStr WHEN 'D' THEN '(D)' ELSE '' END ") +
                " || SaleRef || '-' || " + kShortToEntityRef + " || '-' || ToFPLocality " +
                " FROM v_Sale_VitalData vSVD " + " WHERE SaleXID>99999 " + " AND TransportStatusStr IN ('D','S') " +
                " ORDER BY SaleRef DESC",
            std::string("FKEY,  1,     CONADV,   Cons Advice,") + "FKEY,  2,     CONNOTE,  Cons Note," +
                "FKEY,  3,     BLANKSA,  Sales Advice," + kBackRow,
            {{"CONADV", "ConsAdvice", "Consignment Advice"},
             {"CONNOTE", "ConsNote", "Consignment Note"},
             {"BLANKSA", "BlankSA", "Blank Sales Advice"}},
            GetSaleLocationAddressID};
}

ReportKind Transfers() {
    return {"Scr2f",
            std::string("SELECT StockTransferXID, case TransportStatusStr WHEN 'D' THEN '(D)' ELSE '' END ") +
                " || TransferRef || '-' || " + kShortToEntityRef + " || '-' || ToFPLocality " +
                " FROM v_StockTransfer_VitalData vSVD " + " WHERE StockTransferXID>99999 " +
                " AND TransportStatusStr IN ('D','S') " + " ORDER BY TransferRef DESC",
            std::string("FKEY,  1,     TRFADV,   Transfer Advice,") + "FKEY,  2,     TRFNOTE,   Transfer Con Note," +
                kBackRow,
            {{"TRFADV", "TransferAdvice", "Transfer Advice"}, {"TRFNOTE", "TransferNote", "Transfer Note"}},
            GetTransferLocationAddressID};
}

void BuildReportScreen(const ReportKind& kind, ReportWidgets& rw) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    CreateLabel(0, 1, widgets::TermCols, 0, "PRINT REPORT", w, widgets::kJustifyCentre);
    rw.popup = widgets::clRFW_PopupMenu();
    rw.popup.ResetAndFillMenuFromSQL(kind.popupSql);
    rw.popup.ConfigureAndStoreMenu("MenuCons");
    rw.popup.CreateMenuPopup(1, 2, 22, 6, w, 1);
    CreateLabel(3, 4, 8, 0, "Copies:", w, widgets::kJustifyOwn);
    rw.copiesField = CreateField(10, 4, 2, 1, "1", w);
    rw.buttons = widgets::clRFW_ButtonMenu();
    rw.buttons.Setup(kind.menuRows, w, 1, 7, static_cast<int16_t>(widgets::TermCols - 1), 2, 0, 0, 0, ",", "L", " - ");
    // "2 - Cons Note" answers to 2 as its caption says: the tty's F2 types a barcode.
    rw.buttons.KeysChooseFunctionRows = true;
}

// Copies are a whole count below 10 (none among them).
constexpr int64_t kMostCopies = 9;

// The field shows the count the next job takes, whatever was typed into it.
void ShowCopies(ReportWidgets& rw, int16_t copies) { rw.copiesField.SetDisplayText(std::to_string(copies)); }

// Writes the document's report job; true when the row was written (a refusal has been
// reported by the runner).
bool QueueReport(const ReportKind& kind, const ReportDocument& doc, const std::string& chosenID, int16_t copies) {
    return gen2::ODBC_RunSQL("INSERT INTO tblJobsReports (RptName,ParamList,NumCopies, LocationAddressID) " +
                             std::string("VALUES (") + sql::Text(doc.rptName) + "," + q(Variant(chosenID)) + "," +
                             sql::Number(copies) + ", " + sql::Number(kind.locationAddress(chosenID)) + ")");
}

const ReportDocument* DocumentOf(const ReportKind& kind, const std::string& code) {
    for (const ReportDocument& doc : kind.documents)
        if (TextEquals(code, doc.code)) return &doc;
    return nullptr;
}

void RunReportScreen(const ReportKind& kind, ReportWidgets& rw) {
    rw.screen.ScrSaved = false;
    if (!SetUpScreen(rw.screen, kind.uniqueName, [&] { BuildReportScreen(kind, rw); })) return;
    std::string chosenID = rw.popup.GetIDVal(1);
    int16_t chosenEntry = 1;
    int16_t copies = 1;
    // A count refused as it was sent ahead of a document key: that key queues nothing.
    widgets::FieldEntryRefusal refusal;
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    while (TermSessionOK && ScreenActive) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        rw.buttons.ProcessInput();
        if (rw.popup.InputMatch()) {
            chosenID = rw.popup.GetIDVal(-1);
            chosenEntry = SafeCInt(rfw.LastInput);
        }
        const bool afterRefusedAhead = refusal.NextEvent();
        if (TextEquals(rfw.LastInputTypeStr, "FIELD") && rfw.LastWidgetID == rw.copiesField.WidgetID()) {
            if (const std::optional<int64_t> typed = ReadWholeFigure(rfw.LastInput, 0, kMostCopies)) {
                copies = static_cast<int16_t>(*typed);
                ShowCopies(rw, copies);
            } else {
                refusal.Refuse(rw.copiesField, std::to_string(copies));
            }
        }
        if (!TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu)) continue;
        if (const ReportDocument* doc = DocumentOf(kind, rfw.LastInput)) {
            // Confirmed only once the job is in the table; after a refusal the typed count
            // still stands for the next try.
            if (!afterRefusedAhead && QueueReport(kind, *doc, chosenID, copies)) {
                widgets::ShowMessage(2, false, {Variant(doc->queuedLine), Variant("Queued")});
                copies = 1;
                ShowCopies(rw, copies);
            }
        } else if (TextEquals(rfw.LastInput, "BACK")) {
            ScreenActive = false;
        }
        if (ScreenActive) {
            rw.popup.PopupObject.SetInitialValue(std::to_string(chosenEntry));
            CurrentWidgets->Draw();
        }
    }
}

}  // namespace

void frmConsReport() { RunReportScreen(Consignments(), ConsignmentReport); }

void frmTransferReport() { RunReportScreen(Transfers(), TransferReport); }

}  // namespace ostrel::stock
