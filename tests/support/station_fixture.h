#pragma once
// A test database with the shared connection pointed at it, a fresh script terminal, the
// process values of start-up and login back at their first state, and the cipher ready.
// Sleeps are recorded together with the screen as it stood when the sleep began, so a
// timed box can be read without waiting for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/session/login.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/password_cipher.h"
#include "foundation/session/startup.h"
#include "foundation/values/process_values.h"
#include "platform/os/sleep.h"
#include "platform/rfterm/device.h"
#include "platform/rfterm/testing.h"
#include "tests/support/db_fixture.h"
#include "tests/support/test_database.h"

namespace ostrel::testing {

struct RecordedSleep {
    int milliseconds;
    std::vector<std::string> screen;
};

class StationTest : public DbTest {
protected:
    void SetUp() override {
        UseTerminal({});
        DbTest::SetUp();
        ResetProcessValues();
        InitArray();
        previousSleep_ = os::SetSleepHook([this](int ms) {
            sleeps.push_back({ms, rfterm::ScreenRows()});
            rfterm::Device::Instance().Sleep(ms);  // keeps the transcript's "sleep" line
        });
    }
    void TearDown() override {
        os::SetSleepHook(previousSleep_);
        DbTest::TearDown();
        ResetProcessValues();
    }

    // A fresh terminal of the given size answering with the events.
    rfterm::ScriptBackend& UseTerminal(std::vector<rfterm::Event> events, int cols = 20, int rows = 16) {
        rfterm::DeviceSetup setup;
        setup.cols = cols;
        setup.rows = rows;
        ScreenColCount = static_cast<int16_t>(cols);
        ScreenRowCount = static_cast<int16_t>(rows);
        sleeps.clear();
        return rfterm::UseScript(std::move(events), setup);
    }

    static void ResetProcessValues() {
        SessionXIDValue = 0;
        OwnerEntityIDValue = 0;
        LoginUserID = 0;
        LoginDatabaseID = 0;
        OwnerDefaultsList = clList();
        PkDefaultsList = clList();
        SysDefaultsList = clList();
        JAZ_LogAllSQL = false;
    }

    // SQL run as the superuser on the test's database, beside the program's connection.
    void Exec(const std::string& sql) const { testsupport::RunSuperuserSql(db.name(), sql); }

    // The transcript lines that start with the prefix.
    std::vector<std::string> Traced(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : rfterm::TranscriptLines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    std::vector<RecordedSleep> sleeps;

private:
    os::SleepHook previousSleep_;
};

}  // namespace ostrel::testing
