/*
 * Checks the program-folder lookup, the paths built beside it and the reading and appending of
 * text lines on real files. The fixture points OSTREL_HOME at a temporary folder named after the
 * process id, so paths from BesideProgram land there. Teardown removes both the setting and the
 * folder, so no test sees another's files.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/os/files.h"

namespace ostrel::os {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("ostrel-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        ::setenv("OSTREL_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OSTREL_HOME");
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(FilesTest, TheProgramsFolderIsTheSettingOrTheExecutablesFolder) {
    EXPECT_EQ(ProgramFolder(), folder_.string());
    ::setenv("OSTREL_HOME", "", 1);
    // An empty setting counts as none; the expected folder then comes from the /proc/self/exe
    // link, which ties this test to Linux.
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

TEST_F(FilesTest, FilesBesideTheProgramTakeOnlyTheLastPartOfAWindowsPath) {
    const std::string expected = (folder_ / "Chimes.wav").string();
    EXPECT_EQ(BesideProgram("Chimes.wav"), expected);
    EXPECT_EQ(BesideProgram("c:\\Chimes.wav"), expected);
    EXPECT_EQ(BesideProgram("..\\..\\etc/Chimes.wav"), expected);
}

TEST_F(FilesTest, ExistenceReadingAndAppending) {
    const std::string path = BesideProgram("Pallet-BarcodeDefinition.txt");
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(folder_.string()));  // a folder is not a file
    EXPECT_THROW(ReadTextLines(path), std::runtime_error);
    // Binary mode writes the line ends exactly as given. The lines read back lose their \r, keep
    // the blank line and include the last one, which has no line end.
    std::ofstream(path, std::ios::binary) << "# parts\r\nGTIN,14\r\n\r\nSerial,-1";
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"# parts", "GTIN,14", "", "Serial,-1"}));

    const std::string log = BesideProgram("applog.txt");
    AppendTextLine(log, "first");
    AppendTextLine(log, "second");
    EXPECT_EQ(ReadTextLines(log), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace ostrel::os
