#include "stations/packer/carton_serial.h"

#include <charconv>
#include <cstdint>

#include "foundation/db/sql_literal.h"

namespace ostrel::packer {

std::optional<std::string> CartonSerialLiteral(const std::string& serial) {
    if (serial.empty()) return std::nullopt;
    for (char c : serial)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), number);
    if (error != std::errc() || end != serial.data() + serial.size()) return std::nullopt;
    return sql::Number(number);
}

}  // namespace ostrel::packer
