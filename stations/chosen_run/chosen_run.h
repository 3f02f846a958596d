#pragma once
// The chosen-batch packer: external carton labels packed into one batch that the operator
// chooses first. It runs on the packer skeleton's screens with the later library generation.

#include <cstdint>
#include <string>

#include "stations/packer/screen_profiles.h"

namespace ostrel::chosen_run {

// The application tag of every log row of this program.
inline constexpr const char* kApplicationName = "OstrelChosenRun";

// Device, start-up, login, defaults, menu, exit.
void Main();
// The welcome screen and the login of the default user.
void Login_Screen();
// The menu, drawn once, saved as "Scr2" and restored after every action, with the active
// batch under it; returns on EXIT or when the terminal session is lost.
void fm2__MainMenu();
// Acts on a menu code; true for EXIT. Packing needs an active batch.
bool fm2__MainMenuAction(const std::string& code);

// Offers to finalise the active batch, then makes the batch picked from the owner's open
// batches the active one ("." or an empty list: none).
void frm9_FinaliseBatch();

// The skeleton's pallet and carton screens as this packer runs them: external carton labels
// of the later barcode generation, the unfinished pallets only.
extern const packer::CartonQueryProfile kQueryCarton;
// The pallet list; SelectedPalletXID is empty when none was chosen.
void frm4_SelectPallet(const std::string& title, const std::string& excludeItemXID);

// The area (LocationAreaID) of the item's summary location, which this packer's pallet cards
// carry as their site; 1 when it has none, 0 after an error.
int32_t GetPalletOrBinSiteID(const std::string& itemID);

}  // namespace ostrel::chosen_run
