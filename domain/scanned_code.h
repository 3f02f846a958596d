#pragma once
// What a scan or typed label must be before it is looked up: codes on file (bins, pallets,
// cartons, bays) are printable ASCII. Anything else (a NUL, bytes that are not text, control
// characters) names nothing on file and is refused before it reaches the database.

#include <string_view>

namespace ostrel {

// True when every character of the scan is printable ASCII.
bool CanBeCode(std::string_view scanned);

}  // namespace ostrel
