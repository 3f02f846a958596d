/*
 * Checks how the terminal is set up from the RFTERM_ environment variables. A test writes its
 * files, sets the variables and calls ResetTerminal, after which the next use of the terminal
 * objects runs under those settings. A second ResetTerminal ends the device, so that the files it
 * wrote can be read back complete. The last test needs none of this and checks only how the tty
 * backend reads a key setting.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/tty_backend.h"

namespace ostrel::rfterm {
namespace {

// Gives each test a folder for its files and clears away what would reach the next one, since both
// the environment and the terminal are shared by the whole process.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test runs that go on at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("rfterm-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        for (const char* name :
             {"RFTERM_BACKEND", "RFTERM_SCRIPT", "RFTERM_TRANSCRIPT", "RFTERM_TIMES", "RFTERM_COLS", "RFTERM_ROWS"}) {
            ::unsetenv(name);
        }
        // The variables are gone by now, so the next terminal isn't set up from them. The folder
        // goes last, because the device may still be writing its transcript there.
        ResetTerminal();
        std::filesystem::remove_all(folder_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        // The stream is a temporary and closes at the end of this statement, so the text is in the
        // file before the path is handed on.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path folder_;
};

TEST_F(SettingsTest, TheScriptBackendReadsItsScriptAndAppendsItsTranscript) {
    const std::string script = Write("run.txt", "sound CHIMES.wav\nkey 1\nscan CODE_39 A-1\n");
    // The file starts with a line of its own to show that the backend appends and doesn't
    // overwrite.
    const std::string transcript = Write("out.txt", "earlier line\n");
    ::setenv("RFTERM_BACKEND", "script", 1);
    ::setenv("RFTERM_SCRIPT", script.c_str(), 1);
    ::setenv("RFTERM_TRANSCRIPT", transcript.c_str(), 1);
    ::setenv("RFTERM_COLS", "24", 1);
    ::setenv("RFTERM_ROWS", "8", 1);
    ResetTerminal();
    TerminalIO io;
    TerminalInfo info;
    ToneStore store;
    EXPECT_EQ(info.Columns(), 24);
    EXPECT_EQ(info.Rows(), 8);
    // The script's sound line gave the name in capitals: sounds are matched in any letter case.
    EXPECT_EQ(store.Count("chimes.wav"), 1);
    io.PrintAt(0, 0, "[Scan]", 5);
    EXPECT_EQ(io.ReadInput(), "1");
    EXPECT_EQ(io.ReadInput(), "A-1");  // the key was its read's event: nothing went ahead of the scan
    EXPECT_EQ(io.ReadBarcodeType(), 7);
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), 18);
    ResetTerminal();  // the transcript is complete once the device is gone

    std::ifstream in(transcript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Guards the indexing below, which would otherwise run past the end of a short transcript.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "earlier line");
    // The first new line is the count, although Columns and Rows were asked before it: those two
    // leave no line.
    EXPECT_EQ(lines[1], R"(count "chimes.wav" 1)");
    EXPECT_EQ(lines[2], R"(print 0 0 5 "[Scan]")");
    EXPECT_EQ(lines[3], "screen");
    EXPECT_EQ(lines[4], "|[Scan]                  |");
    EXPECT_EQ(lines.back(), "-> lost 18");
}

// Each wait writes its clocks and the event it hands on; the clocks never go back.
TEST_F(SettingsTest, TheScriptBackendWritesTheTimesOfEveryWait) {
    const std::string script = Write("run.txt", "key 1\nscan CODE_128 AB12\n");
    // Only the path is made here; the file itself is left to the backend.
    const std::string times = (folder_ / "times.txt").string();
    ::setenv("RFTERM_BACKEND", "script", 1);
    ::setenv("RFTERM_SCRIPT", script.c_str(), 1);
    ::setenv("RFTERM_TIMES", times.c_str(), 1);
    ResetTerminal();
    TerminalIO io;
    io.ReadInput();
    io.ReadInput();  // Enter, ending the key typed ahead of the scan: no wait of its own
    io.ReadInput();
    io.ReadInput();
    ResetTerminal();

    std::ifstream in(times);
    std::vector<std::string> events;
    long long lastWall = 0, lastCpu = 0;
    for (long long wall, cpu; in >> wall >> cpu;) {
        // Equal values are allowed, as two waits can end within the same tick of a clock.
        EXPECT_GE(wall, lastWall);
        EXPECT_GE(cpu, lastCpu);
        lastWall = wall;
        lastCpu = cpu;
        std::string event;
        // Takes the rest of the line with the blank after the second number, which is why the
        // expected texts start with a blank.
        std::getline(in, event);
        events.push_back(event);
    }
    EXPECT_EQ(events, (std::vector<std::string>{R"( key "1")", R"( scan CODE_128 "AB12")", " lost"}));
}

// The backend's name is taken in any letter case. A column count that is no number falls back to
// 20, and the row count, which isn't set, is 16. No script acts like an empty one, so the first
// read already ends with the timeout code.
TEST_F(SettingsTest, WithoutAScriptTheSessionIsLostAtTheFirstRead) {
    ::setenv("RFTERM_BACKEND", "SCRIPT", 1);
    ::setenv("RFTERM_COLS", "not a number", 1);
    ResetTerminal();
    TerminalIO io;
    TerminalInfo info;
    EXPECT_EQ(info.Columns(), 20);
    EXPECT_EQ(info.Rows(), 16);
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadLastError(), 18);
}

TEST(TtySettings, ScanFramingKeysAreWrittenInCaretOrEscapeForm) {
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"^B", 2},       {"^b", 2},  {"^M", 13},         {"\\r", 13},          {"\\n", 10},
        {"\\x1d", 0x1d}, {"~", '~'}, {"", std::nullopt}, {"ab", std::nullopt}, {"\\xZZ", std::nullopt}};
    for (const auto& [text, key] : cases) {
        // A caret and a letter give the letter's place in the alphabet in either case, so ^B is 2
        // and ^M is 13. A single plain character stands for itself; an empty text, two plain
        // characters or bad hex digits give no key.
        EXPECT_EQ(TtyBackend::ParseKeySetting(text), key) << text;
    }
}

}  // namespace
}  // namespace ostrel::rfterm
