// One action on one pallet for the current consignment or transfer: where the pallet stands
// decides between the write and a refusal. A success message shows only when the write was
// kept.

#include <functional>
#include <vector>

#include "foundation/db/failure_watch.h"
#include "foundation/db/transaction.h"
#include "foundation/values/helpers.h"
#include "stock/app/membership.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/record_side.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/library_variants.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::stock {
namespace {

void Say(const std::vector<Variant>& lines) { widgets::ShowMessage(2, false, lines); }

// The holder H of the pallet against the current record, for the codes other than the adds.
void ActOnHeldPallet(const RecordSide& side, const std::string& code, const std::string& item,
                     const std::string& holder) {
    const std::string word = side.word;
    const std::string& current = side.current();
    const bool remove = TextEquals(code, "REMOVE");
    if (holder == "-1") {
        Say({Variant("Pallet not in"), Variant("any " + word + " !")});
        return;
    }
    if (!TextEquals(holder, current)) {
        ShowPalletInOther(side, holder, remove);
        return;
    }
    if (remove) {
        if (side.remove(current, item))
            Say({Variant("Pallet removed"), Variant("from " + word + " !")});
        else
            ShowRefusedWrite(side, item);
        return;
    }
    // Whether it is confirmed, as read now; a read that failed (reported) says nothing.
    const DbFailureWatch watch;
    const bool confirmed = side.isConfirmed(current, item);
    if (watch.SawFailure()) return;
    if (TextEquals(code, "CONFIRM")) {
        if (confirmed)
            Say({Variant("Pallet already"), Variant("confirmed !")});
        else if (side.confirm(current, item))
            Say({Variant("Pallet confirmed !")});
        else
            ShowRefusedWrite(side, item);
    } else if (!confirmed) {
        Say({Variant("Pallet is"), Variant("not confirmed !")});
    } else if (side.unconfirm(current, item)) {
        Say({Variant("Pallet unconfirmed !")});
    } else {
        ShowRefusedWrite(side, item);
    }
}

bool IsAdd(const std::string& code) { return TextEquals(code, "ADD") || TextEquals(code, "ADDCONF"); }

bool IsHeldCode(const std::string& code) {
    return TextEquals(code, "REMOVE") || TextEquals(code, "CONFIRM") || TextEquals(code, "UNCONFIRM");
}

// The common checks, then the action by code; add runs for a pallet in no record.
void DoPalletAction(const RecordSide& side, const std::string& code, const std::string& ref,
                    const std::function<void(const std::string& item)>& add) {
    if (mt(Variant(ref))) {
        Say({Variant("Please enter or scan"), Variant(" container reference !")});
        return;
    }
    const DbFailureWatch watch;
    const std::string item = ItemXIDFromRef(ref, "P");
    // A look-up that failed has been reported; it says nothing of the pallet.
    if (watch.SawFailure()) return;
    if (stockgen::mt_or_0(Variant(item))) {
        Say({Variant("Pallet or Bin"), Variant(" does not exist !")});
        return;
    }
    if (!IsAdd(code) && !IsHeldCode(code)) return;
    // A sent record is read, never changed.
    if (RefuseIfSent(side)) return;
    const std::string holder = side.holderOf(item);
    // A read that failed has been reported; it says nothing of where the pallet stands.
    if (holder.empty()) return;
    if (!IsAdd(code)) {
        ActOnHeldPallet(side, code, item, holder);
    } else if (holder == "-1") {
        if (!HeldByOtherKind(side, item)) add(item);
    } else if (TextEquals(holder, side.current())) {
        Say({Variant("Pallet already in"), Variant("this " + std::string(side.word) + " !")});
    } else {
        ShowPalletInOther(side, holder, false);
    }
}

}  // namespace

void DoConsPalletAction(const std::string& code, const std::string& ref, const std::string&) {
    DoPalletAction(SaleSide(), code, ref,
                   [&](const std::string& item) { frmSelectBuyerOrderLine(CurrentSaleXID, item, ref, code); });
}

void DoTransferPalletAction(const std::string& code, const std::string& ref) {
    DoPalletAction(TransferSide(), code, ref, [&](const std::string& item) {
        const bool confirm = TextEquals(code, "ADDCONF");
        const bool added = RunInTransaction([&] {
            return AddPalletToStockTransfer(CurrentTransferXID, item) &&
                   (!confirm || ConfirmPalletInTransfer(CurrentTransferXID, item));
        });
        if (!added)
            ShowRefusedWrite(TransferSide(), item);
        else if (!confirm)
            Say({Variant("Pallet added "), Variant("to transfer !")});
    });
}

}  // namespace ostrel::stock
