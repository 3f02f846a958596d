#pragma once
// The internal-label packer: cartons already on file, packed by their internal labels. It runs
// on the packer skeleton's screens with the later library generation (namespace gen2).

#include <string>

#include "stations/packer/gen2_packer.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_work.h"

namespace ostrel::precoded {

// The application tag of every log row of this program.
inline constexpr const char* kApplicationName = "OstrelPrecoded";

// Device, start-up, login, start line, defaults, menu, exit.
void Main();
// The welcome screen and the login of the default user.
void Login_Screen();
// The menu, drawn once, saved as "Scr2" and restored after every action; returns on EXIT or
// when the terminal session is lost.
void fm2__MainMenu();
// Acts on a menu code; true for EXIT.
bool fm2__MainMenuAction(const std::string& code);

// The skeleton's pallet and carton screens as this packer runs them: internal labels (the
// later barcode generation), a checked pallet number, no sale filter, newest pallets first.
extern const packer::NewPalletProfile kNewPallet;
extern const packer::CartonQueryProfile kQueryCarton;
packer::PalletPickProfile PalletPick(bool allowUnlisted);

// The pallet's produce by batch, grower and grade, with its finalising or unfinalising; for
// no pallet (a cancelled choice) nothing at all.
void PrintPalletSummary(const std::string& palletXID);

// This generation's runners, and the skeleton's split-produce repair run through them.
using packer::kGen2Runners;
void ResolveSplitProduceXID();

}  // namespace ostrel::precoded
