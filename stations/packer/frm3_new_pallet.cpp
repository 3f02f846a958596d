#include <optional>
#include <utility>
#include <vector>

#include "domain/number_stream.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/refused_tone.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/button_menu.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

namespace {

clNextStreamID& PalletNumberStream() {
    static clNextStreamID stream;
    return stream;
}

// A pallet whose write went out while the answer to its COMMIT was lost, and the server could
// not be asked: it may be on file. The next NEW looks for it before it reserves another
// number, so that confirming again never leaves one pallet empty and makes a second.
struct PalletNotKnown {
    Variant itemXID;
    std::string code;
};

std::optional<PalletNotKnown>& PalletOutcomeNotKnown() {
    static std::optional<PalletNotKnown> pallet;
    return pallet;
}

// Whether the pallet whose outcome was not known is on file (NotKept when there is none);
// NotKnown while that cannot be read (reported), and the pallet is then looked for again.
WorkOutcome EarlierPalletOnFile() {
    std::optional<PalletNotKnown>& earlier = PalletOutcomeNotKnown();
    if (!earlier) return WorkOutcome::NotKept;
    const WorkOutcome onFile =
        OutcomeOnFile(ReturnRec("SELECT ItemXID FROM tblItems WHERE ItemXID=" + sql::Number(earlier->itemXID)));
    if (onFile == WorkOutcome::NotKept) earlier.reset();
    return onFile;
}

void BecomeCurrent(const Variant& itemXID) {
    CurrentPalletXID = itemXID.ToText();
    // the fill check weighs the cartons against this pallet type
    CurrentPalletItemTypeID = JAZPalletItemTypeID;
}

clRFW_TxtButtonMenu& NewPalletMenu() {
    static clRFW_TxtButtonMenu menu;
    return menu;
}

std::string PalletRowInsert(const Variant& itemXID, const std::string& palletNumber) {
    return MakeUpdateOrInsertFromVals("tblItems", true, "", {Variant("OwnerEntityID"),   Variant(GetOwnerEntityID()),
                                                             Variant("ItemXID"),         itemXID,
                                                             Variant("PhysicalItemXID"), itemXID,
                                                             Variant("ParentItemXID"),   Variant::Null(),
                                                             Variant("ItemTypeID"),      Variant(JAZPalletItemTypeID),
                                                             Variant("OtherCode"),       Variant(palletNumber),
                                                             Variant("ItemRefStreamID"), Variant(JAZPalletNSID),
                                                             Variant("ItemStatusStr"),   Variant("PCP"),
                                                             Variant("RecursionDepth"),  Variant(2),
                                                             Variant("PartCount"),       Variant(0),
                                                             Variant("Barcode"),         Variant(palletNumber)});
}

enum class Created { Yes, No, NumberInUse };

// Writes the pallet under the reserved number; it becomes current only once its row is
// written, so that no packing screen opens for a pallet that does not exist. The row and the
// number are kept together: a row that cannot be written gives the number back, and a number
// that cannot be kept takes the row back. Without a number there is nothing to write. A
// number that another terminal's pallet took meanwhile (a preprinted label of the stream)
// writes nothing and keeps the reservation, for the screen to pass over.
Created CreatePallet() {
    clNextStreamID& stream = PalletNumberStream();
    if (CurrentPalletCode.empty()) return Created::No;
    const Variant itemXID = GetNextFullAutoID("tblItems", "ItemXID");
    const std::string insert =
        mt(itemXID) || itemXID.ToDouble() <= 0 ? std::string() : PalletRowInsert(itemXID, CurrentPalletCode);
    DbTransaction tx;
    const KeyedWrite written = insert.empty() || !tx.IsOpen() ? KeyedWrite::Failed : ODBC_RunKeyedWrite(insert);
    if (written == KeyedWrite::KeyTaken) {
        tx.Rollback();
        return Created::NumberInUse;
    }
    if (written != KeyedWrite::Written || !stream.commitNextStreamID()) {
        tx.Rollback();
        stream.abortNextStreamID();  // each failure was reported where it happened
        return Created::No;
    }
    if (!tx.Commit()) {
        if (tx.Outcome() == WorkOutcome::NotKnown) PalletOutcomeNotKnown() = PalletNotKnown{itemXID, CurrentPalletCode};
        return Created::No;
    }
    BecomeCurrent(itemXID);
    return Created::Yes;
}

// Numbers passed over before the screen gives up and offers none, as many as the stream
// itself passes over when it hands out one.
constexpr int kNumbersInUseAtMost = 100;

bool PalletHolds(const std::string& number) {
    const DbFailureWatch watch;
    const Variant found = ReturnRecVal("SELECT ItemXID FROM tblItems  WHERE OtherCode=" + q(Variant(number)) +
                                       " AND ItemRefStreamID=" + sql::Number(JAZPalletNSID));
    // A number that could not be looked up is not offered as free: the screen ends, and the
    // number goes back.
    watch.StopOnFailure();
    return !mt(found);
}

void LogNumberInUse(const std::string& inUse, const std::string& taken) {
    const std::string text = "JAZ:" + ApplicationTag + ":DUP PALLET# FOUND - " + inUse + " (" +
                             std::to_string(JAZPalletNSID) + "), generated new - " + taken;
    ODBC_RunSQL("INSERT INTO tblCodeErrorLog (SessionXID,ErrorText,ErrorTime)  VALUES (" +
                sql::Number(GetSessionXID()) + "," + q(Variant(text)) + "," + ODBC_DateTime(Variant(DateValue::Now())) +
                ")");
}

// A reserved number that a pallet of the stream already holds (put on file without the
// stream) is never offered: it stays consumed, so that the stream passes over it from now on,
// and the next number is taken, until one that no pallet holds. A number that cannot be
// consumed, or too many in use, leave nothing to offer.
void TakeUnusedNumber(clNextStreamID& stream, bool logNumberInUse) {
    for (int passed = 0; !CurrentPalletCode.empty() && PalletHolds(CurrentPalletCode); ++passed) {
        const std::string inUse = CurrentPalletCode;
        CurrentPalletCode.clear();
        if (!stream.commitNextStreamID()) {
            stream.abortNextStreamID();  // the commit reported its failure
            return;
        }
        if (passed == kNumbersInUseAtMost) return;
        stream.SetInitialVals(JAZPalletNSID, Variant(""));
        CurrentPalletCode = stream.UpdateRefAuto(JAZPalletNSID, Variant(""));
        if (logNumberInUse) LogNumberInUse(inUse, CurrentPalletCode);
    }
}

// Gives the offered number back, unless another terminal's pallet took it meanwhile (a
// preprinted label of the stream): the number then stays consumed, as TakeUnusedNumber leaves
// a number that a pallet holds, so that the stream never counts it free.
void ReleaseNumber(clNextStreamID& stream) {
    if (!CurrentPalletCode.empty() && PalletHolds(CurrentPalletCode) && stream.commitNextStreamID()) return;
    stream.abortNextStreamID();
}

// The screen offering the current number, as NEW shows it.
void OfferNumber() {
    rfterm::TerminalIO().PrintAt(0, 0, "[New Pallet]", 5);
    NewPalletMenu().Setup("KEY,   1,       NEW,          Create " + q(Variant(CurrentPalletCode)) + "," +
                              "KEY,   .,       CANCEL,       Cancel",
                          0, 1, 20, 0, 0, 0, true, ",", " - ");
}

}  // namespace

void frm3_NewPallet(const NewPalletProfile& profile) {
    // Nothing of an earlier pallet may pass for the new one.
    CurrentPalletXID.clear();
    CurrentPalletCode.clear();
    bool answered = false;
    Trapped("frm3_NewPallet", [&] {
        clNextStreamID& stream = PalletNumberStream();
        // The pallet confirmed before, found on file, is offered again under its number and
        // taken as it is; until it can be looked for, no other is offered.
        const WorkOutcome earlier = EarlierPalletOnFile();
        if (earlier == WorkOutcome::NotKnown) return;
        if (earlier == WorkOutcome::Kept) {
            CurrentPalletCode = PalletOutcomeNotKnown()->code;
        } else {
            stream.SetInitialVals(JAZPalletNSID, Variant(""));
            CurrentPalletCode = stream.UpdateRefAuto(JAZPalletNSID, Variant(""));
            TakeUnusedNumber(stream, profile.logNumberInUse);
        }

        OfferNumber();
        clRFW_TxtButtonMenu& menu = NewPalletMenu();
        clRFW_Global& rfw = clRFW_Global::Instance();
        while (RFSessionOK && !answered) {
            RFSessionOK = rfw.GetEventDetails_NoScan();
            menu.ProcessInput();
            if (rfw.LastInputTypeStr != kMarkerButtonMenu) {
                if (RFSessionOK) PlayRefusedTone();  // a key the menu does not offer
                continue;
            }
            if (TextEquals(rfw.LastInput, "NEW", TextCompare::IgnoreCase)) {
                answered = true;
                if (earlier == WorkOutcome::Kept) {
                    BecomeCurrent(std::exchange(PalletOutcomeNotKnown(), std::nullopt)->itemXID);
                } else if (CreatePallet() == Created::NumberInUse) {
                    // Another terminal's pallet took the number while it was offered: the next
                    // one is offered instead, as NEW passes over a number that a pallet holds.
                    answered = false;
                    TakeUnusedNumber(stream, profile.logNumberInUse);
                    OfferNumber();
                }
            } else if (TextEquals(rfw.LastInput, "CANCEL", TextCompare::IgnoreCase)) {
                answered = true;
                CurrentPalletXID.clear();
                PalletOutcomeNotKnown().reset();
                if (earlier != WorkOutcome::Kept) ReleaseNumber(stream);  // the earlier pallet's number is its own
            }
        }
    });
    // Left without an answer (the terminal lost, an error): the number goes back at once.
    if (!answered) Trapped("frm3_NewPallet", [] { PalletNumberStream().abortNextStreamID(); });
}

}  // namespace ostrel::packer
