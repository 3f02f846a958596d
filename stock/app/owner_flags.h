#pragma once
// What this owner's stock control may do: build consignments (always), confirm loading as a
// separate step (never), and whether its packer and its sales manager are different entities
// (then consignments are tied to buyer orders).

#include <cstdint>

namespace ostrel::stock {

inline bool CanBuildConsignments() { return true; }
inline bool CanConfirmLoading() { return false; }

// The owner's registered packer and sales manager; 0 when not registered.
int32_t QORPackerEntityID();
int32_t QORSalesManagerEntityID();
// True when the two differ (so exactly one registered counts as linked).
bool QORLinked_SM_PK();

}  // namespace ostrel::stock
