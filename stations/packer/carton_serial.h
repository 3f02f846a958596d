#pragma once
// Carton serials are numbers (CartonRef is bigint): a serial from a label reaches SQL only
// once checked to be one, as a number (leading zeros dropped) where it meets CartonRef, or
// as the text scanned where it is kept as scanned; a serial that is no number never does.
// Two serials name one carton when their numbers are equal, whatever zeros a label printed
// in front.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/tables/cl_list.h"

namespace ostrel::packer {

// The serial as a number; none when it is empty, holds anything but the digits 0-9, or is
// too long for a bigint.
std::optional<int64_t> CartonSerialNumber(const std::string& serial);

// The serial as an SQL number; none when it is no number (as above).
std::optional<std::string> CartonSerialLiteral(const std::string& serial);

// True when the two serials name one carton: the same number, or (either being no number)
// the same text, case ignored.
bool SameCartonSerial(const std::string& a, const std::string& b);

// The first row of the list whose column names the serial's carton; -1 when none. An empty
// cell names no carton.
int32_t LocateCartonSerial(const clList& list, int16_t column, const std::string& serial);

}  // namespace ostrel::packer
