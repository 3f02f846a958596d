#pragma once
// The password store of tblUsers: hexadecimal text of a ciphered record
//   seed1, seed2, check1, check2, password [+ one space when the total length is odd]
// where the checks are the sum and the XOR of the upper-cased user name's character codes
// (each AND 255). The record is ciphered word by word against a fixed table of 4 x 256
// values; the routine that ciphers also deciphers.
//
// Ciphered texts are byte strings: one char per character code 0..255 of the single-byte
// code page (Windows-1252). CodePageBytes converts typed UTF-8 text to that form.

#include <array>
#include <cstdint>
#include <string>

namespace ostrel {

// The cipher table; all zero until InitArray has run.
using CipherTable = std::array<std::array<int32_t, 256>, 4>;
const CipherTable& CipherTableValues();

// Fills the cipher table once at start-up (values fixed in the program, each in 0..2^31-1,
// which keeps EncryptStr its own inverse).
void InitArray();
// The table back to all zero, as before InitArray.
void ResetCipherTable();

// XORs value with the table entry at (row, column); row 0..3, column 0..255.
void encrypt_int(int32_t& value, int16_t column, int16_t row);

// Ciphers (and deciphers) text in place with key 0..255. The first two characters (the
// seeds) are kept; a last character of an odd-length text is dropped.
void EncryptStr(std::string& text, int16_t key);

// Two hexadecimal digits -> 0..255; 0 when the text is not two characters long, and 0 with
// an overflow report when the digits give a value outside 0..255.
int16_t get_hexbyte(const std::string& twoDigits);

// Hexadecimal text -> byte string; a single last digit decodes to code 0.
std::string safe_decode_str(const std::string& hex);

// ---- the stored form

// UTF-8 text -> Windows-1252 bytes ('?' for a character the code page lacks).
std::string CodePageBytes(const std::string& utf8);
// A Windows-1252 byte string upper-cased within the code page.
std::string CodePageUpper(const std::string& bytes);

// The two check characters of a user name (typed text, upper-cased before summing).
std::string PasswordCheckChars(const std::string& userName);

// The record the stored text must decipher to: seeds, checks, password, padding space.
std::string ExpectedPasswordRecord(const std::string& userName, const std::string& password, unsigned char seed1,
                                   unsigned char seed2);

// The stored text for tblUsers.Password (upper-case hexadecimal), written the way the
// login reads it: the record ciphered with the first seed, then with the second. Used to
// make users; the programs themselves only check passwords.
std::string MakeStoredPassword(const std::string& userName, const std::string& password, unsigned char seed1,
                               unsigned char seed2);

// How the deciphered record is compared with the expected one: the station programs compare
// exactly; stock control compares without regard to letter case.
enum class PasswordCase { Exact, Ignored };

// True when the stored text deciphers to the record of this user name and password.
bool StoredPasswordMatches(const std::string& stored, const std::string& userName, const std::string& password,
                           PasswordCase compare = PasswordCase::Exact);

}  // namespace ostrel
