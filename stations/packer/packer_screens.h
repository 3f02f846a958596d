#pragma once
// The packer skeleton's screens and services, one file each.

#include <cstdint>
#include <optional>
#include <string>

#include "stations/packer/packer_program.h"

namespace ostrel::packer {

// Leaves the login's success in RFSessionOK.
void Login_Screen();
// Uploads the packers' sounds that the terminal does not hold yet.
bool CEWaveFileTranfer();
// Device set-up with the packers' sound upload.
void Initialise_Device();

// The main menu; returns on EXIT or when the terminal session is lost.
void fm2__MainMenu(const PackingScreens& screens);
// Acts on a menu code as the menu does, MERGE and QC included (this menu has no rows for
// them; other packers' menus do). True for EXIT.
bool fm2__MainMenuAction(const std::string& code, const PackingScreens& screens);
// Clears from the row (7: the packer screens' message area) to the bottom.
void ClearMessageArea(int firstRow = 7);
// The site (LocationAddressID) of the item's summary location; 1 when it has none, 0 after
// an error.
int32_t GetPalletOrBinSiteID(const std::string& itemID);
// Queues the pallet card of the pallet for the report service.
bool QueuePalletCard(const std::string& palletXID);

// How one packer's new-pallet screen differs from the line-label packer's.
struct NewPalletProfile {
    // Look the reserved number up once among the stream's pallets; when it is in use, keep
    // it consumed, take the next one and log the "DUP PALLET# FOUND - " row.
    bool checkDuplicateNumber = false;
};

// Reserves the next pallet number and, confirmed, writes the pallet and makes it current.
void frm3_NewPallet(const NewPalletProfile& profile = {});

// How one packer's pallet selection differs from the line-label packer's.
struct PalletPickProfile {
    // The pallet number that a scanned label names (a carton on it, or its own label); empty
    // for none. nullptr: the line-label packer's labels.
    std::string (*scannedPalletNumber)(const std::string& scanned) = nullptr;
    // With includeFinished, finished pallets on a consignment not yet delivered stay out.
    bool saleFilter = true;
    // Highest pallet number first.
    bool newestFirst = false;
    // A scanned pallet that the list leaves out is taken when exactly one packed pallet or
    // bin bears its number (never the excluded one).
    bool allowUnlisted = false;
};

// Lets the operator choose a pallet of the owner from a list or by a scan; the answer is in
// the selection values (SelectedPalletXID empty when none was chosen).
void frm4_SelectPallet(const std::string& title, const std::string& excludeItemXID, bool includeFinished,
                       const PalletPickProfile& profile = {});
// The sale (consignment) the item lies on; empty when none.
std::string GetItemSaleXID(const std::string& itemID);
// A carton label that the carton query answers.
struct QueriedCarton {
    std::string serialLiteral;  // the serial as a checked SQL number
    std::string serial;         // the serial as the label gives it
    std::string lineCode;       // shown only when the profile shows them
    std::string farmCode;
};

// How one packer's carton query differs from the line-label packer's.
struct CartonQueryProfile {
    // "1 - Enter Barcode": a label may be typed.
    bool typedEntry = true;
    // The line and farm code lines under the serial.
    bool showLineAndFarm = true;
    // The label's carton; none refuses the scan. nullptr: the line-label packer's labels.
    std::optional<QueriedCarton> (*readLabel)(const std::string& scanned) = nullptr;
};

// Where a labelled carton is: its pallet, label parts and consignment.
void frm8_QueryCarton(const CartonQueryProfile& profile = {});

}  // namespace ostrel::packer
