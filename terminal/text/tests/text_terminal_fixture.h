#pragma once
// Fixtures for the toolkit's tests: every process value back at its first state (among them
// a fresh script terminal of 20 by 16 cells and the event state), and helpers that read what
// the operator sees. DbTextTest adds a database of the test's own, for what goes to the code
// error log and for lists filled from queries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/device.h"
#include "platform/rfterm/testing.h"
#include "terminal/text/rfw_global.h"
#include "tests/support/pg_connection.h"
#include "tests/support/process_state.h"
#include "tests/support/test_database.h"

namespace ostrel::testing {

using rfterm::Event;
using Texts = std::vector<std::string>;

class TextTerminalTest : public ProcessStateTest {
protected:
    static clRFW_Global& G() { return clRFW_Global::Instance(); }

    // Queues events for the terminal; when they run out the session is lost.
    static void Send(const std::vector<Event>& events) { rfterm::CurrentScript().Push(events); }
    // Reads one event into the shared state; the session's flag.
    static bool Read(const Event& event) {
        Send({event});
        return G().GetEventDetails();
    }

    static std::string Row(int row) { return rfterm::ScreenRow(row); }
    // The start of a row, `count` characters from `col`.
    static std::string Cells(int col, int row, int count) { return Row(row).substr(col, count); }
    static bool Highlighted(int col, int row) {
        return rfterm::Device::Instance().screen().At(col, row).style == rfterm::Style::Reverse;
    }

    // The prints sent to the terminal since `from` (a transcript position), as
    // `print col row attr "text"`.
    static Texts Prints(size_t from = 0) {
        Texts prints;
        const Texts& lines = rfterm::TranscriptLines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].rfind("print ", 0) == 0) prints.push_back(lines[i]);
        }
        return prints;
    }
    static size_t TranscriptMark() { return rfterm::TranscriptLines().size(); }
};

class DbTextTest : public TextTerminalTest {
protected:
    void SetUp() override {
        TextTerminalTest::SetUp();
        ApplicationTag = "T";
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
    }

    // The texts written to the code error log, oldest first.
    Texts LoggedTexts() const { return testsupport::PgConnection(db).LoggedTexts(); }

    testsupport::TestDatabase db;
};

}  // namespace ostrel::testing
