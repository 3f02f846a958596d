#pragma once
// The module state of a packer program, kept from start-up until the process ends. Text
// values are empty when nothing is set.

#include <cstdint>
#include <string>

namespace ostrel::packer {

// The terminal session is still good; the menu and the screens that keep it end once false.
inline bool RFSessionOK = false;
// The trace-log switch: "applog.txt" was beside the program when it started.
inline bool AppLogOn = false;

// The pallet being worked on (its item ID and pallet number), set by the new-pallet screen
// and by the menu from the pallet selection; read by the packing screens.
inline std::string CurrentPalletXID;
inline std::string CurrentPalletCode;
inline int32_t CurrentPalletItemTypeID = 0;
// The pallet whose cartons are to be moved away (MERGE).
inline std::string SourcePalletXID;
inline std::string SourcePalletCode;
// The pallet selection's answer; SelectedPalletXID is empty when none was chosen.
inline std::string SelectedPalletXID;
inline std::string SelectedPalletCode;
inline int32_t SelectedPalletItemTypeID = 0;

// Every value above back to its first state.
inline void ResetPackerState() {
    RFSessionOK = false;
    AppLogOn = false;
    CurrentPalletXID.clear();
    CurrentPalletCode.clear();
    CurrentPalletItemTypeID = 0;
    SourcePalletXID.clear();
    SourcePalletCode.clear();
    SelectedPalletXID.clear();
    SelectedPalletCode.clear();
    SelectedPalletItemTypeID = 0;
}

}  // namespace ostrel::packer
