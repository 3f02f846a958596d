#pragma once
// How the toolkit shows a table cell: Null as the empty text, any other value in its
// standard text form.

#include <string>

#include "foundation/values/variant.h"

namespace ostrel {

inline std::string CellText(const Variant& value) { return value.IsNull() ? std::string() : value.ToText(); }

}  // namespace ostrel
