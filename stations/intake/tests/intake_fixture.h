#pragma once
// A station run against a test database holding the demo rows: Main on the script terminal,
// with the connection given by the setting the program reads, and the end of the process
// that start-up asks for caught.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/db/gendb.h"
#include "foundation/session/startup.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "tests/support/pg_connection.h"
#include "tests/support/station_fixture.h"

namespace ostrel::testing {

using Texts = std::vector<std::string>;
using rfterm::Event;

inline constexpr const char* kDemoPassword = "pack42";

class IntakeTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows();
        ::setenv("OSTREL_CONNECTION", db.connection_string().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OSTREL_CONNECTION");
        intake::RFSessionOK = false;
        intake::BinMeasuringMode.clear();
        StationTest::TearDown();
    }

    // Runs the whole program on a terminal answering with the events.
    void RunStation(std::vector<Event> events, std::vector<std::string> soundsHeld = {}, int cols = 20) {
        rfterm::DeviceSetup setup;
        setup.cols = cols;
        setup.terminal.sounds = std::move(soundsHeld);
        UseTerminal({});
        rfterm::UseScript(std::move(events), setup);
        ODBC_Disconnect();  // the program opens its own
        intake::Main();
    }

    std::string Count(const std::string& fromWhere) const { return Column("SELECT count(*) FROM " + fromWhere)[0]; }

    // The texts printed at column 0 of the row, in order.
    Texts PrintedAt(int row, int attribute) const {
        return Traced("print 0 " + std::to_string(row) + " " + std::to_string(attribute) + " ");
    }
    ProcessEndCatcher end;
};

}  // namespace ostrel::testing
