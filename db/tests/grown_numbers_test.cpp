// After a grow (db/grow/grow.sql) today's numbers follow the history: each number stream the
// history took numbers from hands out the number after its last one, a stream that was further
// on already stays there, the id counters hand out keys past the grown rows, and the data
// rules hold. A small grow, on the demo rows as `./dev db grow` runs it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

// 16 pallets of 2 cartons (2 consignments), 8 receivals, 4 batches.
constexpr const char* kSmallGrow =
    "CREATE TEMP TABLE grow_size AS SELECT 16::bigint AS pallets, 2::bigint AS cartons, 8::bigint AS receivals, "
    "4::bigint AS batches;\n";

class GrownNumbers : public ::testing::Test {
protected:
    void LoadDemo() const {
        for (const auto& file : ostrel::testsupport::DemoFiles()) conn_.Run(ostrel::testsupport::ReadFileText(file));
    }
    void Grow() const {
        conn_.Run(kSmallGrow +
                  ostrel::testsupport::ReadFileText(ostrel::testsupport::SourceDir() + "/db/grow/grow.sql"));
    }
    // The code a record drawing from the stream now is handed, as the programs draw it.
    std::string Draw(int stream) const {
        return conn_
            .Value(
                "SELECT split_part(sp_lib_NextStreamCode(NumberStreamID, PrefixText::text, DigitCount, "
                "SuffixText::text, StartNumber), '|', 5) FROM tblNumberStreams WHERE NumberStreamID = " +
                std::to_string(stream))
            .value_or("<null>");
    }

    TestDatabase db_;
    PgConnection conn_{db_};
};

// Each stream the history numbers its records from, its records' last number, and the next.
struct Stream {
    int id;
    const char* kind;
    const char* lastOnFile;  // the highest number its records hold
    const char* last;
    const char* next;
    const char* after;
};

const Stream kStreams[] = {
    {101, "pallet", "SELECT max(OtherCode::text) FROM tblItems WHERE ItemRefStreamID = 101 AND ItemStatusStr = 'PCP'",
     "P100016", "P100017", "P100018"},
    {104, "receival", "SELECT max(ReceivalNum::text) FROM tblReceivals WHERE ReceivalNumStreamID = 104", "RCV40008",
     "RCV40009", "RCV40010"},
    {105, "batch", "SELECT max(BatchRef::text) FROM tblBatches WHERE BatchRefStreamID = 105", "BT60004", "BT60005",
     "BT60006"},
    {106, "consignment", "SELECT max(SaleRef::text) FROM tblSales WHERE SaleRefStreamID = 106", "C50002", "C50003",
     "C50004"},
};

TEST_F(GrownNumbers, EachStreamHandsOutTheNumberAfterTheHistory) {
    LoadDemo();
    Grow();
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.kind);
        EXPECT_EQ(conn_.Value(s.lastOnFile).value_or("<null>"), s.last);
        EXPECT_EQ(Draw(s.id), s.next);
        EXPECT_EQ(Draw(s.id), s.after);
    }
}

TEST_F(GrownNumbers, AStreamIsNeverMovedBack) {
    LoadDemo();
    // Consignments already far ahead of the history, batches inside it, receivals exactly at
    // the number after it.
    conn_.Run(
        "UPDATE tblNumberStreams SET _NextNum = 90000 WHERE NumberStreamID = 106;"
        "UPDATE tblNumberStreams SET _NextNum = 60003 WHERE NumberStreamID = 105;"
        "UPDATE tblNumberStreams SET _NextNum = 40009 WHERE NumberStreamID = 104;");
    Grow();
    EXPECT_EQ(Draw(106), "C90000");
    EXPECT_EQ(Draw(105), "BT60005");
    EXPECT_EQ(Draw(104), "RCV40009");
    EXPECT_EQ(Draw(101), "P100017");
}

// The keys of the grown rows (cartons among them) are never handed out again, and the grown
// database keeps the data rules.
TEST_F(GrownNumbers, CountersPassTheGrownKeysAndTheRulesHold) {
    LoadDemo();
    Grow();
    EXPECT_EQ(conn_.Value("SELECT count(*) FROM tblItems WHERE ItemXID >= 100000000 AND ItemStatusStr = 'PCC'"), "32");
    const auto next = conn_.Value("SELECT nextID FROM sp_lib_nextAutoID('tblItems')");
    const auto top = conn_.Value("SELECT max(ItemXID) FROM tblItems");
    ASSERT_TRUE(next && top);
    EXPECT_GT(std::stoll(*next), std::stoll(*top));
    const auto broken = ostrel::testsupport::BrokenDataRules(conn_);
    EXPECT_TRUE(broken.empty()) << ostrel::testsupport::Describe(broken);
}

}  // namespace
