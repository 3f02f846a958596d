#pragma once
// Growers: entities (rows of tblEntities) that deliver raw produce. Preprinted raw-bin labels
// carry the grower's anonymous reference; the receiving station finds the grower from it.

#include <cstdint>
#include <string>

#include "domain/record_generation.h"

namespace ostrel {

// Location types of an entity's locations.
inline constexpr int32_t kBillingLocationTypeID = 103;
inline constexpr int32_t kPickupLocationTypeID = 106;

class clsGrower {
public:
    // Stock control's growers post failures to the event log and leave GrowerRef unread.
    explicit clsGrower(RecordGeneration generation = RecordGeneration::Current) : generation_(generation) {}

    int32_t GrowerEntityID = 0;
    std::string GrowerName;
    std::string GrowerRef;
    std::string GrowerAnonReference;
    int32_t DefaultBillingLocationID = 0;
    int32_t DefaultPickupLocationID = 0;
    bool DoesExist = false;

    // True when the lookup ran (found or not: DoesExist tells); false after an error (reported).
    bool LoadGrower(int32_t loadGrowerID);
    // Finds the grower stored under the reference, or under its number (007 finds 7).
    bool LoadFromAnonymousReference(const std::string& ref);
    // The grower's billing (103) and pickup (106) locations; a missing one keeps its value.
    bool LoadDefaults();

private:
    RecordTrap Trap() const { return {generation_, "clsGrower"}; }
    RecordGeneration generation_;
};

}  // namespace ostrel
