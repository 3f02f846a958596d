#pragma once
// A packer program: its name and the packing screens of its own that the shared menu opens.
// The skeleton runs start-up, login, the menu and the exit; each program's main module
// supplies the rest.

namespace ostrel::packer {

// The screens a menu entry opens for the current pallet. Each returns to the menu; an entry
// left empty (nullptr) does nothing.
struct PackingScreens {
    void (*AddToPallet)() = nullptr;   // NEW and ADD: frm5_AddToPallet
    void (*RescanPallet)() = nullptr;  // RESCAN: frm6_RescanPallet
    void (*MergePallet)() = nullptr;   // MERGE: frm7_MergePallet
};

struct PackerProgram {
    const char* applicationName;  // the tag of every log row and trace line
    PackingScreens screens;
};

// The program's entry: trace switch, device, start-up, login, defaults, menu, exit.
void Main(const PackerProgram& program);

}  // namespace ostrel::packer
