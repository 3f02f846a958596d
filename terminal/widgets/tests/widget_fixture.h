#pragma once
// Fixtures for the widget toolkit's tests: every process value back at its first state (a
// fresh script terminal of 20 by 16 cells among them), the toolkit's own state too, and
// helpers that read what the operator sees. DbWidgetTest adds a database of the test's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/testing.h"
#include "terminal/widgets/rfw_global.h"
#include "terminal/widgets/rfw_screen.h"
#include "terminal/widgets/toolkit_state.h"
#include "tests/support/pg_connection.h"
#include "tests/support/process_state.h"
#include "tests/support/test_database.h"

namespace ostrel::widgets::testing {

using rfterm::Event;
using Texts = std::vector<std::string>;

class WidgetTest : public ostrel::testing::ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        ResetWidgetToolkit();
        CurrentScreen = &screen;
    }
    void TearDown() override {
        ResetWidgetToolkit();
        ProcessStateTest::TearDown();
    }

    static clRFW_Global& G() { return clRFW_Global::Instance(); }
    static void Send(const std::vector<Event>& events) { rfterm::CurrentScript().Push(events); }
    // Reads one event into the event state; the session's flag.
    static bool Read(const Event& event) {
        Send({event});
        return G().GetEventDetails();
    }
    static std::string Row(int row) { return rfterm::ScreenRow(row); }
    static size_t TranscriptMark() { return rfterm::TranscriptLines().size(); }
    // The transcript lines since `from` that start with `prefix`.
    static Texts Lines(const std::string& prefix, size_t from = 0) {
        Texts found;
        const Texts& lines = rfterm::TranscriptLines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].rfind(prefix, 0) == 0) found.push_back(lines[i]);
        }
        return found;
    }

    // The screen the test runs, current for the event decoding.
    clRFW_Screen screen;
};

class DbWidgetTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ApplicationTag = "T";
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
    }
    void Exec(const std::string& sql) const { testsupport::RunSuperuserSql(db.name(), sql); }
    Texts LoggedTexts() const { return testsupport::PgConnection(db).LoggedTexts(); }

    testsupport::TestDatabase db;
};

}  // namespace ostrel::widgets::testing
