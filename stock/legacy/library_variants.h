#pragma once
// Two helpers that only stock control has: the missing-value test it applies to identifiers
// and references, and the clean-up of a scanned or typed reference.

#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stockgen {

// True for Empty, Null, a number equal to 0, the text "" or "0" (exactly), and values that are
// neither numbers, texts, Booleans nor dates. Never true for a Boolean or a date.
bool mt_or_0(const Variant& value);

// The first run of printable characters (codes 32 to 126): what a scanner puts around a
// reference is dropped, and a control character inside ends the reference.
std::string StripLeadingTrailingCharsFromString(const std::string& text);

}  // namespace ostrel::stockgen
