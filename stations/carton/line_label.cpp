#include "stations/carton/line_label.h"

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"

namespace ostrel::carton {

namespace {

std::string Part(const clsBarcode& label, const char* name) { return q(Variant(label.GetPartValue(name))); }

int32_t IdOr(const std::string& sql, int32_t notFound) { return nz(ReturnRecVal(sql), Variant(notFound)).ToLong(); }

std::string TextOrUnknown(const std::string& sql) { return nz(ReturnRecVal(sql), Variant("?")).ToText(); }

}  // namespace

bool clsLineNumber::SetLineCodeFromBrackmereBarcode(const clsBarcode& objBarcode) {
    return ostrel::clsLineNumber::SetLineCodeFromBrackmereBarcode(objBarcode, kUnknownLabelCodeID);
}

bool clsLineNumber::SetProduceDescriptionsFromBrackmereBarcode(const clsBarcode& objBarcode) {
    VarietyID = IdOr("SELECT VarietyID FROM tblVarieties  WHERE VarietyBarcode=" + Part(objBarcode, "VarietyCode"), -1);
    ProduceTypeID = IdOr("SELECT ProduceTypeID FROM tblVarieties  WHERE VarietyID=" + sql::Number(VarietyID), -1);
    const std::string produceType = sql::Number(ProduceTypeID);
    Variety =
        TextOrUnknown("SELECT VarietyRef FROM tblVarieties  WHERE VarietyBarcode=" + Part(objBarcode, "VarietyCode"));
    BrandClass = TextOrUnknown("SELECT BrandRef FROM tblBrands  WHERE ProduceTypeID=" + produceType +
                               " AND BrandBarcode=" + Part(objBarcode, "BrandCode")) +
                 "/" +
                 TextOrUnknown("SELECT ClassRef FROM tblClasses  WHERE ProduceTypeID=" + produceType +
                               " AND ClassBarcode=" + Part(objBarcode, "ClassCode"));
    GradeItem =
        TextOrUnknown("SELECT GradeRef FROM tblGrades  WHERE ProduceTypeID=" + produceType +
                      " AND GradeBarcode=" + Part(objBarcode, "GradeCode")) +
        "/" +
        TextOrUnknown("SELECT ItemTypeRef FROM tblItemTypes  WHERE ItemTypeBarcode=" + Part(objBarcode, "PackCode"));
    return true;
}

bool LoadBatchFromRef(clsBatch& batch, const std::string& batchRef) {
    if (batchRef.empty()) return false;
    // The domain's load answers whether it ran; a fresh object tells whether a batch was found.
    clsBatch found;
    if (!found.LoadBatchFromRef(batchRef) || !found.DoesExist) return false;
    batch = found;
    return true;
}

}  // namespace ostrel::carton
