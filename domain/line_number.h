#pragma once
// Line numbers: the short code a packing line works under, standing for one combination of
// produce attributes of one owner entity (rows of tblEntitiesRefCodes, the code in RefCode1).

#include <cstdint>
#include <string>

#include "domain/barcode.h"
#include "domain/record_generation.h"

namespace ostrel {

class clsLineNumber {
public:
    explicit clsLineNumber(RecordGeneration generation = RecordGeneration::Current) : generation_(generation) {}

    std::string LineNumber;
    int32_t ProduceTypeID = 0;
    int32_t VarietyID = 0;
    int32_t ItemTypeID = 0;
    int32_t ContainerItemTypeID = 0;
    int32_t BrandID = 0;
    int32_t ClassID = 0;
    int32_t GradeID = 0;
    int32_t ColourID = 0;
    bool DoesExist = false;

    // Loads the owner's line number of this code. True when the lookup ran (found or not:
    // DoesExist tells); false after an error (reported).
    bool LoadLineNumber(const std::string& code);

    // Takes the attributes from the parts of a line-code label (type 16): each looked up by
    // its barcode value, notFoundID (-1 unless a program uses another) when not on file.
    // Traps nothing.
    bool SetLineCodeFromBrackmereBarcode(const clsBarcode& objBarcode, int32_t notFoundID = -1);

    // Loads the line number whose attributes match; true when one was loaded.
    bool FindLoadMatchingDetails(int32_t ProduceTypeID, int32_t VarietyID, int32_t GradeID, int32_t ColourID,
                                 int32_t BrandID, int32_t ClassID, int32_t ItemTypeID);

private:
    RecordTrap Trap() const { return {generation_, "clsLineNumber"}; }
    RecordGeneration generation_;
};

}  // namespace ostrel
