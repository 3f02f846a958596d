#include "domain/line_number.h"

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// A looked-up identifier, notFoundID when there is no row.
int32_t LookupID(const std::string& sql, int32_t notFoundID) {
    return nz(ReturnRecVal(sql), Variant(notFoundID)).ToLong();
}

}  // namespace

bool clsLineNumber::LoadLineNumber(const std::string& code) {
    return Trap()("LoadLineNumber", "LoadLineNumber", false, [&] {
        RecordSet rs;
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

bool clsLineNumber::SetLineCodeFromBrackmereBarcode(const clsBarcode& objBarcode, int32_t notFoundID) {
    DoesExist = true;
    VarietyID = LookupID("SELECT VarietyID FROM tblVarieties " + std::string(" WHERE VarietyBarcode=") +
                             q(Variant(objBarcode.GetPartValue("VarietyCode"))),
                         notFoundID);
    ProduceTypeID =
        LookupID("SELECT ProduceTypeID FROM tblVarieties " + std::string(" WHERE VarietyID=") + sql::Number(VarietyID),
                 notFoundID);
    BrandID =
        LookupID("SELECT BrandID FROM tblBrands " + std::string(" WHERE ProduceTypeID=") + sql::Number(ProduceTypeID) +
                     " AND BrandBarcode=" + q(Variant(objBarcode.GetPartValue("BrandCode"))),
                 notFoundID);
    ClassID =
        LookupID("SELECT ClassID FROM tblClasses " + std::string(" WHERE ProduceTypeID=") + sql::Number(ProduceTypeID) +
                     " AND ClassBarcode=" + q(Variant(objBarcode.GetPartValue("ClassCode"))),
                 notFoundID);
    GradeID =
        LookupID("SELECT GradeID FROM tblGrades " + std::string(" WHERE ProduceTypeID=") + sql::Number(ProduceTypeID) +
                     " AND GradeBarcode=" + q(Variant(objBarcode.GetPartValue("GradeCode"))),
                 notFoundID);
    ItemTypeID = LookupID("SELECT ItemTypeID FROM tblItemTypes " + std::string(" WHERE ItemTypeBarcode=") +
                              q(Variant(objBarcode.GetPartValue("PackCode"))),
                          notFoundID);
    ColourID = 2;
    return true;
}

}  // namespace ostrel
