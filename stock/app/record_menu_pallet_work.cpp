// The pallet entries of the consignment and transfer menus: the action screens and the four
// lists. An empty list is not opened: the menu says "No items to display!" instead.

#include "foundation/db/failure_watch.h"
#include "foundation/values/helpers.h"
#include "stock/app/membership.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/record_side.h"
#include "stock/app/screens.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::stock {
namespace {

// The code both selects the entry and is passed on to the action screen, so it has to be one the
// screens know.
struct ActionEntry {
    const char* code;
    const char* consTitle;
    const char* transferTitle;
    bool refresh;  // the description columns change
};

// Confirming or unconfirming leaves the produce on the record as it was, so those two skip the
// refresh; the others can change it.
constexpr ActionEntry kActions[] = {
    {"ADD", "[Add Pallets to Cons]", "[Add Pallets to Transfer]", true},
    {"ADDCONF", "[Add & Conf Pallets]", "[Add & Conf Pallets]", true},
    {"REMOVE", "[Remove Pallets from Cons]", "[Remove Pallets]", true},
    {"CONFIRM", "[Confirm Pallets Loaded]", "[Confirm Pallets Loaded]", false},
    {"UNCONFIRM", "[Unconfirm Pallets]", "[Unconfirm Pallets]", false},
};

// Unlike the actions, a list has the same title for consignments and transfers.
struct ListEntry {
    const char* mode;
    const char* title;
    const char* caption;
};

constexpr ListEntry kLists[] = {
    {"LISTPALLETS", "[List Pallets]", "Remove"},
    {"LISTSUMM", "[Stock Summary]", "Back"},
    {"LISTUNCONF", "[List Unconfirmed Pallets]", "Confirm"},
    {"LISTUNCONS", "[List Unallocated Pallets]", "Add"},
};

using ListOf = std::string (*)(const std::string& recordXID);
using ListScreen = void (*)(const std::string&, const std::string&, const std::string&, const std::string&);

// Takes an ID it does not use, as free pallets belong to no record; this gives it the shape of the
// other list functions.
std::string Unallocated(const std::string&) { return GetUnallocatedPalletList(); }

// LISTPALLETS and LISTSUMM share the last return: both work on all pallets of the record and
// differ only in the screen's mode. A new mode added to kLists lands there too unless it gets its
// own test.
std::string ListFor(const std::string& mode, bool sale, const std::string& recordXID) {
    ListOf all = sale ? GetSalePalletList : GetStockTransferPalletList;
    ListOf unconfirmed = sale ? GetSaleUnconfirmedPalletList : GetStockTransferUnconfirmedPalletList;
    if (TextEquals(mode, "LISTUNCONF")) return unconfirmed(recordXID);
    if (TextEquals(mode, "LISTUNCONS")) return Unallocated(recordXID);
    return all(recordXID);
}

// The result says whether the code was one of these entries, not whether anything was done: a
// refused action, a failed read and an empty list all return true. False leaves the code for the
// caller to handle.
bool PalletWork(const std::string& code, bool sale) {
    for (const ActionEntry& entry : kActions) {
        if (!TextEquals(code, entry.code)) continue;
        // A sent record opens to be read: what would change it is refused.
        if (RefuseIfSent(sale ? SaleSide() : TransferSide())) {
            ScreenActive = true;
            return true;
        }
        if (sale)
            frmConsPalletAction(entry.code, entry.consTitle);
        else
            frmTransferPalletAction(entry.code, entry.transferTitle);
        // Runs once, after the operator has left the action screen, and not for each pallet; it
        // does so whether or not a pallet was changed.
        if (entry.refresh) (sale ? SaleSide() : TransferSide()).refresh();
        ScreenActive = true;
        return true;
    }
    // Lists are not held back by RefuseIfSent here, so the pallets of a sent record can still be
    // looked at.
    for (const ListEntry& entry : kLists) {
        if (!TextEquals(code, entry.mode)) continue;
        // A list that could not be read (reported) is not said to be empty.
        const DbFailureWatch watch;
        const std::string list = ListFor(entry.mode, sale, sale ? CurrentSaleXID : CurrentTransferXID);
        // Tested ahead of list.empty(), because a failed read can leave the list empty as well.
        if (watch.SawFailure()) {
        } else if (list.empty()) {
            widgets::ShowMessage(2, false, {Variant("No items to display!")});
        } else {
            const ListScreen screen = sale ? frmConsPalletList : frmTransferPalletList;
            screen(entry.mode, entry.title, list, entry.caption);
        }
        ScreenActive = true;
        return true;
    }
    return false;
}

}  // namespace

bool ConsignmentPalletWork(const std::string& code) { return PalletWork(code, true); }

bool TransferPalletWork(const std::string& code) { return PalletWork(code, false); }

}  // namespace ostrel::stock
