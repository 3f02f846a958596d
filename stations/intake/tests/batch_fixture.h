#pragma once
// The batch screens on the demo's batches (db/demo/04_batches.sql and the rows it builds on),
// logged in as the demo user, with the terminal session good.

#include <gtest/gtest.h>

#include <algorithm>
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

class BatchScreens : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows({"01_demo.sql", "02_containers.sql", "20_users.sql", "04_batches.sql"});
        // The password is not checked here.
        ASSERT_EQ(Do_Login("demo", "unchecked", true), "");
        intake::RFSessionOK = true;
    }
    void TearDown() override {
        intake::RFSessionOK = false;
        StationTest::TearDown();
    }

    std::string One(const std::string& sql) const {
        const Texts rows = Column(sql);
        return rows.empty() ? "<none>" : rows[0];
    }
    // The batch reference of the raw bin with that number, "<null>" when it is in no batch.
    std::string BatchOfBin(const std::string& binNumber) const {
        return One("SELECT coalesce(BatchRef, '<null>') FROM v_ReceivalBins WHERE OtherCode = '" + binNumber + "'");
    }
    std::string BatchCount() const { return One("SELECT count(*) FROM tblBatches"); }

    // The texts printed at column 0 of the row with the attribute, in order (as the
    // transcript quotes them, without the outer quotes).
    Texts PrintedAt(int row, int attribute) const {
        Texts texts;
        const std::string prefix = "print 0 " + std::to_string(row) + " " + std::to_string(attribute) + " \"";
        for (const std::string& line : Traced(prefix))
            texts.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
        return texts;
    }
    bool PrintedAs(int row, int attribute, const std::string& text) const {
        const Texts texts = PrintedAt(row, attribute);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool Printed(const std::string& text) const {
        for (const std::string& line : rfterm::TranscriptLines())
            if (line.rfind("print ", 0) == 0 && line.find(" \"" + text + "\"") != std::string::npos) return true;
        return false;
    }
    std::size_t EventsLeft() const { return rfterm::CurrentScript().Remaining(); }
};

}  // namespace ostrel::testing
