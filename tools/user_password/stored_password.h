#pragma once
// The text that tblUsers.Password holds for a user and password, ciphered with two seeds from
// the system's random source, in the form the programs' login reads.

#include <array>
#include <functional>
#include <string>

namespace ostrel::userpassword {

// Two seeds, 0..255 each.
using Seeds = std::array<unsigned char, 2>;
using SeedDraw = std::function<Seeds()>;

// Two seeds from the system's random source; throws std::runtime_error when it fails.
Seeds RandomSeeds();

// Seeds are drawn (by default from the system's random source) until the stored text shows no
// character of the password as itself. The cipher XORs each word of the record with a table
// value for each seed; where the two values agree in a byte (always, when the seeds are
// equal; for a few pairs of different seeds at some positions), that byte of the password is
// stored as it is, readable by anyone who reads the hexadecimal; where they differ by 0x20
// only, a letter is stored in its other case, which stock control's login takes as the same.
std::string NewStoredPassword(const std::string& userName, const std::string& password,
                              const SeedDraw& draw = RandomSeeds);

}  // namespace ostrel::userpassword
