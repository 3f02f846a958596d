#pragma once
// The line-label packer's own line number and batch look-up. A line label (type 16) names
// the variety, brand, class, grade and pack by their barcode codes and the batch by its
// reference; codes that are not on file become the id 8 when written and "?" when shown.

#include <cstdint>
#include <string>

#include "domain/barcode.h"
#include "domain/batch.h"
#include "domain/line_number.h"

namespace ostrel::carton {

// The id written for a line-label code that is not on file.
inline constexpr int32_t kUnknownLabelCodeID = 8;

class clsLineNumber : public ostrel::clsLineNumber {
public:
    std::string Variety;     // the variety's description
    std::string GradeItem;   // grade and pack, joined by "/"
    std::string BrandClass;  // brand and class, joined by "/"

    // The ids from the label's parts, 8 for a code not on file; ColourID 2. Traps nothing.
    bool SetLineCodeFromBrackmereBarcode(const clsBarcode& objBarcode);
    // The short descriptions (and VarietyID, ProduceTypeID; -1 when not on file) from the
    // label's parts, "?" for a code not on file. Traps nothing.
    bool SetProduceDescriptionsFromBrackmereBarcode(const clsBarcode& objBarcode);
};

// The batch of the reference; false without a query for an empty one, and false when no
// batch has it (the batch is then left as it was).
bool LoadBatchFromRef(clsBatch& batch, const std::string& batchRef);
// The reference as the batch row holds it; empty without a query for an empty one, and empty
// when no batch has it. A scan shows no more of the batch than this, so it reads no more: the
// whole batch comes through the batch-calculation views, costly for the server on every label.
std::string FindBatchRef(const std::string& batchRef);

}  // namespace ostrel::carton
