#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/os/ini_file.h"

namespace ostrel::os {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ =
            (std::filesystem::temp_directory_path() / ("ostrel-ini-" + std::to_string(::getpid()) + ".ini")).string();
    }
    void TearDown() override { std::filesystem::remove(path_); }
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string path_;
};

TEST_F(IniFileTest, ReadsKeysOfSectionsAsTheProgramsExpect) {
    Write(
        "\xEF\xBB\xBF; print server\r\n"
        "[Other]\r\n"
        "ServerIP=10.9.9.9\r\n"
        "[ printing ]\r\n"
        "  ServerIP =  192.0.2.7  \r\n"
        "ServerPort=\r\n"
        "PrinterName=\"Dock Printer 2\"\r\n"
        "# not a key\r\n"
        "Path=C:\\Labels\\a=b\r\n"
        "ServerIP=later duplicate\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"Printing", "ServerIP", "", "192.0.2.7"},          // names in any case, blanks trimmed
        {"Printing", "serverport", "399", ""},              // present but empty: empty
        {"Printing", "PrinterName", "", "Dock Printer 2"},  // one pair of quotes taken off
        {"Printing", "Path", "", "C:\\Labels\\a=b"},        // the first '=' divides
        {"Printing", "Missing", "399", "399"},              // missing key: the default
        {"Printing", "Missing", "dflt  ", "dflt"},          // ... without trailing blanks
        {"Nowhere", "ServerIP", "none", "none"},            // missing section
        {"Other", "ServerIP", "", "10.9.9.9"},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(ReadINIString(one.section, one.key, one.fallback, path_), one.expected)
            << one.section << "/" << one.key;
    }
}

TEST_F(IniFileTest, AMissingFileGivesTheDefault) {
    EXPECT_EQ(ReadINIString("Printing", "ServerPort", "399", path_ + ".absent"), "399");
}

TEST_F(IniFileTest, LongValuesAreCutToTheReadersBuffer) {
    Write("[S]\nK=" + std::string(3000, 'x') + "\n");
    EXPECT_EQ(ReadINIString("S", "K", "", path_).size(), kIniValueLimit);
    EXPECT_EQ(ReadINIString("S", "None", std::string(2100, 'd'), path_).size(), kIniValueLimit);
}

// The limit counts characters: a value of two-byte characters keeps 2,047 of them, and a
// character that straddles byte 2,047 is kept whole, never cut in half.
TEST_F(IniFileTest, TheLimitCountsCharactersAndNeverSplitsOne) {
    const std::string e = "\xC3\xA9";  // é
    std::string accents;
    for (int i = 0; i < 3000; ++i) accents += e;
    const std::string straddling = std::string(2046, 'x') + e + "tail";
    const std::string euro = std::string(2045, 'x') + "\xE2\x82\xAC" + "yz";  // €, three bytes
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {accents, accents.substr(0, 2 * kIniValueLimit)},
        {straddling, std::string(2046, 'x') + e},
        {euro, std::string(2045, 'x') + "\xE2\x82\xAC" + "y"},
        {std::string(2046, 'x') + e, std::string(2046, 'x') + e},  // exactly the limit: whole
    };
    for (const auto& one : cases) {
        Write("[S]\nK=" + one.value + "\n");
        EXPECT_EQ(ReadINIString("S", "K", "", path_), one.expected) << one.value.size() << " bytes";
    }
}

}  // namespace
}  // namespace ostrel::os
