#pragma once
// A packer program: its name and the packing screens of its own that the shared menu opens.
// The skeleton runs start-up, login, the menu and the exit; each program's main module
// supplies the rest.

#include <string>

#include "stations/packer/screen_profiles.h"

namespace ostrel::packer {

// The screens a menu entry opens for the current pallet. Each returns to the menu; an entry
// left empty (nullptr) does nothing.
struct PackingScreens {
    void (*AddToPallet)() = nullptr;   // NEW and ADD: frm5_AddToPallet
    void (*RescanPallet)() = nullptr;  // RESCAN: frm6_RescanPallet
    void (*MergePallet)() = nullptr;   // MERGE: frm7_MergePallet
    // Asked once a pallet is chosen, before any of the screens above opens, with the first
    // screen row it may use; the screen opens only on true. None: the screen always opens.
    bool (*ReadyToPack)(int startRow) = nullptr;
    PalletPickProfile palletPick{};
    CartonQueryProfile cartonQuery{};
};

// The line-label packer's menu rows; other packers give theirs.
inline constexpr const char* kPackerMenuRows =
    "KEY,   1,       NEW,          New Pallet,"
    "KEY,   2,       ADD,          Add To Pallet,"
    "KEY,   3,       RESCAN,       Rescan Pallet,"
    "KEY,   4,       PRINT,        Print Card,"
    "KEY,   .,       EXIT,         Exit";

// The main menu as a program shows it.
struct PackerMenu {
    const char* title = "[QOR Ostrel Unit]";
    const char* rows = kPackerMenuRows;
    int firstRow = 1;                // the row of the first button
    void (*DrawHeader)() = nullptr;  // lines between the title and the buttons
    // The program's own codes; true when it acted on the code.
    bool (*OwnAction)(const std::string& code) = nullptr;
};

// The login screen's banner lines under the title, and the line telling how to switch the
// trace log on (none when the program does not say).
struct LoginBanner {
    const char* line3 = "Pallet Packing";
    const char* line4 = "(Ext label multi batch)";
    const char* diagnostics = nullptr;
    // Sign-in off: any terminal event, a scan too, goes on; otherwise a key.
    bool anyEventGoesOn = false;
};

struct PackerProgram {
    const char* applicationName = "";  // the tag of every log row and trace line
    PackingScreens screens{};
    PackerMenu menu{};
    LoginBanner login{};
    // "applog.txt" beside the program switches the trace log on; false: never.
    bool traceSwitch = true;
    // The trace lines "POST Initialise_Device" and "POST App_Startup" around the start-up.
    bool startUpTraced = true;
};

// The program's entry: trace switch, device, start-up, login, defaults, menu, exit.
void Main(const PackerProgram& program);

}  // namespace ostrel::packer
