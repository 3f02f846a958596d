/*
 * Checks serials digit by digit, then converts them, and the literal, the comparison and the list
 * search all build on that one conversion. A serial that fails it gives no value rather than zero.
 */
#include "stations/packer/carton_serial.h"

#include <charconv>

#include "foundation/db/sql_literal.h"
#include "foundation/values/variant.h"

namespace ostrel::packer {

std::optional<int64_t> CartonSerialNumber(const std::string& serial) {
    if (serial.empty()) return std::nullopt;
    // Tested first because from_chars would accept a leading minus and stop quietly at a later
    // letter.
    for (char c : serial)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), number);
    // Digits alone can still overflow: 9223372036854775808 is one past the largest int64_t and is
    // refused.
    if (error != std::errc() || end != serial.data() + serial.size()) return std::nullopt;
    return number;
}

std::optional<std::string> CartonSerialLiteral(const std::string& serial) {
    const auto number = CartonSerialNumber(serial);
    if (!number) return std::nullopt;
    return sql::Number(*number);
}

bool SameCartonSerial(const std::string& a, const std::string& b) {
    const auto first = CartonSerialNumber(a);
    const auto second = CartonSerialNumber(b);
    // 0012345 and 12345 are equal here, though their texts differ.
    if (first && second) return *first == *second;
    return TextEquals(a, b);
}

int32_t LocateCartonSerial(const clList& list, int16_t column, const std::string& serial) {
    for (int32_t row = 0; row < list.GetTotalCount(); ++row) {
        const Variant* cell = list.PeekVal(row, column);
        if (cell && !cell->IsNull() && !cell->IsEmpty() && SameCartonSerial(cell->ToText(), serial)) return row;
    }
    return -1;
}

}  // namespace ostrel::packer
