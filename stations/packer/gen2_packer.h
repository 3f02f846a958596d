#pragma once
// The skeleton of the packers that run on the later library generation: their start and end,
// and their main menu, drawn once, kept as "Scr2" and put back after every action.

#include <string>

#include "stations/packer/packer_work.h"

namespace ostrel::packer {

// A later-generation packer program as the skeleton runs it.
struct Gen2PackerProgram {
    const char* applicationName = "";  // the tag of every log row
    void (*Login_Screen)() = nullptr;
    // Written to the log after the login (a refused one too); none when nullptr.
    const char* startLine = nullptr;
    void (*fm2__MainMenu)() = nullptr;
};

// Device, start-up, login, start line, defaults, menu, the lost-session box, the end of the
// database session.
void Gen2Main(const Gen2PackerProgram& program);

// The main menu's rows and what its codes do.
struct SavedMenu {
    const char* rows = "";
    // Acts on a menu code; true for EXIT.
    bool (*action)(const std::string& code) = nullptr;
    // Printed before every event read, outside the saved screen (none when nullptr).
    void (*beforeEvent)() = nullptr;
};

// The menu "[QOR Ostrel Unit]": drawn once, saved as "Scr2" and restored after every action;
// returns on EXIT or when the terminal session is lost.
void RunSavedMenu(const SavedMenu& menu);

}  // namespace ostrel::packer

namespace ostrel::packer {

// Which labels of the later barcode generation name a pallet in the pallet lists, besides a
// pre-printed box label (the pallet holding the box) and a pallet or bin label (category 4).
struct Gen2PalletLabels {
    bool preprintedPalletLabels = true;  // category 1 labels name their pallet as well
    bool packedOnly = true;              // only a pallet or bin of status PCP or PCB is found
};

// The later generation's statement runner and identifier draw.
extern const SqlRunners kGen2Runners;

// The pallet number that a scanned label names; empty for none.
std::string Gen2ScannedPalletNumber(const std::string& scanned, const Gen2PalletLabels& labels);

}  // namespace ostrel::packer
