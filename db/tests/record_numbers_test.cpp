// A number that a stream hands out names one record of its kind: the server refuses a second
// record under it, also from a session whose transaction overlaps the first writer's, and lets
// through the records that legitimately share a number (other streams, raw bins, cartons, the
// free-entry stream). A consignment's number, which the operator may type, names one
// consignment in every stream.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

void LoadDemo(const PgConnection& conn) {
    for (const auto& file : ostrel::testsupport::DemoFiles()) conn.Run(ostrel::testsupport::ReadFileText(file));
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The SQLSTATE of a statement's failure; empty when it ran.
std::string FailureState(const PgConnection& conn, const std::string& sql) {
    const auto result = conn.Exec(sql);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return "";
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    return state ? state : "?";
}

// One kind of numbered record, and a demo record to copy rows of it from (by its key).
struct Kind {
    const char* name;
    const char* table;
    const char* key;
    const char* number;
    const char* stream;
    const char* record;
    bool everyStream = false;  // the number names one record of the kind in every stream
};

const Kind kKinds[] = {
    {"pallet", "tblItems", "ItemXID", "OtherCode", "ItemRefStreamID", "100601"},      // P000001
    {"packed bin", "tblItems", "ItemXID", "OtherCode", "ItemRefStreamID", "100602"},  // B000001
    {"receival", "tblReceivals", "ReceivalXID", "ReceivalNum", "ReceivalNumStreamID",
     "(SELECT min(ReceivalXID) FROM tblReceivals)"},
    {"batch", "tblBatches", "BatchXID", "BatchRef", "BatchRefStreamID", "(SELECT min(BatchXID) FROM tblBatches)"},
    {"consignment", "tblSales", "SaleXID", "SaleRef", "SaleRefStreamID", "(SELECT min(SaleXID) FROM tblSales)", true},
    {"transfer", "tblStockTransfer", "StockTransferXID", "TransferRef", "TransferRefStreamID",
     "(SELECT min(StockTransferXID) FROM tblStockTransfer)"},
    {"trip", "tblCarrierTrips", "CarrierTripXID", "TripRef", "TripRefStreamID",
     "(SELECT min(CarrierTripXID) FROM tblCarrierTrips)"},
};

// A copy of the kind's demo record as an INSERT: every column as the record has it, but the
// key, the number and the stream (SQL over the copied row).
std::string CopyOf(const PgConnection& conn, const Kind& kind, const std::string& key, const std::string& number,
                   const std::string& stream) {
    const std::vector<std::string> columns =
        conn.Column("SELECT column_name FROM information_schema.columns WHERE table_name = lower('" +
                    std::string(kind.table) + "') ORDER BY ordinal_position");
    std::string names, values;
    for (const std::string& column : columns) {
        std::string value = column;
        if (column == Lower(kind.key)) value = key;
        if (column == Lower(kind.number)) value = number;
        if (column == Lower(kind.stream)) value = stream;
        names += (names.empty() ? "" : ", ") + column;
        values += (values.empty() ? "" : ", ") + value;
    }
    return "INSERT INTO " + std::string(kind.table) + " (" + names + ") SELECT " + values + " FROM " + kind.table +
           " WHERE " + kind.key + " = " + kind.record;
}

class RecordNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDemo(conn_); }
    TestDatabase db_;
    PgConnection conn_{db_};
};

// A record of each kind under a number of stream 990; a second one under that number, as it
// stands or in other letters, is refused: in any stream for a consignment, and a consignment
// whose number was typed into the free-entry stream refuses a second one as well.
TEST_F(RecordNumbersTest, ASecondRecordUnderANumberIsRefusedForEveryKind) {
    for (const Kind& kind : kKinds) {
        for (const char* firstStream : {"990", "10"}) {
            if (!kind.everyStream && std::string(firstStream) == "10") continue;
            SCOPED_TRACE(std::string(kind.name) + " of stream " + firstStream);
            conn_.Run("BEGIN");
            conn_.Run(CopyOf(conn_, kind, "990001", "'X000001'", firstStream));
            EXPECT_EQ(
                conn_.Value("SELECT count(*) FROM " + std::string(kind.table) + " WHERE " + kind.key + " = 990001"),
                "1");
            std::vector<std::string> secondStreams{firstStream};
            if (kind.everyStream) secondStreams = {"990", "991", "10", "-1"};
            for (const std::string& stream : secondStreams) {
                for (const char* number : {"'X000001'", "'x000001'"}) {
                    const std::string copy = CopyOf(conn_, kind, "990002", number, stream);
                    EXPECT_EQ(FailureState(conn_, "SAVEPOINT s; " + copy), "23505") << copy;
                    conn_.Run("ROLLBACK TO SAVEPOINT s");
                }
            }
            conn_.Run("ROLLBACK");
        }
    }
}

// The same numbers in other streams, and numbers that no stream hands out (the free-entry
// stream, blank ones), are no one's to refuse.
TEST_F(RecordNumbersTest, RecordsThatShareANumberLegitimatelyAreLetThrough) {
    struct Case {
        const char* what;
        const char* first[2];   // number, stream
        const char* second[2];  // number, stream
        bool oneNumber;         // both records carry one number
    };
    const Case cases[] = {
        {"one number in two streams", {"'X000001'", "990"}, {"'X000001'", "991"}, true},
        {"a typed number of the free-entry stream, twice", {"'X000001'", "10"}, {"'X000001'", "10"}, true},
        {"two records without a number", {"' '", "990"}, {"NULL", "990"}, false},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            // A consignment's number is no other consignment's in any stream (refused above).
            if (kind.everyStream && c.oneNumber) continue;
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            conn_.Run("BEGIN");
            conn_.Run(CopyOf(conn_, kind, "990001", c.first[0], c.first[1]));
            conn_.Run(CopyOf(conn_, kind, "990002", c.second[0], c.second[1]));
            conn_.Run("ROLLBACK");
        }
    }
    // Raw bins carry their growers' numbers and cartons their serials: one number, many items.
    conn_.Run("BEGIN");
    conn_.Run(
        "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemRefStreamID, ItemStatusStr) VALUES "
        "(990001, 10, 'R000700', 103, 'RWU'), (990002, 10, 'R000700', 103, 'RWU'), "
        "(990003, 100120, '0009001', 10, 'BCP'), (990004, 100120, '0009001', 10, 'BCP')");
    conn_.Run("ROLLBACK");
}

// Two terminals write one number at once: the second waits for the first, and is refused when
// the first kept its record, or writes its own when the first was taken back.
TEST_F(RecordNumbersTest, OfTwoOverlappingWritersOfOneNumberOnlyOneKeepsIt) {
    for (const char* firstEnds : {"COMMIT", "ROLLBACK"}) {
        SCOPED_TRACE(firstEnds);
        const PgConnection first(db_);
        const PgConnection second(db_);
        const std::string pallet =
            "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemRefStreamID, ItemStatusStr) VALUES (";
        first.Run("BEGIN");
        first.Run(pallet + "990001, 100100, 'P000700', 101, 'PCP')");
        std::string secondState = "not run";
        std::thread writer(
            [&] { secondState = FailureState(second, pallet + "990002, 100100, 'P000700', 101, 'PCP')"); });
        // The second writer waits on the first one's row before the first ends.
        const std::string waiting =
            "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE NOT l.granted "
            "AND a.datname = current_database()";
        for (int tries = 0; tries < 3000 && conn_.Value(waiting) == "0"; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(conn_.Value(waiting), "1");
        first.Run(firstEnds);
        writer.join();
        const bool kept = std::string(firstEnds) == "COMMIT";
        EXPECT_EQ(secondState, kept ? "23505" : "");
        EXPECT_EQ(conn_.Column("SELECT ItemXID FROM tblItems WHERE OtherCode = 'P000700'"),
                  std::vector<std::string>{kept ? "990001" : "990002"});
        conn_.Run("DELETE FROM tblItems WHERE OtherCode = 'P000700'");
    }
}

}  // namespace
