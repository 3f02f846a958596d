#pragma once
// Reading a record's columns that some writer leaves null. Every packer writes its own
// produce and batch rows, and not every one fills every column (a weight mode, a block, a
// docket list): such a row is read with none in the column, never refused.

#include <cstdint>
#include <string>

#include "foundation/db/record_set.h"
#include "foundation/values/helpers.h"

namespace ostrel {

inline int32_t LongOrZero(const RecordSet& rs, const char* column) { return nz(rs.Field(column), Variant(0)).ToLong(); }

inline double NumberOrZero(const RecordSet& rs, const char* column) {
    return nz(rs.Field(column), Variant(0)).ToDouble();
}

inline std::string TextOrEmpty(const RecordSet& rs, const char* column) {
    return nz(rs.Field(column), Variant("")).ToText();
}

}  // namespace ostrel
