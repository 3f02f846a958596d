#pragma once
// The receiving screens on the demo's receivals (db/demo/03_receivals.sql and the rows it
// builds on), logged in as the demo user, with the terminal session good.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/session/login.h"
#include "platform/rfterm/testing.h"
#include "stations/intake/station_state.h"
#include "tests/support/station_fixture.h"
#include "tests/support/test_database.h"

namespace ostrel::testing {

using Texts = std::vector<std::string>;
using rfterm::Event;

inline constexpr double kOpenReceival = 102101;  // RCV00002 of Vellory Farms

class ReceivalScreens : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows({"01_demo.sql", "02_containers.sql", "20_users.sql", "03_receivals.sql"});
        // As with sign-in off: the password is not read.
        ASSERT_EQ(Do_Login("demo", "-", true), "");
        intake::RFSessionOK = true;
    }
    void TearDown() override {
        intake::RFSessionOK = false;
        StationTest::TearDown();
    }

    std::string Count(const std::string& fromWhere) const { return Column("SELECT count(*) FROM " + fromWhere)[0]; }
    // The texts of the prints at column 0 of the row with the attribute, in order.
    Texts PrintedAt(int row, int attribute) const {
        Texts texts;
        const std::string prefix = "print 0 " + std::to_string(row) + " " + std::to_string(attribute) + " \"";
        for (const std::string& line : Traced(prefix))
            texts.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
        return texts;
    }
    std::size_t EventsLeft() const { return rfterm::CurrentScript().Remaining(); }
};

}  // namespace ostrel::testing
