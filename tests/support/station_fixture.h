#pragma once
// A test database with the shared connection pointed at it, a fresh script terminal, every
// process value back at its first state, and the cipher ready.
// Sleeps are recorded together with the screen as it stood when the sleep began, so a
// timed box can be read without waiting for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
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

namespace ostrel::testing {

struct RecordedSleep {
    int milliseconds;
    std::vector<std::string> screen;
};

// Catches the end of the process that a refused start-up asks for, with its reason, while it
// lives; the start-up then returns instead.
class ProcessEndCatcher {
public:
    ProcessEndCatcher() {
        previous_ = SetProcessEnd([this](int code, const std::string& reason) {
            codes.push_back(code);
            reasons.push_back(reason);
        });
    }
    ~ProcessEndCatcher() { SetProcessEnd(previous_); }
    ProcessEndCatcher(const ProcessEndCatcher&) = delete;
    ProcessEndCatcher& operator=(const ProcessEndCatcher&) = delete;

    std::vector<int> codes;
    std::vector<std::string> reasons;

private:
    ProcessEnd previous_;
};

class StationTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        InitArray();
        UseTerminal({});
        previousSleep_ = os::SetSleepHook([this](int ms) {
            sleeps.push_back({ms, rfterm::ScreenRows()});
            rfterm::Device::Instance().Sleep(ms);  // keeps the transcript's "sleep" line
        });
    }
    void TearDown() override {
        os::SetSleepHook(previousSleep_);
        DbTest::TearDown();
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

    // The demo's rows (db/demo/*.sql in name order), for tests that run on them.
    void LoadDemoRows() {
        for (const auto& file : testsupport::DemoFiles()) ExecFile(file);
    }

    // Only the named files of db/demo, in this order: other demo rows never change what a
    // test's lists show.
    void LoadDemoRows(std::initializer_list<const char*> names) {
        for (const char* name : names) ExecFile(testsupport::SourceDir() + "/db/demo/" + name);
    }

    void ExecFile(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        Exec(text.str());
    }

    // Some print showed exactly this text.
    bool Printed(const std::string& text) const {
        for (const std::string& line : rfterm::TranscriptLines())
            if (line.rfind("print ", 0) == 0 && line.find("\"" + text + "\"") != std::string::npos) return true;
        return false;
    }

    // The screen as it showed at the n-th wait for input (0 the first), when a screen clears
    // itself on the way out; empty when there were fewer waits.
    std::vector<std::string> ScreenAtWait(size_t n) const {
        const std::vector<std::string>& lines = rfterm::TranscriptLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != "screen" || n-- > 0) continue;
            std::vector<std::string> rows;
            for (size_t r = i + 1; r < lines.size() && lines[r].size() >= 2 && lines[r].front() == '|'; ++r)
                rows.push_back(lines[r].substr(1, lines[r].size() - 2));
            return rows;
        }
        return {};
    }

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
