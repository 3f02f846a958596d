/*
 * Makes and checks the stored form of passwords. Both directions build the same plain record with
 * ExpectedPasswordRecord and cipher it with EncryptStr, which XORs 16-bit words with entries of
 * one process-wide table. MakeStoredPassword turns the result into hexadecimal;
 * StoredPasswordMatches decodes the hexadecimal, undoes the XOR and compares. InitArray must have
 * filled the table before either runs, and with the same constants for both.
 */
#include "foundation/session/password_cipher.h"

#include <cstdio>

#include "foundation/values/error.h"
#include "foundation/values/report.h"
#include "platform/os/utf8.h"

namespace ostrel {
namespace {

// While it is zero, XOR changes nothing and EncryptStr leaves the words as they are.
CipherTable gTable{};  // zero until InitArray

// The table's values come from a fixed generator (SplitMix64 from a fixed start), so
// every build of every program holds the same 1024 constants.
constexpr uint64_t kTableStart = 0x4F5354524C504B31ull;

// Advances the state, then mixes a copy of it. The unsigned arithmetic wraps at 64 bits by design,
// and any change here would make passwords already stored undecipherable.
uint64_t NextValue(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int HexDigitValue(char c) {
    // The digit rule of the stored form: letters count on from 10, anything else from '0'.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
    // 'F' gives 70 - 65 + 10 = 15. Characters that are no digits are not refused here; get_hexbyte
    // checks the range of the finished pair.
    return u > '9' ? u - 'A' + 10 : u - '0';
}

// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 where the code page has none).
constexpr uint16_t kHighSpecials[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes below 0x80 and from 0xA0 to 0xFF equal their byte. The rest are searched in the table,
// where the position gives the byte: 0x20AC stands at 0 and becomes 0x80.
unsigned char CodePageByte(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighSpecials[i] != 0 && kHighSpecials[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

}  // namespace

const CipherTable& CipherTableValues() { return gTable; }

void InitArray() {
    TrappedPlain("InitArray", [&] {
        // Starts afresh on each call, so a second call writes the same values. The fill order, row
        // by row, is part of what fixes the table.
        uint64_t state = kTableStart;
        for (auto& row : gTable)
            for (auto& entry : row) entry = static_cast<int32_t>(NextValue(state) & 0x7FFFFFFFu);
    });
}

void ResetCipherTable() { gTable = CipherTable{}; }

void encrypt_int(int32_t& value, int16_t column, int16_t row) {
    TrappedPlain("encrypt_int", [&] {
        // A bad index raises before the XOR, so value is left unchanged. The parameters give the
        // column first, while the table is indexed by row first.
        if (row < 0 || row > 3 || column < 0 || column > 255) RaiseSubscriptOutOfRange();
        value ^= gTable[row][column];
    });
}

void EncryptStr(std::string& text, int16_t key) {
    TrappedPlain("EncryptStr", [&] {
        std::string result = text.substr(0, 2);
        const size_t pairs = text.size() / 2;
        // Word 0, the seeds, is skipped. The row cycles through 0 to 3 and the column moves on
        // after every four words: with key 255, words 1 to 4 use column 255 and word 5 wraps to
        // column 0.
        for (size_t i = 1; i < pairs; ++i) {
            int32_t lo = static_cast<unsigned char>(text[2 * i]);
            int32_t hi = static_cast<unsigned char>(text[2 * i + 1]);
            // The second byte of a pair is the high one, and the bytes are written back in the
            // same order below. Table entries are never negative, so w stays non-negative and the
            // division by 256 is a plain shift.
            int32_t w = hi * 256 + lo;
            encrypt_int(w, static_cast<int16_t>(((i - 1) / 4 + key) & 255), static_cast<int16_t>((i - 1) % 4));
            result += static_cast<char>(w & 255);
            result += static_cast<char>((w / 256) & 255);
        }
        text = result;
    });
}

int16_t get_hexbyte(const std::string& twoDigits) {
    return TrappedPlain("get_hexbyte", int16_t{0}, [&]() -> int16_t {
        if (twoDigits.size() != 2) return 0;
        int value = HexDigitValue(twoDigits[0]) * 16 + HexDigitValue(twoDigits[1]);
        // "3F" gives 3 * 16 + 15 = 63, while "G0" gives 256 and is reported, with 0 returned.
        if (value < 0 || value > 255) RaiseOverflow();
        return static_cast<int16_t>(value);
    });
}

std::string safe_decode_str(const std::string& hex) {
    return TrappedPlain("safe_decode_str", std::string(), [&]() -> std::string {
        std::string out;
        out.reserve(hex.size() / 2 + 1);
        for (size_t i = 0; i < hex.size(); i += 2) {
            std::string pair = hex.substr(i, 2);
            // A lone last digit is not a pair: it decodes to the code 0.
            out += static_cast<char>(pair.size() == 2 ? get_hexbyte(pair) : 0);
        }
        return out;
    });
}

// Each character yields one byte whatever its UTF-8 length, so later lengths and sums count
// characters.
std::string CodePageBytes(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const os::Utf8Char c = os::Utf8At(utf8, i);
        out += static_cast<char>(CodePageByte(c.code));
        i += c.length;
    }
    return out;
}

std::string CodePageUpper(const std::string& bytes) {
    std::string out = bytes;
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Lower and upper case lie 0x20 apart here, as with 0xE9 and 0xC9. 0xF7 is the division
        // sign, not a letter, and must stay.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<unsigned char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            c = static_cast<unsigned char>(c - 0x10);  // š œ ž
        else if (c == 0xFF)
            c = 0x9F;  // ÿ
        ch = static_cast<char>(c);
    }
    return out;
}

// "ab" is summed as "AB": 65 + 66 = 131, and 65 XOR 66 = 3. An empty name gives two zero
// characters.
std::string PasswordCheckChars(const std::string& userName) {
    unsigned sum = 0, x = 0;
    for (char ch : CodePageUpper(CodePageBytes(userName))) {
        unsigned char c = static_cast<unsigned char>(ch);
        sum += c;
        x ^= c;
    }
    return {static_cast<char>(sum & 255), static_cast<char>(x & 255)};
}

std::string ExpectedPasswordRecord(const std::string& userName, const std::string& password, unsigned char seed1,
                                   unsigned char seed2) {
    std::string record;
    record += static_cast<char>(seed1);
    record += static_cast<char>(seed2);
    record += PasswordCheckChars(userName);
    record += CodePageBytes(password);
    // EncryptStr drops an odd last byte, so without the space a five-character password, 9 bytes
    // in all, would lose its last character.
    if (record.size() % 2 != 0) record += ' ';
    return record;
}

std::string MakeStoredPassword(const std::string& userName, const std::string& password, unsigned char seed1,
                               unsigned char seed2) {
    std::string record = ExpectedPasswordRecord(userName, password, seed1, seed2);
    // Neither pass touches the seeds, so they stay readable for StoredPasswordMatches.
    EncryptStr(record, seed1);
    EncryptStr(record, seed2);
    std::string hex;
    char buf[3];
    for (char ch : record) {
        // The cast keeps bytes above 127 from being sign-extended into more than two digits.
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(ch));
        hex += buf;
    }
    return hex;
}

bool StoredPasswordMatches(const std::string& stored, const std::string& userName, const std::string& password,
                           PasswordCase compare) {
    std::string record = safe_decode_str(stored);
    if (record.size() < 2) return false;
    const unsigned char seed1 = static_cast<unsigned char>(record[0]);
    const unsigned char seed2 = static_cast<unsigned char>(record[1]);
    // XOR undoes itself, so the same two keys restore the record.
    EncryptStr(record, seed2);
    EncryptStr(record, seed1);
    // Built with the seeds just read, so a difference can only come from the checks, the password
    // or the length.
    const std::string expected = ExpectedPasswordRecord(userName, password, seed1, seed2);
    if (compare == PasswordCase::Ignored) return CodePageUpper(record) == CodePageUpper(expected);
    return record == expected;
}

}  // namespace ostrel
