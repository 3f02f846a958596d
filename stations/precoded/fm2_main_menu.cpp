/*
 * Hands the shared menu runner a fixed table of keys, codes and captions, together with the action
 * that handles a chosen code.
 */
#include "stations/packer/gen2_packer.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

namespace {

// Each code must match one tested in fm2__MainMenuAction.
constexpr const char* kMenuRows =
    "KEY,   1,       NEW,          New Pallet,"
    "KEY,   2,       ADD,          Add To Pallet,"
    "KEY,   3,       RESCAN,       Rescan Pallet,"
    "KEY,   4,       MERGE,        Move Boxes,"
    "KEY,   5,       QC,           Query Box,"
    "KEY,   6,       QP,           Query Pallet,"
    "KEY,   7,       PRINT,        Print Card,"
    "KEY,   .,       EXIT,         Exit";

}  // namespace

void fm2__MainMenu() { packer::RunSavedMenu({kMenuRows, fm2__MainMenuAction}); }

}  // namespace ostrel::precoded
