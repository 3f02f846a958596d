#pragma once
// What stock control may do for this owner: two fixed feature flags, and the owner's two
// registered entities (the packer and the sales manager) with the flag that tells whether
// they are different entities, which decides whether buyer orders come into play.

#include <cstdint>

namespace ostrel::stockgen {

// Consignments are built on the terminal here; loading is never confirmed on it.
inline bool CanBuildConsignments() { return true; }
inline bool CanConfirmLoading() { return false; }

// The owner system defaults PackerRegEntityID and SalesManagerRegEntityID; 0 when not set or
// when they cannot be read.
int32_t QORPackerEntityID();
int32_t QORSalesManagerEntityID();

// True when the packer and the sales manager are different entities (one registered and the
// other not counts as different).
bool QORLinked_SM_PK();

}  // namespace ostrel::stockgen
