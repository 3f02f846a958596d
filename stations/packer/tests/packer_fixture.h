#pragma once
// The packer skeleton's screens on the script terminal, against a test database holding the
// demo's rows, with the demo user logged in and the application defaults loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/session/login.h"
#include "foundation/session/owner_defaults.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "tests/support/station_fixture.h"

namespace ostrel::testing {

using Texts = std::vector<std::string>;
using rfterm::Event;

class PackerTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows();
        ASSERT_EQ(Do_Login("demo", "frond", true), "");
        LoadAppDefaults();
        packer::ResetPackerState();
        packer::RFSessionOK = true;
        opened.clear();
    }
    void TearDown() override {
        packer::ResetPackerState();
        StationTest::TearDown();
    }

    // Runs a menu code on a terminal answering with the events.
    void RunCode(const std::string& code, std::vector<Event> events) {
        UseTerminal(std::move(events));
        packer::RFSessionOK = true;
        packer::fm2__MainMenuAction(code, kScreens);
    }

    // Which packing screen the menu opened, and for which pallet.
    static inline std::vector<std::string> opened;
    static constexpr packer::PackingScreens kScreens{
        [] { opened.push_back("add " + packer::CurrentPalletCode); },
        [] { opened.push_back("rescan " + packer::CurrentPalletCode); },
        [] { opened.push_back("merge " + packer::SourcePalletCode + ">" + packer::CurrentPalletCode); }};
};

// The texts of "applog.txt" in the program's folder, each line checked for its stamp, the tag
// (a regular expression) and its CR LF end.
inline Texts TraceTexts(const std::string& folder, const std::string& tag) {
    std::ifstream in(folder + "/applog.txt", std::ios::binary);
    const std::regex line("\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d " + tag + " - (.*)\r");
    Texts texts;
    std::string text;
    std::smatch m;
    while (std::getline(in, text)) {
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        texts.push_back(m.size() > 1 ? m[1].str() : text);
    }
    return texts;
}

}  // namespace ostrel::testing
