#include "stations/carton/line_label.h"

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"

namespace ostrel::carton {

namespace {

std::string Part(const clsBarcode& label, const char* name) { return q(Variant(label.GetPartValue(name))); }

// The first row's column as a scalar sub-query named after the column.
std::string FirstOf(const std::string& column, const std::string& table, const std::string& where) {
    return "(SELECT " + column + " FROM " + table + " WHERE " + where + " LIMIT 1) AS " + column;
}

std::string TextOrUnknown(const Variant& value) { return nz(value, Variant("?")).ToText(); }

}  // namespace

bool clsLineNumber::SetLineCodeFromBrackmereBarcode(const clsBarcode& objBarcode) {
    return ostrel::clsLineNumber::SetLineCodeFromBrackmereBarcode(objBarcode, kUnknownLabelCodeID);
}

// One round trip for the whole label: a new label is read on every scan that changes it. A
// part without a row reads as -1 or "?" as each look-up on its own would.
bool clsLineNumber::SetProduceDescriptionsFromBrackmereBarcode(const clsBarcode& objBarcode) {
    const std::string ofType = "ProduceTypeID = t.id AND ";
    const std::string sql =
        "SELECT v.VarietyID, v.ProduceTypeID, v.VarietyRef, " +
        FirstOf("BrandRef", "tblBrands", ofType + "BrandBarcode=" + Part(objBarcode, "BrandCode")) + ", " +
        FirstOf("ClassRef", "tblClasses", ofType + "ClassBarcode=" + Part(objBarcode, "ClassCode")) + ", " +
        FirstOf("GradeRef", "tblGrades", ofType + "GradeBarcode=" + Part(objBarcode, "GradeCode")) + ", " +
        FirstOf("ItemTypeRef", "tblItemTypes", "ItemTypeBarcode=" + Part(objBarcode, "PackCode")) +
        " FROM (SELECT 1) AS one LEFT JOIN (SELECT VarietyID, ProduceTypeID, VarietyRef FROM tblVarieties"
        " WHERE VarietyBarcode=" +
        Part(objBarcode, "VarietyCode") +
        " LIMIT 1) AS v ON true"
        " CROSS JOIN LATERAL (SELECT COALESCE(v.ProduceTypeID, -1) AS id) AS t";
    Variant varietyID, produceTypeID, variety, brand, classRef, grade, pack;
    ODBC_ReturnRecs(sql, {{Variant("VarietyID"), &varietyID},
                          {Variant("ProduceTypeID"), &produceTypeID},
                          {Variant("VarietyRef"), &variety},
                          {Variant("BrandRef"), &brand},
                          {Variant("ClassRef"), &classRef},
                          {Variant("GradeRef"), &grade},
                          {Variant("ItemTypeRef"), &pack}});
    VarietyID = nz(varietyID, Variant(-1)).ToLong();
    ProduceTypeID = nz(produceTypeID, Variant(-1)).ToLong();
    Variety = TextOrUnknown(variety);
    BrandClass = TextOrUnknown(brand) + "/" + TextOrUnknown(classRef);
    GradeItem = TextOrUnknown(grade) + "/" + TextOrUnknown(pack);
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

std::string FindBatchRef(const std::string& batchRef) {
    if (batchRef.empty()) return "";
    return nz(ReturnRecVal("SELECT BatchRef FROM tblBatches bt WHERE bt.BatchRef = " + q(Variant(batchRef))),
              Variant(""))
        .ToText();
}

}  // namespace ostrel::carton
