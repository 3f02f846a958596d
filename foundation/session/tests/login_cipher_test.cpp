/*
 * Checks the cipher for stored passwords from its parts up to whole records. A record holds two
 * seed bytes, two check characters made from the user name, and the password, padded with a space
 * to an even length; it is enciphered once with each seed and written as hexadecimal digits. The
 * seeds stay in the clear, so a reader can take them from the record and undo the two passes.
 * Texts are handled as one byte per character in a Windows code page, not as UTF-8. InitArray has
 * to run before records are made or read.
 */
#include "foundation/session/password_cipher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/station_fixture.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

// The cipher without a database: reports that happen go nowhere in particular.
class Cipher : public testing::ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        InitArray();
    }
};

TEST_F(Cipher, StoredPasswordsRoundTrip) {
    // The seeds are fixed here so that each run makes the same record; they include both ends of
    // the byte range, 0 and 255.
    struct Case {
        std::string user, password;
        unsigned char seed1, seed2;
    };
    const Case cases[] = {
        {"demo", "pack42", 0x3C, 0xA7},      // even record: no padding
        {"Joe", "abc", 0, 0},                // odd record: one space added
        {"mary-anne", "Sécret1", 255, 255},  // a character beyond ASCII (one code-page byte)
        {"x", "a much longer password of forty characters", 17, 200},
    };
    for (const Case& c : cases) {
        const std::string stored = MakeStoredPassword(c.user, c.password, c.seed1, c.seed2);
        EXPECT_TRUE(std::regex_match(stored, std::regex("[0-9A-F]+"))) << stored;
        // Two bytes are four digits. "abc" gives 2 seeds, 2 check characters, 3 letters and 1
        // space, 8 bytes or 16 digits.
        EXPECT_EQ(stored.size() % 4, 0u) << "a whole number of two-character words";
        EXPECT_TRUE(StoredPasswordMatches(stored, c.user, c.password)) << c.user;
        std::string lower = stored;
        // The cast matters because tolower is undefined for negative values, which a plain char
        // may hold.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(StoredPasswordMatches(lower, c.user, c.password)) << "hex digits in either case";
        // The user name counts without regard to case; the password exactly.
        std::string otherCase = c.user;
        // "Joe" already starts with a capital, so for that case this repeats the same name.
        otherCase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(otherCase[0])));
        EXPECT_TRUE(StoredPasswordMatches(stored, otherCase, c.password)) << c.user;
        std::string wrong = c.password;
        // Turns the case of the first letter round, "p" to "P" and "S" to "s", so the wrong
        // password differs by case alone.
        wrong[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(wrong[0])) == wrong[0]
                                         ? std::tolower(static_cast<unsigned char>(wrong[0]))
                                         : std::toupper(static_cast<unsigned char>(wrong[0])));
        EXPECT_FALSE(StoredPasswordMatches(stored, c.user, wrong)) << c.password;
        // The check characters come from the user name, so the right password under another name
        // is refused.
        EXPECT_FALSE(StoredPasswordMatches(stored, c.user + "x", c.password)) << "another user's name";
    }
}

TEST_F(Cipher, TheTableIsFixedSoStoredPasswordsStayReadable) {
    // Passwords on file were written with this table: a change would lock every user out.
    EXPECT_EQ(MakeStoredPassword("JOE", "x", 1, 2), "0102E88B390D");
}

TEST_F(Cipher, EncryptStrIsItsOwnInverseAndKeepsTheSeeds) {
    // Two seed bytes and 13 characters make 15. The cipher works on pairs, so 14 come back and the
    // last character is lost, which is why records are padded beforehand.
    const std::string plain = std::string("\x05\xF0", 2) + "pallet 000123";  // odd length
    for (int16_t key : {0, 1, 128, 255}) {
        std::string text = plain;
        EncryptStr(text, key);
        EXPECT_EQ(text.substr(0, 2), plain.substr(0, 2));
        EXPECT_EQ(text.size(), plain.size() - 1) << "the odd last character is not carried over";
        EXPECT_NE(text, plain.substr(0, plain.size() - 1));
        // Applying the same key again restores the text, so one routine serves for both
        // directions.
        EncryptStr(text, key);
        EXPECT_EQ(text, plain.substr(0, plain.size() - 1)) << key;
    }
}

TEST_F(Cipher, HexBytesAndDecoding) {
    struct Case {
        const char* digits;
        int16_t value;
    };
    // Digits count in either case, "0a" being 0 * 16 + 10. A text that is not exactly two
    // characters long gives 0.
    const Case cases[] = {{"00", 0}, {"0a", 10}, {"A0", 160}, {"ff", 255}, {"FF", 255}, {"F", 0}, {"ABC", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(get_hexbyte(c.digits), c.value) << c.digits;

    EXPECT_EQ(safe_decode_str("414243"), "ABC");
    // Five digits are two pairs and a lone "2", and that last piece is not a pair, so it becomes a
    // NUL byte.
    EXPECT_EQ(safe_decode_str("41424"), std::string("AB\0", 3)) << "a lone last digit decodes to code 0";
    EXPECT_EQ(safe_decode_str(""), "");
}

TEST_F(Cipher, CodePageTexts) {
    EXPECT_EQ(CodePageBytes("abc"), "abc");
    EXPECT_EQ(CodePageBytes("\xC3\xA9"), "\xE9");      // é
    EXPECT_EQ(CodePageBytes("\xE2\x82\xAC"), "\x80");  // the euro sign
    EXPECT_EQ(CodePageBytes("\xE4\xB8\xAD"), "?");     // not in the code page
    // Letters beyond ASCII are raised too, and not by a fixed distance: E9 becomes C9, but FF
    // becomes 9F.
    EXPECT_EQ(CodePageUpper("abz\xE9\xFF\x9A"), "ABZ\xC9\x9F\x8A");
    EXPECT_EQ(PasswordCheckChars("ab"), PasswordCheckChars("AB"));
    // The first character is the sum of the codes modulo 256, 65 + 66 = 131, and the second their
    // exclusive or, 3. Both are taken from the upper-case name, which is why the case of a user
    // name does not matter.
    EXPECT_EQ(PasswordCheckChars("AB"), std::string({static_cast<char>((65 + 66) & 255), static_cast<char>(65 ^ 66)}));
}

// Reports of the cipher go to the logger with their own texts.
using CipherReports = testing::StationTest;

// The result is 0, the same as for a valid "00", so the logged row is what tells the two apart.
TEST_F(CipherReports, DigitsOutsideTheRangeAreAnOverflow) {
    EXPECT_EQ(get_hexbyte("ZZ"), 0);
    EXPECT_EQ(get_hexbyte("G0"), 0);
    EXPECT_EQ(get_hexbyte("!!"), 0);
    EXPECT_EQ(LoggedTexts(),
              (Texts{"JAZ:T:'get_hexbyte: Error 6 - Overflow'", "JAZ:T:'get_hexbyte: Error 6 - Overflow'",
                     "JAZ:T:'get_hexbyte: Error 6 - Overflow'"}));
}

TEST_F(CipherReports, ATableEntryOutsideTheTableIsReported) {
    int32_t value = 7;
    // 256 is out of range for the second argument and 4 for the third. Each is reported, and the
    // value is left as it was.
    encrypt_int(value, 256, 0);
    encrypt_int(value, 0, 4);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'encrypt_int: Error 9 - Subscript out of range'",
                                    "JAZ:T:'encrypt_int: Error 9 - Subscript out of range'"}));
}

// The demo user's stored password deciphers to a well-formed record for its user name.
TEST(DemoUser, StoredPasswordIsWellFormedForItsName) {
    // A plain TEST has no fixture to do this, so the call is made here.
    InitArray();
    std::ifstream file(testsupport::SourceDir() + "/db/demo/20_users.sql");
    std::stringstream text;
    text << file.rdbuf();
    std::smatch m;
    const std::string sql = text.str();
    // Takes the first inserted user whose row has the form number, quoted name, quoted hexadecimal
    // text.
    ASSERT_TRUE(std::regex_search(sql, m, std::regex("VALUES \\(\\d+, '([^']+)', '([0-9A-Fa-f]+)'\\)")));
    const std::string user = m[1], stored = m[2];
    std::string record = safe_decode_str(stored);
    // Bytes 0 to 3 are read below, so a shorter record has to stop the test here.
    ASSERT_GE(record.size(), 4u);
    // The passes are undone in reverse order, the second seed first. Both seeds can be read from
    // the record at any point, because EncryptStr leaves the first two bytes alone.
    EncryptStr(record, static_cast<unsigned char>(record[1]));
    EncryptStr(record, static_cast<unsigned char>(record[0]));
    EXPECT_EQ(record.substr(2, 2), PasswordCheckChars(user));
    EXPECT_EQ(record.size() % 2, 0u);
    EXPECT_GT(record.size(), 4u) << "a password is there";
}

}  // namespace
}  // namespace ostrel
