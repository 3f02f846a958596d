#pragma once
// Raw bins: field bins of produce that a grower delivers in a receival. Each is an item
// (tblItems, status RWU) numbered with the bin number of its label and linked to the summary
// of its raw produce (tblSummItems). The view v_ReceivalBins gives what the receiving screens
// show of a bin: grower, produce, variety, receival, batch and its place as x of y.

#include <cstdint>
#include <string>

namespace ostrel {

class RecordSet;
class clsRawProduce;

// Writes a field bin's item row (status as given; the weight only when it is not 0) and its
// link to the produce's summary, both or neither; the new ItemXID. Throws on failure.
double WriteRawBinItem(const clsRawProduce& objProduce, const std::string& binNumber, float binWeight, int32_t streamID,
                       const char* statusStr);

class clsRawBin {
public:
    double BinItemID = 0;
    float BinWeight = 0;
    std::string BinNumber;
    double ProduceID = 0;
    std::string GrowerRef;
    std::string GrowerAnonRef;
    std::string ProduceTypeRef;
    std::string VarietyRef;
    std::string ItemTypeRef;
    std::string x_of_y;
    double ReceivalID = 0;
    std::string ReceivalNum;
    double BatchID = 0;
    std::string BatchRef;
    double GrowerEntityID = 0;
    double VarietyID = 0;
    std::string BlockRef;
    bool DoesExist = false;

    // Reads the raw-bin number stream of the owner (DefBinRcvNS); throws when the setting
    // is not a number.
    clsRawBin();

    // Adds the bin's item row (BinNumber, and BinWeight when it is not 0) and its link to
    // the produce's summary, both or neither. True when both were written.
    bool CreateBin(const clsRawProduce& objProduce);
    // Finds the raw bin of that number. True unless an error occurred; DoesExist tells
    // whether it was found (when not, every field but BinNumber is cleared).
    bool LoadBin(const std::string& PackCode);
    // Fills the fields from the current row of a record set with the columns of
    // v_ReceivalBins. True when the row was read.
    bool LoadBinFromRecordset(const RecordSet& rsBin);
    // Stores BinWeight; true when the statement ran.
    bool SaveBin();
    // Links the bin's summaries to the batch (its XID as digits) and marks the batch as
    // excluded from reconciliation, both or neither. True when both were kept; a failed
    // statement has been reported. Traps nothing else.
    bool AddBinToBatch(const std::string& BatchXID);

private:
    void ClearAllButNumber();

    int32_t binStreamID_ = 0;
};

}  // namespace ostrel
