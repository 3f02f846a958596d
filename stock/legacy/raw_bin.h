#pragma once
// Stock control's raw bin: a field bin of raw produce with its code, weight and produce only,
// written and found with the item status "PCB" (the status packed bins carry as well). Its
// failures are posted to the event log.

#include <cstdint>
#include <string>

namespace ostrel {
class RecordSet;
class clsRawProduce;
}  // namespace ostrel

namespace ostrel::stockgen {

class clsRawBin {
public:
    // Reads the raw-bin number stream (DefBinRcvNS); throws when the setting is not a number.
    clsRawBin();

    double BinID = 0;
    float BinWeight = 0;
    std::string BinNumber;
    double ProduceID = 0;
    bool DoesExist = false;

    // The bin's item row and its link to the produce's summary, both or neither.
    bool CreateBin(const clsRawProduce& objProduce);
    // Finds the "PCB" item of that code that is linked to produce; the outcome is DoesExist
    // (the result is always false). Not found: BinID, BinWeight and ProduceID are 0.
    bool LoadBin(const std::string& PackCode);
    // Reads ItemXID, OtherCode, itemWeight and ProduceXID of the current row; always false.
    bool LoadBinFromRecordset(const RecordSet& rsBin);
    // Stores BinWeight only.
    bool SaveBin();

private:
    int32_t binStreamID_ = 0;
};

// The "PCB" items linked to produce, with the columns LoadBinFromRecordset reads, for a
// condition on tblItems or tblSummProduce.
std::string RawBinQuery(const std::string& condition);

}  // namespace ostrel::stockgen
