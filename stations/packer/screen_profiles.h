#pragma once
// How the packers' shared pallet and query screens differ from one packer to the next.

#include <optional>
#include <string>

namespace ostrel::packer {

inline constexpr const char* kPackerBoxLabelCategory = "Preprint_Packed_Carton";

// How one packer's new-pallet screen differs from the line-label packer's.
struct NewPalletProfile {
    // Log a "DUP PALLET# FOUND - " row for each reserved number passed over because a pallet
    // of the stream already holds it.
    bool logNumberInUse = false;
};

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
    // The category (by name: the numberings differ between generations) of the box labels
    // that find the pallet holding the box; used when scannedPalletNumber is none.
    const char* boxLabelCategory = kPackerBoxLabelCategory;
};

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
    // The box labels (category by name) that the line-label reader answers.
    const char* boxLabelCategory = kPackerBoxLabelCategory;
    int consignmentRow = 11;
    int pressRow = 13;  // "Press a key"
    int waitRow = 11;   // the one-character wait after the answer
    // The farm code line under the line code (with showLineAndFarm).
    bool showFarmCode = true;
};

}  // namespace ostrel::packer
