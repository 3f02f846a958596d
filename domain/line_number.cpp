/*
 * Fills one set of produce attribute ids, either from a row of tblEntitiesRefCodes or from the
 * part codes of a label. The search by attributes reads only a code, from the matching row with
 * the lowest RefCodeID, and hands it to LoadLineNumber to fill the fields. The label path does not
 * use tblEntitiesRefCodes and runs outside the record trap, so an error thrown there reaches its
 * caller.
 */
#include "domain/line_number.h"

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

bool clsLineNumber::LoadLineNumber(const std::string& code) {
    return Trap()("LoadLineNumber", "LoadLineNumber", false, [&] {
        RecordSet rs;
        // The code is searched under the current owner entity only; among several rows the lowest
        // RefCodeID wins.
        rs.Open("SELECT * FROM tblEntitiesRefCodes " + std::string(" WHERE RefCode1 = ") + q(Variant(code)) +
                    " AND OwnerEntityID=" + sql::Number(GetOwnerEntityID()) + " ORDER BY RefCodeID",
                ODBC_Connection());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            DoesExist = true;
            LineNumber = code;
            ProduceTypeID = rs.Field("ProduceTypeID").ToLong();
            VarietyID = rs.Field("VarietyID").ToLong();
            ItemTypeID = rs.Field("ItemTypeID").ToLong();
            ContainerItemTypeID = rs.Field("ContainerItemTypeID").ToLong();
            BrandID = rs.Field("BrandID").ToLong();
            ClassID = rs.Field("ClassID").ToLong();
            GradeID = rs.Field("GradeID").ToLong();
            ColourID = rs.Field("ColourID").ToLong();
        }
        return true;
    });
}

bool clsLineNumber::FindLoadMatchingDetails(int32_t produceTypeID, int32_t varietyID, int32_t gradeID, int32_t colourID,
                                            int32_t brandID, int32_t classID, int32_t itemTypeID) {
    return Trap()("FindLoadMatchingDetails", "FindLoadMatchingDetails", false, [&] {
        // LoadLineNumber sets DoesExist on a hit but does not clear it on a miss, so without this
        // an earlier hit would be returned as a match.
        DoesExist = false;
        RecordSet rs;
        rs.Open("SELECT RefCode1 FROM tblEntitiesRefCodes WHERE ProduceTypeID = " + sql::Number(produceTypeID) +
                    " AND VarietyID = " + sql::Number(varietyID) + " AND GradeID = " + sql::Number(gradeID) +
                    " AND BrandID = " + sql::Number(brandID) + " AND ClassID = " + sql::Number(classID) +
                    " AND ItemTypeID = " + sql::Number(itemTypeID) + " AND ColourID = " + sql::Number(colourID) +
                    " ORDER BY RefCodeID",
                ODBC_Connection());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            LoadLineNumber(rs.Field("RefCode1").ToText());
        }
        return DoesExist;
    });
}

// One round trip for the label's six codes: every label counted on a pallet is read at its
// commit. Each part still reads as its own look-up would: notFoundID without a row, and the
// produce type found through the variety id as it stands (notFoundID included).
bool clsLineNumber::SetLineCodeFromBrackmereBarcode(const clsBarcode& objBarcode, int32_t notFoundID) {
    const std::string notFound = sql::Number(notFoundID);
    // Builds a sub-select that yields a value with or without a row: COALESCE puts notFoundID
    // where nothing matches or the column is null. The alias keeps the column's name, by which the
    // outer query and the result list pick it up.
    const auto found = [&](const std::string& column, const std::string& table, const std::string& where) {
        return "COALESCE((SELECT " + column + " FROM " + table + " WHERE " + where + " LIMIT 1), " + notFound +
               ") AS " + column;
    };
    const auto part = [&](const char* name) { return q(Variant(objBarcode.GetPartValue(name))); };
    // Brand, class and grade codes are matched within the produce type of the label's variety; the
    // pack code is matched without it.
    const std::string ofType = "ProduceTypeID=t.ProduceTypeID AND ";
    // v gives one row with the variety and t one row with its produce type; LATERAL lets t refer
    // to v. With an unknown variety code and notFoundID -1, v gives -1 and t looks for variety -1;
    // without such a row, brand, class and grade are searched under produce type -1.
    const std::string sql = "SELECT v.VarietyID, t.ProduceTypeID, " +
                            found("BrandID", "tblBrands", ofType + "BrandBarcode=" + part("BrandCode")) + ", " +
                            found("ClassID", "tblClasses", ofType + "ClassBarcode=" + part("ClassCode")) + ", " +
                            found("GradeID", "tblGrades", ofType + "GradeBarcode=" + part("GradeCode")) + ", " +
                            found("ItemTypeID", "tblItemTypes", "ItemTypeBarcode=" + part("PackCode")) +
                            " FROM (SELECT " +
                            found("VarietyID", "tblVarieties", "VarietyBarcode=" + part("VarietyCode")) +
                            ") AS v CROSS JOIN LATERAL (SELECT " +
                            found("ProduceTypeID", "tblVarieties tV", "tV.VarietyID=v.VarietyID") + ") AS t";
    Variant varietyID, produceTypeID, brandID, classID, gradeID, itemTypeID;
    ODBC_ReturnRecs(sql, {{Variant("VarietyID"), &varietyID},
                          {Variant("ProduceTypeID"), &produceTypeID},
                          {Variant("BrandID"), &brandID},
                          {Variant("ClassID"), &classID},
                          {Variant("GradeID"), &gradeID},
                          {Variant("ItemTypeID"), &itemTypeID}});
    const Variant none(notFoundID);
    // Set even when no part was on file, so a caller tells a miss by comparing the ids with
    // notFoundID. LineNumber and ContainerItemTypeID keep their earlier values.
    DoesExist = true;
    VarietyID = nz(varietyID, none).ToLong();
    ProduceTypeID = nz(produceTypeID, none).ToLong();
    BrandID = nz(brandID, none).ToLong();
    ClassID = nz(classID, none).ToLong();
    GradeID = nz(gradeID, none).ToLong();
    ItemTypeID = nz(itemTypeID, none).ToLong();
    // Colour is not looked up from the label; this path sets the same id for every label.
    ColourID = 2;
    return true;
}

}  // namespace ostrel
