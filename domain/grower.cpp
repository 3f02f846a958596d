/*
 * Fills a grower from its row in tblEntities, found by entity id or by anonymous reference, and
 * its default locations from tblLocations. Either lookup sets GrowerEntityID, which LoadDefaults
 * queries by, so a lookup has to come first. The public methods run inside the record trap, which
 * turns an error into false; finding no row still returns true.
 */
#include "domain/grower.h"

#include "domain/nullable_fields.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// The first location of the grower of the given type: kept when there is none; false when
// the read failed (reported by the reader).
bool ReadLocation(int32_t entityID, int32_t locationTypeID, int32_t& target) {
    Variant v = ReturnRecVal("SELECT LocationID FROM tblLocations WHERE EntityID = " + sql::Number(entityID) +
                             " AND LocationTypeID = " + sql::Number(locationTypeID));
    // Empty means the read itself failed, Null that there is no such location; only the first
    // counts as a failure.
    if (v.IsEmpty()) return false;
    if (!v.IsNull()) target = v.ToLong();
    return true;
}

}  // namespace

bool clsGrower::LoadGrower(int32_t loadGrowerID) {
    return Trap()("LoadGrower", "LoadGrower", false, [&] {
        RecordSet rs;
        rs.Open("SELECT * FROM tblEntities WHERE EntityID = " + sql::Number(loadGrowerID), ODBC_Connection());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            DoesExist = true;
            GrowerEntityID = rs.Field("EntityID").ToLong();
            GrowerName = rs.Field("EntityListName").ToText();
            if (generation_ == RecordGeneration::Current) GrowerRef = rs.Field("EntityRef").ToText();
            // Only growers carry one: the place-holder batch's entity and the owner have none.
            // Stock control's classes take an entity without one for no grower.
            GrowerAnonReference = generation_ == RecordGeneration::Current ? TextOrEmpty(rs, "EntityAnonRef")
                                                                           : rs.Field("EntityAnonRef").ToText();
        }
        return true;
    });
}

bool clsGrower::LoadFromAnonymousReference(const std::string& ref) {
    return Trap()("LoadFromAnonymousReference", "LoadFromAnonymousReference", false, [&] {
        // With a reference that is not a number this stays -1, and the second comparison looks for
        // the text '-1'. For "007" it looks for '7' besides '007'; the lowest EntityID wins when
        // both are stored.
        int16_t numeric = -1;
        double parsed = 0;
        if (ParseNumberText(ref, parsed)) numeric = Variant(ref).ToInteger();
        RecordSet rs;
        rs.Open("SELECT * FROM tblEntities WHERE EntityAnonRef = " + sql::Text(ref) +
                    " OR EntityAnonRef = " + sql::Text(sql::Number(numeric)) + " ORDER BY EntityID",
                ODBC_Connection());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            DoesExist = true;
            // Keeps the reference as given: 007 stays 007 even when the row found stores 7.
            GrowerAnonReference = ref;
            GrowerEntityID = rs.Field("EntityID").ToLong();
            GrowerName = rs.Field("EntityListName").ToText();
        }
        return true;
    });
}

bool clsGrower::LoadDefaults() {
    return Trap()("LoadDefaults", "LoadDefaults", false, [&] {
        // Both reads run before their results are combined, so a failed billing read does not skip
        // the pickup location.
        const bool billing = ReadLocation(GrowerEntityID, kBillingLocationTypeID, DefaultBillingLocationID);
        const bool pickup = ReadLocation(GrowerEntityID, kPickupLocationTypeID, DefaultPickupLocationID);
        return billing && pickup;
    });
}

}  // namespace ostrel
