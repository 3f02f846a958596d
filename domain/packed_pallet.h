#pragma once
// Packed pallets: items of tblItems with status "PCP", numbered in the format of the pallet
// number stream, holding packed produce. The pallet item is written once; finalising changes
// its produce rows only.

#include <cstdint>
#include <string>

#include "domain/line_number.h"
#include "domain/packed_container.h"

namespace ostrel {

class clsPackedPallet : public PackedContainer {
public:
    // Reads the pallet item type (DefPackoutItemTypeID) and number stream (DefContainerNS).
    explicit clsPackedPallet(RecordGeneration generation = RecordGeneration::Current);

    double PalletID = 0;
    std::string PalletNumber;
    std::string PalletStatusStr;  // "U" open, "F" finalised, empty with no produce
    int32_t PackedCartonsCount = 0;
    bool IsFinalised = false;
    clsLineNumber LineNumberDetails;  // held for the caller
    PackedProduceList PackedProduce;
    bool DoesExist = false;
    // False when the last load could not read the produce (reported): the pallet's lines
    // and counts are then not known, and nothing may be written on them.
    bool ProduceLoaded = false;

    // Writes the pallet item for PalletNumber; true when it was written (see NumberTaken).
    bool CreatePallet(const clsLineNumber& objLineNumber);
    // Finds the pallet by its number (as stored, or as the stream formats it; stock control:
    // as stored only); the outcome is DoesExist. The produce list is loaded in every case.
    bool LoadPallet(const std::string& ref, bool AllowBin = false);
    bool LoadPalletByID(const std::string& ItemXID, bool AllowBin = false);
    bool SavePallet();
    // The carton limit of the pallet's carton type, -1 when none is on file.
    int32_t GetMaximumPalletCartonCount();
    int32_t GetLineProduceCount(const clsLineNumber& objLineNumber);
    void LoadPackedProduceCount();
    bool FinalisePallet();
    bool UnfinalisePallet();
    int32_t GetLocationID();
    int32_t GetSiteID();

private:
    bool LoadFound(bool found, double itemID, const std::string& code);
    bool LoadPackedProduce();
};

}  // namespace ostrel
