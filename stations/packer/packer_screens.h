#pragma once
// The packer skeleton's screens and services, one file each.

#include <cstdint>
#include <string>
#include <string_view>

#include "stations/packer/packer_program.h"

namespace ostrel::packer {

// Leaves the login's success in RFSessionOK.
void Login_Screen(const LoginBanner& banner = {});
// Uploads the packers' sounds that the terminal does not hold yet.
bool CEWaveFileTranfer();
// Device set-up with the packers' sound upload.
void Initialise_Device();

// The main menu; returns on EXIT or when the terminal session is lost.
void fm2__MainMenu(const PackerProgram& program);
// Acts on a menu code as the menu does, MERGE and QC included (this menu has no rows for
// them; other packers' menus do). True for EXIT.
bool fm2__MainMenuAction(const std::string& code, const PackingScreens& screens);
// Clears from the row (7: the packer screens' message area) to the bottom.
void ClearMessageArea(int firstRow = 7);
// The last event is one of a screen's own keys: a key whose one character is among these.
bool KeyOffered(std::string_view offered);
// The site (LocationAddressID) of the item's summary location; 1 when it has none, 0 after
// an error.
int32_t GetPalletOrBinSiteID(const std::string& itemID);
// The column (of tblLocations) of the item's summary location; 1 when it has none, 0 after
// an error.
int32_t PalletOrBinSite(const std::string& itemID, const char* siteColumn);
// Queues the pallet card of the pallet for the report service, at the site that the
// program's routine gives.
bool QueuePalletCard(const std::string& palletXID, int32_t (*siteOf)(const std::string& itemID) = GetPalletOrBinSiteID);
// Where the pallet-card question is printed (its two rows from row) and its key read, and
// the first row under the screen's title and counts.
struct PalletCardQuestion {
    int clearFrom = 2;
    int row = 10;
    int keyColumn = 0;
    int keyRow = 12;
};
// Once the pallet is written, its screen offers nothing more: the rows below its title and
// counts go, and the question "1 - Print Pallet Card" / "2 - Don't Print" takes
// their place. True when the key read is "1".
bool AskPalletCard(const PalletCardQuestion& question = {});

// Reserves the next pallet number and, confirmed, writes the pallet and makes it current.
void frm3_NewPallet(const NewPalletProfile& profile = {});

// Lets the operator choose a pallet of the owner from a list or by a scan; the answer is in
// the selection values (SelectedPalletXID empty when none was chosen).
void frm4_SelectPallet(const std::string& title, const std::string& excludeItemXID, bool includeFinished,
                       const PalletPickProfile& profile = {});
// The sale (consignment) the item lies on; empty when none.
std::string GetItemSaleXID(const std::string& itemID);
// Where a labelled carton is: its pallet, label parts and consignment.
void frm8_QueryCarton(const CartonQueryProfile& profile = {});

}  // namespace ostrel::packer
