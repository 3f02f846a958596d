// The send screens of a consignment and of a stock transfer: the freight spaces, the sent date
// and the count of each container type that goes with the load, then Send or Back.

#include <array>
#include <optional>
#include <vector>

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/gendb.h"
#include "foundation/tables/gen2_cl_list.h"
#include "foundation/values/helpers.h"
#include "foundation/values/typed_figure.h"
#include "stock/app/date_entry.h"
#include "stock/app/lookup_values.h"
#include "stock/app/screens.h"
#include "stock/app/send_record.h"
#include "stock/app/stock_lookups.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/field_entry.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateField;
using widgets::CreateLabel;

// Rows of containers with widgets on the screen; further container types are sent with the
// count the view gives.
constexpr size_t kShownContainers = 3;

struct SendScreen {
    widgets::clRFW_Screen screen;
    std::array<rfterm::Widget, 3> heading;
    rfterm::Widget freightField;
    rfterm::Widget dateField;
    std::array<rfterm::Widget, kShownContainers> containerLabel;
    std::array<rfterm::Widget, kShownContainers> containerField;
    widgets::clRFW_ButtonMenu buttons;
};

SendScreen ConsignmentSend;
SendScreen TransferSend;

// Where the two screens differ beyond the send itself.
struct SendScreenKind {
    const SendKind& send;
    SendScreen& widgets;
    const char* uniqueName;
    const char* sentMessage;
    const std::string& id;
    std::string& description;
    int64_t& palletCount;
    std::string (*describe)(const std::string&);
    int64_t (*countPallets)(const std::string&);
};

struct SendEntries {
    std::string sendLine;
    Variant sentDate;  // the stored one or today's, until a date is typed
    std::string sentDateText;
    std::string freightText;
    std::string freightSql;
    gen2::clList containers;
    std::vector<int32_t> quantities;
};

std::string Where(const SendKind& kind, const std::string& id) {
    return std::string(" WHERE ") + kind.keyColumn + " = " + IdSql(id);
}

void ReadEntries(const SendScreenKind& k, SendEntries& e) {
    const Variant line =
        gen2::ReturnRec(std::string("SELECT 'Send ' || isnull(dbo.f_FormatDate (SentDate,'dd/m'),'') || ' ' || "
                                    "isnull(TransportStatus,'') ") +
                        " FROM " + k.send.vitalView + " vSV " + Where(k.send, k.id));
    e.sendLine = line.IsNull() ? "" : line.ToText();
    const Variant stored =
        ReturnRecVal(std::string("SELECT SentDate ") + " FROM " + k.send.table + Where(k.send, k.id));
    e.sentDate = mt(stored) ? Variant(Today()) : stored;
    e.sentDateText = DateText(e.sentDate.ToDate());
    e.freightText =
        nz(ReturnRecVal(std::string("SELECT FreightChargeUnitCount ") + " FROM tblCarrierTrips, " + k.send.tripView +
                        " vCP " + " WHERE tblCarrierTrips.CarrierTripXID = vCP.CarrierTripXID " +
                        " AND ProcessXID = " + IdSql(k.id) + " ORDER BY tblCarrierTrips.CarrierTripXID"),
           Variant("0"))
            .ToText();
    // A count that could not be read leaves the trips' freight alone.
    e.freightSql = e.freightText.empty() ? "" : FreightSql(e.freightText);
    e.containers.AddRecordSet(false, std::string("SELECT * FROM ") + k.send.containerView + " WHERE " +
                                         k.send.keyColumn + "=" + IdSql(k.id) + " ORDER BY ItemTypeID");
    for (int32_t n = 0; n < e.containers.GetTotalCount(); ++n)
        e.quantities.push_back(nz(e.containers.ReadValByFieldName(n, "PackQty"), Variant(0)).ToLong());
}

void BuildSendScreen(const SendScreenKind& k, const std::array<std::string, 3>& headings, const SendEntries& e) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    SendScreen& s = k.widgets;
    for (int16_t i = 0; i < 3; ++i)
        s.heading[i] = CreateLabel(0, i, widgets::TermCols, 0, headings[i], w, widgets::kJustifyCentre);
    CreateLabel(0, 4, 16, 0, "Freight Spaces:", w, widgets::kJustifyOwn);
    s.freightField = CreateField(16, 4, 5, 1, e.freightText, w);
    CreateLabel(0, 5, 16, 0, "Sent Date:", w, widgets::kJustifyOwn);
    s.dateField = CreateField(16, 5, 7, 1, e.sentDateText, w);
    for (size_t n = 0; n < kShownContainers; ++n) {
        const auto row = static_cast<int16_t>(7 + n);
        s.containerLabel[n] = CreateLabel(0, row, 20, 0, "-", w, widgets::kJustifyOwn);
        s.containerField[n] = CreateField(20, row, 5, 1, "-", w);
    }
    s.buttons = widgets::clRFW_ButtonMenu();
    s.buttons.Setup("KEY,   1,       SEND,       Send,KEY,   2,       EXIT,       Back", w, 1, 11, 11, 2, 1, 1, 2, ",",
                    "L", " - ");
}

void ShowContainerRows(const SendScreenKind& k, const SendEntries& e) {
    SendScreen& s = k.widgets;
    for (size_t n = 0; n < kShownContainers; ++n) {
        const bool shown = n < e.quantities.size();
        s.containerLabel[n].SetState("", shown ? 0 : 1);
        s.containerField[n].SetState("", shown ? 0 : 1);
        if (!shown) continue;
        s.containerLabel[n].SetCaption(
            nz(e.containers.ReadValByFieldName(static_cast<int32_t>(n), "PackTypeRef"), Variant("")).ToText());
        s.containerField[n].SetDisplayText(std::to_string(e.quantities[n]));
    }
}

// Freight spaces are counted in halves too, up to what the field holds; the containers that go
// out are a whole count held in 16 bits.
constexpr double kMostFreightSpaces = 99999;
constexpr int64_t kMostContainers = 32767;

// The screen's refusal of a typed text that is no date.
constexpr const char* kEnterSentDate = "Enter a Sent Date !";

// A typed figure is taken when it is one of its field's kind and range; anything else is
// refused and the field keeps the value it held, the one the send writes.
void TakeFieldEntry(const SendScreenKind& k, SendEntries& e, widgets::FieldEntryRefusal& refusal) {
    const widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    if (!TextEquals(rfw.LastInputTypeStr, "FIELD")) return;
    SendScreen& s = k.widgets;
    if (rfw.LastWidgetID == s.freightField.WidgetID()) {
        if (ReadDecimalFigure(rfw.LastInput, 0, kMostFreightSpaces)) {
            e.freightText = rfw.LastInput;
            e.freightSql = FreightSql(e.freightText);
        } else {
            refusal.Refuse(s.freightField, e.freightText);
        }
    }
    for (size_t n = 0; n < kShownContainers && n < e.quantities.size(); ++n) {
        if (rfw.LastWidgetID != s.containerField[n].WidgetID()) continue;
        if (const std::optional<int64_t> typed = ReadWholeFigure(rfw.LastInput, 0, kMostContainers))
            e.quantities[n] = static_cast<int32_t>(*typed);
        else
            refusal.Refuse(s.containerField[n], std::to_string(e.quantities[n]));
    }
    if (rfw.LastWidgetID == s.dateField.WidgetID()) {
        if (const std::optional<DateValue> typed = ReadDayMonthYearFigure(rfw.LastInput)) {
            e.sentDateText = rfw.LastInput;
            e.sentDate = Variant(*typed);
        } else {
            refusal.Refuse(s.dateField, e.sentDateText, {Variant(kEnterSentDate)});
        }
    }
}

std::vector<SentContainer> SentContainers(const SendEntries& e) {
    std::vector<SentContainer> sent;
    for (size_t n = 0; n < e.quantities.size(); ++n)
        sent.push_back({e.containers.ReadValByFieldName(static_cast<int32_t>(n), "ItemTypeID"), e.quantities[n]});
    return sent;
}

// Sends the record; true when it was sent. A send that failed (reported) keeps nothing.
bool Send(const SendScreenKind& k, const SendEntries& e) {
    widgets::ShowMessageNoWait({Variant("Please wait ...")});
    const bool sent = SendRecord(k.send, k.id, e.sentDate.ToDate(), e.freightSql, SentContainers(e));
    widgets::RestoreMessageScreen();
    if (sent) widgets::ShowMessage(2, false, {Variant(k.sentMessage)});
    return sent;
}

bool frmSendRecord(const SendScreenKind& k) {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    SendEntries e;
    // What the screen shows and the send writes is read first: after a failed read (reported)
    // nothing is offered for sending.
    const DbFailureWatch watch;
    k.description = k.describe(k.id);
    k.palletCount = k.countPallets(k.id);
    ReadEntries(k, e);
    if (watch.SawFailure()) return false;
    const std::array<std::string, 3> headings{k.description, e.sendLine, "Pallets: " + std::to_string(k.palletCount)};
    SendScreen& s = k.widgets;
    if (!SetUpScreen(s.screen, k.uniqueName, [&] { BuildSendScreen(k, headings, e); })) return false;
    if (!s.screen.ScrJustSaved) {
        for (size_t i = 0; i < headings.size(); ++i) s.heading[i].SetCaption(headings[i]);
        s.freightField.SetDisplayText(e.freightText);
        s.dateField.SetDisplayText(e.sentDateText);
    }
    ShowContainerRows(k, e);

    bool sent = false;
    widgets::FieldEntryRefusal refusal;
    while (TermSessionOK && ScreenActive) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        const bool afterRefusal = refusal.NextEvent();
        s.buttons.ProcessInput();
        TakeFieldEntry(k, e, refusal);
        if (!TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu)) continue;
        if (TextEquals(rfw.LastInput, "EXIT")) {
            ScreenActive = false;
        } else if (TextEquals(rfw.LastInput, "SEND") && !afterRefusal) {
            sent = Send(k, e);
            ScreenActive = false;
        }
    }
    return sent;
}

}  // namespace

bool frmSendConsignment() {
    return frmSendRecord({kSendConsignment, ConsignmentSend, "Scr3c", "Consignment Sent !", CurrentSaleXID,
                          CurrentSaleDesc, CurrentSalePalletCount, GetSaleDescription, GetSalePalletCount});
}

bool frmSendTransfer() {
    return frmSendRecord({kSendTransfer, TransferSend, "Scr4c", "Transfer Sent !", CurrentTransferXID,
                          CurrentTransferDesc, CurrentTransferPalletCount, GetTransferDescription,
                          GetTransferPalletCount});
}

}  // namespace ostrel::stock
