#pragma once
// Carton serials are numbers (CartonRef is bigint): a serial from a label reaches SQL only
// once checked to be one, as a number (leading zeros dropped) where it meets CartonRef, or
// as the text scanned where it is kept as scanned; a serial that is no number never does.

#include <optional>
#include <string>

namespace ostrel::packer {

// The serial as an SQL number; none when it is empty, holds anything but the digits 0-9, or
// is too long for a bigint.
std::optional<std::string> CartonSerialLiteral(const std::string& serial);

}  // namespace ostrel::packer
