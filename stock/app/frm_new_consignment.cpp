// A new consignment: the next number of the consignment stream (or one typed), the sent date,
// the buyer, one of the buyer's delivery places and the carrier; Create writes it and opens
// its menu, Back gives the number back.

#include <optional>
#include <utility>

#include "domain/number_stream.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/typed_figure.h"
#include "stock/app/add_cons.h"
#include "stock/app/date_entry.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/library_variants.h"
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
using widgets::kJustifyOwn;

widgets::clRFW_Screen NewConsScreen;
rfterm::Widget NewConsRefField;
rfterm::Widget NewConsDateField;
widgets::clRFW_PopupMenu NewConsBuyerPopup;
widgets::clRFW_PopupMenu NewConsDelivPopup;
widgets::clRFW_PopupMenu NewConsCarrierPopup;
widgets::clRFW_ButtonMenu NewConsButtons;

// The entity type of buyers.
constexpr const char* kBuyerType = "109";

struct NewConsState {
    int32_t carrierDefault = 0;
    int32_t buyerDefault = 0;
    int32_t consNS = kFreeEntryStreamID;
    std::string saleRef;
    std::string sentDateText;
    DateValue sentDate;
    std::string buyerEntityID;
    std::string carrierEntityID;
    std::string delivLocationID;
    // A typed number that the stream has not taken (refused, or it could not be asked): Create
    // asks again and writes only a number the stream took, so that nothing is written under a
    // number another screen holds, nor the number offered before committed in its place.
    bool typedNotTaken = false;
    // The consignment of a Create whose COMMIT answer was lost, while it is not known whether
    // it is on file: Create looks for it before it writes anything.
    std::string saleXIDNotKnown;
};

std::string DefaultFirst(const char* idColumn, int32_t defaultID, bool inOrder) {
    if (defaultID == 0) return "";
    const std::string test =
        std::string("CASE WHEN ") + idColumn + "=" + std::to_string(defaultID) + " THEN 0 ELSE 1 END";
    return inOrder ? test + ", " : ", " + test + " ";
}

std::string BuyerSql(int32_t buyerDefault) {
    return "SELECT DISTINCT tE.EntityID, tE.EntityRef " + DefaultFirst("tE.EntityID", buyerDefault, false) +
           " FROM tblEntities tE " + " WHERE EntityTypeID=" + kBuyerType + " " + " AND EntityID > 99999 " +
           " ORDER BY " + DefaultFirst("tE.EntityID", buyerDefault, true) + " EntityRef ";
}

std::string CarrierSql(int32_t carrierDefault) {
    return "SELECT DISTINCT EntityID, EntityRef " + DefaultFirst("EntityID", carrierDefault, false) +
           " FROM tblCostCarriers, tblEntities " + " WHERE tblEntities.EntityID = tblCostCarriers.TPEntityID " +
           " AND EntityID > 99999 " + " ORDER BY " + DefaultFirst("EntityID", carrierDefault, true) + " EntityRef ";
}

std::string DeliverySql(const std::string& buyerEntityID) {
    if (buyerEntityID.empty()) return "SELECT LocationID, '' as descr FROM vlkup_CostCarrierLegs WHERE 0=1";
    return std::string("SELECT LocationID, LocationDesc || '-' || Region as Descr ") + " FROM vlkup_Locations " +
           " WHERE LocationID > 100 " + " AND EntityID = " + sql::Number(Variant(buyerEntityID)) +
           " AND LocationTypeID = 105 " + " ORDER BY LocationDesc";
}

// The buyer's places, the first of them shown: the one a Create writes until another is
// picked, not the position picked in the list before.
void FillDeliveryPlaces(const std::string& buyerEntityID) {
    NewConsDelivPopup.ResetAndFillMenuFromSQL(DeliverySql(buyerEntityID));
    NewConsDelivPopup.RefreshMenu();
    NewConsDelivPopup.PopupObject.SetInitialValue("1");
}

void ReportDuplicateNumber(const std::string& oldRef, int32_t consNS, const std::string& newRef) {
    const std::string text = "JAZ:" + ApplicationTag + ":" + "DUP SALE# FOUND - " + oldRef + " (" +
                             std::to_string(consNS) + ")" + ", generated new - " + newRef;
    gen2::ODBC_RunSQL("INSERT INTO tblCodeErrorLog (SessionXID,ErrorText,ErrorTime)  VALUES (" +
                      std::to_string(GetSessionXID()) + "," + q(Variant(text)) + "," +
                      ODBC_DateTime(Variant(DateValue::Now())) + ")");
}

// Numbers passed over before the screen gives up and proposes none, as many as the stream
// itself passes over when it hands out one.
constexpr int kNumbersInUseAtMost = 100;

// Any consignment's number, whatever its stream: Create refuses a number that one holds.
bool ConsignmentHolds(const std::string& saleRef) {
    return !mt(gen2::ReturnRec("SELECT SaleXID FROM tblSales  WHERE SaleRef= " + q(Variant(saleRef))));
}

// The next number of the stream. A number that a consignment already holds is used up, so
// that the stream passes over it from now on, and the next one taken, until one that Create
// will take.
void ProposeNumber(NewConsState& s, clNextStreamID& stream) {
    stream.SetInitialVals(s.consNS, Variant(""), false, false);
    s.saleRef = stream.UpdateRefAuto(s.consNS, Variant(s.saleRef));
    for (int passed = 0; !s.saleRef.empty() && ConsignmentHolds(s.saleRef); ++passed) {
        const std::string oldRef = s.saleRef;
        stream.commitNextStreamID();
        if (passed == kNumbersInUseAtMost) {
            s.saleRef.clear();
            break;
        }
        stream.SetInitialVals(s.consNS, Variant(""), false, false);
        s.saleRef = stream.UpdateRefAuto(s.consNS, Variant(s.saleRef));
        ReportDuplicateNumber(oldRef, s.consNS, s.saleRef);
    }
    if (s.saleRef.empty()) s.saleRef = "?";
}

void BuildNewConsignment(const NewConsState& s) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    CreateLabel(0, 1, widgets::TermCols, 0, "       NEW CONSIGNMENT", w, kJustifyOwn);
    CreateLabel(1, 2, 10, 0, "Enter", w, kJustifyOwn);
    CreateLabel(1, 3, 12, 0, " CONS NO: ", w, kJustifyOwn);
    NewConsRefField = CreateField(13, 3, 7, 1, s.saleRef, w);
    CreateLabel(1, 4, 12, 0, " SENT DATE: ", w, kJustifyOwn);
    NewConsDateField = CreateField(13, 4, 7, 1, s.sentDateText, w);
    CreateLabel(0, 6, 3, 0, "To:", w, kJustifyOwn);
    NewConsBuyerPopup = widgets::clRFW_PopupMenu();
    NewConsBuyerPopup.ResetAndFillMenuFromSQL(BuyerSql(s.buyerDefault));
    NewConsBuyerPopup.ConfigureAndStoreMenu("MenuCons");
    NewConsBuyerPopup.CreateMenuPopup(6, 6, 14, 0, w, 1);
    CreateLabel(0, 8, 3, 0, "Deliv:", w, kJustifyOwn);
    NewConsDelivPopup = widgets::clRFW_PopupMenu();
    NewConsDelivPopup.ResetAndFillMenuFromSQL(DeliverySql(NewConsBuyerPopup.GetIDVal(1)));
    NewConsDelivPopup.ConfigureAndStoreMenu("MenuLeg");
    NewConsDelivPopup.CreateMenuPopup(6, 8, 14, 0, w, 1);
    CreateLabel(0, 10, 3, 0, "By:", w, kJustifyOwn);
    NewConsCarrierPopup = widgets::clRFW_PopupMenu();
    NewConsCarrierPopup.ResetAndFillMenuFromSQL(CarrierSql(s.carrierDefault));
    NewConsCarrierPopup.ConfigureAndStoreMenu("MenuCarr");
    NewConsCarrierPopup.CreateMenuPopup(6, 10, 14, 0, w, 1);
    NewConsButtons = widgets::clRFW_ButtonMenu();
    NewConsButtons.Setup(
        "FKEY,  1,      CREATE,   Create,"
        "KEY,   .,      BACK,     Back",
        w, 1, 12, 10, 2, 0, 1, 2, ",", "C", " - ");
}

// A later visit takes the first item of each popup: the popups show those items again, and the
// delivery places are the first buyer's, so what is shown is what a Create writes; the fields
// show the number proposed and today's date. The report screens store their lists under the
// buyers' menu name, so the buyers go back into it first.
void ShowFirstItems(const NewConsState& s) {
    NewConsRefField.SetDisplayText(s.saleRef);
    NewConsDateField.SetDisplayText(s.sentDateText);  // the date a Create writes: today's
    NewConsBuyerPopup.RefreshMenu();
    FillDeliveryPlaces(NewConsBuyerPopup.GetIDVal(1));
    NewConsBuyerPopup.PopupObject.SetInitialValue("1");
    NewConsCarrierPopup.PopupObject.SetInitialValue("1");
}

bool AllGiven(const NewConsState& s) {
    return s.sentDate.serial != 0 && !stockgen::mt_or_0(Variant(s.buyerEntityID)) &&
           !stockgen::mt_or_0(Variant(s.carrierEntityID)) && !stockgen::mt_or_0(Variant(s.saleRef)) &&
           !stockgen::mt_or_0(Variant(s.delivLocationID));
}

int32_t IdNumber(const std::string& id) { return Variant(id).ToLong(); }

void OpenConsignment(const std::string& saleXID) {
    CurrentSaleXID = saleXID;
    CurrentSaleDesc = GetSaleDescription(CurrentSaleXID);
    CurrentSalePalletCount = 0;
    frmConsignmentMenu();
}

// The consignment confirmed before, while whether it was kept is not known: opened when it is
// on file; when it is not, the screen ends as after any write not kept. True when the screen
// is done; the screen stays while it cannot be read.
bool SettleEarlierConsignment(NewConsState& s) {
    const WorkOutcome earlier = OutcomeOnFile(
        gen2::ReturnRec("SELECT SaleXID FROM tblSales WHERE SaleXID=" + sql::Number(Variant(s.saleXIDNotKnown))));
    if (earlier == WorkOutcome::NotKnown) return false;
    const std::string saleXID = std::exchange(s.saleXIDNotKnown, "");
    if (earlier == WorkOutcome::Kept) OpenConsignment(saleXID);
    return true;
}

// The typed number to the stream: its stream (10 for a free-entry number) when taken, -1 when
// refused (a consignment or another screen holds it), 0 when the stream could not be asked
// (its answer lost included: the number is then neither this screen's nor kept from the next
// ask by a reservation of this screen's).
int32_t TakeTypedNumber(NewConsState& s, clNextStreamID& stream) {
    const int32_t taken = stream.UpdateRefManual(s.consNS, Variant(s.saleRef), false);
    s.typedNotTaken = taken <= 0;
    if (taken > 0) s.consNS = taken;
    return taken;
}

void ShowNumberInUse() { widgets::ShowMessage(2, false, {Variant("Consignment"), Variant("Exists")}); }

// Create: writes the consignment and runs its menu. True when the screen is done.
bool Create(NewConsState& s, clNextStreamID& stream) {
    if (!s.saleXIDNotKnown.empty()) return SettleEarlierConsignment(s);
    if (!AllGiven(s)) {
        widgets::ShowMessage(2, false, {Variant("Required Data"), Variant("Missing")});
        return false;
    }
    // A number the stream would not take waits for another; one it could not be asked about
    // for the next Create (the failure was reported).
    if (s.typedNotTaken) {
        const int32_t taken = TakeTypedNumber(s, stream);
        if (taken == -1) ShowNumberInUse();
        if (taken <= 0) return false;
    }
    const DbFailureWatch watch;
    const bool held = ConsignmentHolds(s.saleRef);
    // A number that could not be looked up is not taken for free: the operator stays here.
    if (watch.SawFailure()) return false;
    if (held) {
        ShowNumberInUse();
        return false;
    }
    const std::string saleXID = NewSaleXID();
    if (saleXID.empty()) return false;
    // The number is kept with the consignment or not at all: a consignment that could not be
    // written leaves it reserved to this screen, for another try or for Back to give back.
    DbTransaction work;
    if (!work.IsOpen()) return false;
    const ConsWrite written = AddCons(saleXID, IdNumber(s.buyerEntityID), IdNumber(s.carrierEntityID),
                                      IdNumber(s.delivLocationID), s.saleRef, s.sentDate, s.consNS);
    // Another terminal's consignment took the number meanwhile: nothing is written.
    if (written == ConsWrite::NumberInUse) ShowNumberInUse();
    // Nothing was written (reported by AddCons): the operator stays here and may try again.
    if (written != ConsWrite::Written) return false;
    if (!stream.commitNextStreamID()) return false;
    // Not kept, the number counts as committed now: the screen ends, and the reservation the
    // server kept lapses with nothing written under it. Whether it was kept not known, the
    // consignment is looked for on file, now and at the next Create until it can be read, so
    // that confirming again never writes a second one.
    if (!work.Commit()) {
        if (work.Outcome() != WorkOutcome::NotKnown) return true;
        s.saleXIDNotKnown = saleXID;
        return SettleEarlierConsignment(s);
    }
    OpenConsignment(saleXID);
    return true;
}

void HandleEntries(NewConsState& s, clNextStreamID& stream, widgets::FieldEntryRefusal& refusal) {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    const bool field = TextEquals(rfw.LastInputTypeStr, "FIELD");
    if (field && rfw.LastWidgetID == NewConsRefField.WidgetID()) {
        s.saleRef = rfw.LastInput;
        if (!s.saleRef.empty() && s.saleRef[0] == '?') s.saleRef.erase(0, 1);
        TakeTypedNumber(s, stream);
    }
    // A text that is no date is refused as the send refuses one, and the date shown before
    // stays: the one a Create writes.
    if (field && rfw.LastWidgetID == NewConsDateField.WidgetID()) {
        if (const std::optional<DateValue> typed = ReadDayMonthYearFigure(rfw.LastInput)) {
            s.sentDateText = rfw.LastInput;
            s.sentDate = *typed;
        } else {
            refusal.Refuse(NewConsDateField, s.sentDateText, {Variant("Enter a Sent Date !")});
        }
    }
    if (NewConsBuyerPopup.InputMatch()) {
        s.buyerEntityID = NewConsBuyerPopup.GetIDVal(-1);
        NewConsBuyerPopup.PopupObject.SetInitialValue(std::to_string(NewConsBuyerPopup.GetSelectedIndex()));
        FillDeliveryPlaces(s.buyerEntityID);
        s.delivLocationID = NewConsDelivPopup.GetIDVal(1);
        CurrentWidgets->Draw();
    }
    if (NewConsCarrierPopup.InputMatch()) s.carrierEntityID = NewConsCarrierPopup.GetIDVal(-1);
    if (NewConsDelivPopup.InputMatch()) s.delivLocationID = NewConsDelivPopup.GetIDVal(-1);
}

}  // namespace

void frmNewConsignment() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    NewConsState s;
    s.carrierDefault = nz(QORDefault("DefPkCarrierEntityID"), Variant(0)).ToLong();
    s.buyerDefault = nz(QORDefault("DefBuyerEntityID"), Variant(0)).ToLong();
    s.consNS = nz(QORSysDefault("DefConsNS"), Variant(kFreeEntryStreamID)).ToLong();
    clNextStreamID stream;
    ProposeNumber(s, stream);
    s.sentDate = Today();
    s.sentDateText = DateText(s.sentDate);

    SetUpScreen(NewConsScreen, "Scr2c", [&] { BuildNewConsignment(s); });
    if (!NewConsScreen.ScrJustSaved) ShowFirstItems(s);
    s.buyerEntityID = NewConsBuyerPopup.GetIDVal(1);
    s.carrierEntityID = NewConsCarrierPopup.GetIDVal(1);
    s.delivLocationID = NewConsDelivPopup.GetIDVal(1);

    widgets::FieldEntryRefusal refusal;
    while (TermSessionOK && ScreenActive) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        const bool afterRefusal = refusal.NextEvent();
        NewConsButtons.ProcessInput();
        HandleEntries(s, stream, refusal);
        if (!TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu)) continue;
        if (TextEquals(rfw.LastInput, "CREATE") && !afterRefusal) {
            if (Create(s, stream)) ScreenActive = false;
        } else if (TextEquals(rfw.LastInput, "BACK")) {
            ScreenActive = false;
            stream.abortNextStreamID();
        }
    }
}

}  // namespace ostrel::stock
