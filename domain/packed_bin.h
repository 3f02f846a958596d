#pragma once
// Packed bins: items of tblItems with status "PCB" holding packed produce measured by weight
// or by how full the bin is. Each produce holds its share of the full bin and the weight of
// the full bin.

#include <cstdint>
#include <string>

#include "domain/line_number.h"
#include "domain/packed_container.h"

namespace ostrel {

class clsPackedBin : public PackedContainer {
public:
    // Reads the bin item type (DefBinPackItemTypeID) and number stream (DefBinPackedNS).
    explicit clsPackedBin(RecordGeneration generation = RecordGeneration::Current);

    double BinID = 0;
    std::string BinNumber;
    // 16 bits hold what one bin holds: its produce in whole percent of the bin, or its weight,
    // a few hundred kilograms (the intake refuses bin figures past 32,767).
    int16_t PackedPctFull = 0;  // from produce in mode "F"
    int16_t PackedWeight = 0;   // from produce in the other modes
    bool IsFinalised = false;
    clsLineNumber LineNumberDetails;  // held for the caller
    PackedProduceList PackedProduce;
    bool DoesExist = false;

    // Writes the bin item for BinNumber with the line's item type and that type's stream,
    // which the object keeps from then on.
    bool CreateBin(const clsLineNumber& objLineNumber);
    // The nominal weight of a full container, 0 when none is on file.
    float GetContainerNominalWeight(int32_t ItemTypeID, int32_t ProduceTypeID);
    // Finds the bin by its number formatted with the object's stream (or as given; stock
    // control: as formatted only).
    bool LoadBin(const std::string& Number);
    bool SaveBin();
    // The line's share of the bin in whole percent.
    int16_t GetLineProduceCount(const clsLineNumber& objLineNumber);
    // The weight of the bin's produce, without the produce named when one is. Stock control:
    // the weight column of one produce line of the bin.
    int16_t GetTotalWeight(const std::string& ExcludeProduceXID = "");
    void LoadPackedProduceCount();
    bool FinaliseBin();
    bool UnfinaliseBin();
    int32_t GetLocationID();
    int32_t GetSiteID();

private:
    int32_t GetItemTypeNumberStreamID(int32_t itemTypeID) const;
    bool LoadPackedProduce();
};

}  // namespace ostrel
