#pragma once
// Fixtures for the toolkit's tests: a fresh script terminal of 20 by 16 cells for every
// test, the shared event state back at its start values, and helpers that read what the
// operator sees. DbTextTest adds a database of the test's own, for what goes to the code
// error log and for lists filled from queries.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/device.h"
#include "platform/rfterm/testing.h"
#include "terminal/text/rfw_global.h"
#include "tests/support/test_database.h"

namespace ostrel::testing {

using rfterm::Event;
using Texts = std::vector<std::string>;

class TextTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallErrorLogger();
        ScreenColCount = 20;
        ScreenRowCount = 16;
        rfterm::UseScript();
        clRFW_Global& g = clRFW_Global::Instance();
        g.LastInput.clear();
        g.LastInputType = 0;
        g.LastWidgetID = 0;
        g.LastBarcodeType = 0;
        g.LastBarcodeTypeStr.clear();
        g.LastInputTypeStr.clear();
        g.InputBuffer.clear();
    }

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
        InstallErrorLogger();
        TextTerminalTest::SetUp();
        ApplicationTag = "T";
        SessionXIDValue = 0;
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
    }
    void TearDown() override { ODBC_Disconnect(); }

    // The texts written to the code error log, oldest first.
    Texts LoggedTexts() const {
        PGconn* conn = PQconnectdb(db.conninfo().c_str());
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        PGresult* res = PQexec(conn, "SELECT ErrorText FROM tblCodeErrorLog ORDER BY CodeErrorLogXID");
        EXPECT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQresultErrorMessage(res);
        Texts out;
        for (int r = 0; r < PQntuples(res); ++r) out.push_back(PQgetvalue(res, r, 0));
        PQclear(res);
        PQfinish(conn);
        return out;
    }

    testsupport::TestDatabase db;
};

}  // namespace ostrel::testing
