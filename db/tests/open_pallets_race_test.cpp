// The open-pallet marker (db/49_open_pallets.sql) under writers that meet: real sessions set
// against each other in a chosen order, and a randomised run of the packers' and stock
// control's writes over a few pallets. Every open pallet stays in the marker whatever the
// order, and the marker makes no writer deadlock that would not without it.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/concurrent_session.h"
#include "tests/support/data_rules.h"
#include "tests/support/open_pallet_writes.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::Breaches;
using ostrel::testsupport::ConcurrentSession;
using ostrel::testsupport::DataRule;
using ostrel::testsupport::DataRuleNamed;
using ostrel::testsupport::Describe;
using ostrel::testsupport::kDeadlockDetected;
using ostrel::testsupport::NewLineSql;
using ostrel::testsupport::PalletLine;
using ostrel::testsupport::PalletRowsSql;
using ostrel::testsupport::PgConnection;
using ostrel::testsupport::SetOpenPalletTriggers;
using ostrel::testsupport::TestDatabase;
namespace writes = ostrel::testsupport::palletwrites;

// Pallet 1 holds lines 101 and 102 (produce 201 and 202), pallet 2 line 103 (produce 203).
struct Fixture {
    const char* story;
    std::string rows;
};

class OpenPalletsRace : public ::testing::Test {
protected:
    // The fixture's rows alone, every pallet that is not open taken out of the marker (as
    // after the last look at closed pallets), the marker's triggers on.
    void Load(const std::string& rows) {
        conn_->Run("TRUNCATE tblItems, tblSummary, tblSummItems, tblSummProduce, tblProduce, tblOpenPallets CASCADE");
        SetOpenPalletTriggers(*conn_, true);
        conn_->Run(rows);
        conn_->Run("SELECT ForgetClosedPallets()");
    }

    void ExpectEveryOpenPalletKept() const {
        const auto breaches = Breaches(*conn_, rule_);
        EXPECT_TRUE(breaches.rows.empty()) << Describe({breaches});
    }
    bool Kept(int64_t pallet) const {
        return conn_->Value("SELECT count(*) FROM tblOpenPallets WHERE ItemXID = " + std::to_string(pallet)) != "0";
    }

    const DataRule rule_ = DataRuleNamed("open_pallets_kept");
    const std::unique_ptr<TestDatabase> db_ = std::make_unique<TestDatabase>();
    const std::unique_ptr<PgConnection> conn_ = std::make_unique<PgConnection>(*db_);
};

std::string BothPallets(const PalletLine& a, const PalletLine& b, const PalletLine& c) {
    return PalletRowsSql(1, "PCP", {a, b}) + PalletRowsSql(2, "PCP", {c});
}

// ---------------------------------------------------------------------------------------
// Deadlocks: A writes a line of a pallet, B the other line's produce, then A B's produce row.
// Without the marker's triggers A waits for B and both finish; so with them.

struct CrossedWrites {
    const char* story;
    std::string rows;
    std::string aFirst;
    std::string b;
    std::string aThen;
};

// How the two ended: the SQLSTATE of each one's failure, empty when it committed.
struct Ends {
    std::string a;
    std::string b;
};

Ends Cross(const TestDatabase& db, const CrossedWrites& c) {
    ConcurrentSession a(db);
    ConcurrentSession b(db);
    Ends ends;
    a.Run("BEGIN");
    ends.a = a.Run(c.aFirst);
    b.Run("BEGIN");
    b.Start(c.b);
    b.EndedOrWaiting();
    a.Start(c.aThen);
    a.EndedOrWaiting();
    ends.b = b.Finish();
    b.Run(ends.b.empty() ? "COMMIT" : "ROLLBACK");
    const std::string aThen = a.Finish();
    if (ends.a.empty()) ends.a = aThen;
    a.Run(ends.a.empty() ? "COMMIT" : "ROLLBACK");
    return ends;
}

TEST_F(OpenPalletsRace, CrossedWritesOfAPalletsTwoLinesEndAsWithoutTheMarker) {
    const CrossedWrites cases[] = {
        {"A sells line 101; B finalises line 102's produce; A writes that produce",
         BothPallets({101, 201, "PMU", false}, {102, 202, "PMU", false}, {103, 203, "PMU", false}),
         writes::SellLine(101), writes::SetProduceType(202, "PMF"), writes::SetProduceType(202, "PMU")},
        {"A sells line 101; B makes line 102's raw produce packed; A writes that produce",
         BothPallets({101, 201, "PMU", false}, {102, 202, "RWU", false}, {103, 203, "PMU", false}),
         writes::SellLine(101), writes::SetProduceType(202, "PMU"), writes::SetProduceType(202, "PMF")},
        {"on a sold pallet: A takes back line 101's sale; B makes line 102's raw produce packed; A writes it",
         BothPallets({101, 201, "PMU", true}, {102, 202, "RWU", false}, {103, 203, "PMU", false}),
         writes::TakeBackLine(101), writes::SetProduceType(202, "PMU"), writes::SetProduceType(202, "PMF")},
        {"on a sold pallet: A takes back line 101's sale; B takes back line 102's; A writes line 102",
         BothPallets({101, 201, "PMU", true}, {102, 202, "PMU", true}, {103, 203, "PMU", false}),
         writes::TakeBackLine(101), writes::TakeBackLine(102), writes::SellLine(102)},
        {"A moves line 103 onto sold pallet 1; B takes back line 101's sale; A writes line 101",
         BothPallets({101, 201, "PMU", true}, {102, 202, "PMU", true}, {103, 203, "PMU", false}),
         writes::MoveLine(103, 1), writes::TakeBackLine(101), writes::SellLine(101)},
    };
    for (const CrossedWrites& c : cases) {
        SCOPED_TRACE(c.story);
        Load(c.rows);
        SetOpenPalletTriggers(*conn_, false);
        const Ends without = Cross(*db_, c);
        Load(c.rows);
        const Ends with = Cross(*db_, c);
        EXPECT_NE(with.a, kDeadlockDetected);
        EXPECT_NE(with.b, kDeadlockDetected);
        EXPECT_EQ(with.a, without.a);
        EXPECT_EQ(with.b, without.b);
        ExpectEveryOpenPalletKept();
    }
}

// ---------------------------------------------------------------------------------------
// Two writers that each see only their half of a pallet's opening: the pallet is kept,
// whichever commits first.

struct HalfOpenings {
    const char* story;
    std::string rows;
    std::string x;
    std::string y;
    int64_t opened;
};

TEST_F(OpenPalletsRace, APalletOpenedByTwoWritersTogetherIsKept) {
    // Pallet 3: one line, sold; pallet 4: one line of raw produce, unsold; pallet 5 not a
    // pallet yet (status PCB) holding a sold line.
    const std::string rows =
        PalletRowsSql(3, "PCP", {{301, 401, "PMU", true}}) + PalletRowsSql(4, "PCP", {{302, 402, "RWU", false}}) +
        PalletRowsSql(6, "PCP", {{303, 403, "PMU", true}}) + PalletRowsSql(5, "PCB", {{304, 404, "PMU", true}});
    const HalfOpenings cases[] = {
        {"the whole of sold pallet 6 moves onto sold pallet 3 while 6's sale is taken back", rows,
         writes::MoveWholePallet(3, 6), writes::TakeBackSale(6), 3},
        {"raw pallet 4's line moves onto sold pallet 3 while its produce is made packed", rows,
         writes::MoveLine(302, 3), writes::SetProduceType(402, "PMU"), 3},
        {"item 5 becomes a packed pallet while an unsold packed line is put on it", rows,
         writes::SetItemStatus(5, "PCP"), NewLineSql(5, {305, 405, "PMU", false}), 5},
    };
    for (const HalfOpenings& c : cases) {
        for (const bool xFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.story) +
                         (xFirst ? ", the first writer committing first" : ", the second first"));
            Load(c.rows);
            ASSERT_FALSE(Kept(c.opened));
            ConcurrentSession x(*db_);
            ConcurrentSession y(*db_);
            x.Run("BEGIN");
            EXPECT_EQ(x.Run(c.x), "");
            y.Run("BEGIN");
            y.Start(c.y);
            // Neither writes a row of the other: the second does not wait for the first.
            const bool waited = y.EndedOrWaiting();
            EXPECT_FALSE(waited);
            if (waited || xFirst) {
                EXPECT_EQ(x.Run("COMMIT"), "");
            }
            EXPECT_EQ(y.Finish(), "");
            EXPECT_EQ(y.Run("COMMIT"), "");
            if (!waited && !xFirst) {
                EXPECT_EQ(x.Run("COMMIT"), "");
            }
            EXPECT_EQ(conn_->Value("SELECT IsOpenPallet(" + std::to_string(c.opened) + ")"), "t");
            ExpectEveryOpenPalletKept();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Taking closed pallets out: never while a writer may be opening the pallet.

struct OpeningWhileForgotten {
    const char* story;
    std::string write;
};

// Pallet 1's lines are sold (it is closed); pallet 2 holds an unsold line.
std::string ClosedPalletOne() {
    return BothPallets({101, 201, "PMU", true}, {102, 202, "RWU", false}, {103, 203, "PMU", false});
}

const OpeningWhileForgotten kOpenings[] = {
    {"line 101's sale taken back", writes::TakeBackLine(101)},
    {"line 102's raw produce made packed", writes::SetProduceType(202, "PMU")},
    {"unsold line 103 moved onto pallet 1", writes::MoveLine(103, 1)},
    {"a new unsold line put on pallet 1", NewLineSql(1, {104, 204, "PMU", false})},
    {"unsold produce put into line 101",
     "INSERT INTO tblProduce (ProduceXID, ProductTypeStr) VALUES (205, 'PMU'); "
     "INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (101, 205)"},
    {"line 101 taken off pallet 1 with line 102, leaving it empty", "DELETE FROM tblSummItems WHERE ItemXID = 1"},
};

TEST_F(OpenPalletsRace, AClosedPalletIsNotTakenOutWhileAWriterIsOpeningIt) {
    for (const OpeningWhileForgotten& c : kOpenings) {
        SCOPED_TRACE(c.story);
        Load(ClosedPalletOne() + "INSERT INTO tblOpenPallets (ItemXID) VALUES (1);");
        ConcurrentSession writer(*db_);
        writer.Run("BEGIN");
        EXPECT_EQ(writer.Run(c.write), "");
        EXPECT_EQ(conn_->Value(writes::Forget(1)), "f");
        EXPECT_EQ(writer.Run("COMMIT"), "");
        EXPECT_EQ(conn_->Value("SELECT IsOpenPallet(1)"), "t");
        ExpectEveryOpenPalletKept();
    }
}

TEST_F(OpenPalletsRace, AWriterOpeningAPalletBeingTakenOutAddsItAgain) {
    for (const OpeningWhileForgotten& c : kOpenings) {
        SCOPED_TRACE(c.story);
        Load(ClosedPalletOne() + "INSERT INTO tblOpenPallets (ItemXID) VALUES (1);");
        ConcurrentSession look(*db_);
        ConcurrentSession writer(*db_);
        look.Run("BEGIN");
        ASSERT_EQ(look.connection().Value(writes::Forget(1)), "t");
        writer.Run("BEGIN");
        writer.Start(c.write);
        // The writer waits for the look, or writes a row the look has locked (and waits), or
        // writes and sees the look's work only once that has ended.
        writer.EndedOrWaiting();
        EXPECT_EQ(look.Run("COMMIT"), "");
        EXPECT_EQ(writer.Finish(), "");
        EXPECT_EQ(writer.Run("COMMIT"), "");
        EXPECT_EQ(conn_->Value("SELECT IsOpenPallet(1)"), "t");
        ExpectEveryOpenPalletKept();
    }
}

// The look at a pallet a line is being moved onto, while that line's sale is taken back by a
// writer that still finds the line on its old pallet.
TEST_F(OpenPalletsRace, APalletIsNotTakenOutWhileALineMovedOntoItIsBeingOpened) {
    Load(PalletRowsSql(1, "PCP", {{101, 201, "PMU", true}}) + PalletRowsSql(2, "PCP", {{102, 202, "PMU", true}}));
    ConcurrentSession mover(*db_);
    ConcurrentSession seller(*db_);
    mover.Run("BEGIN");
    EXPECT_EQ(mover.Run(writes::MoveLine(102, 1)), "");
    seller.Run("BEGIN");
    EXPECT_EQ(seller.Run(writes::TakeBackSale(2)), "");
    EXPECT_EQ(mover.Run("COMMIT"), "");
    EXPECT_EQ(conn_->Value(writes::Forget(1)), "f");
    EXPECT_EQ(seller.Run("COMMIT"), "");
    EXPECT_EQ(conn_->Value("SELECT IsOpenPallet(1)"), "t");
    ExpectEveryOpenPalletKept();
}

TEST_F(OpenPalletsRace, ALookTakesOutClosedPalletsAndKeepsOneRowOfAnOpenOne) {
    Load(ClosedPalletOne());
    conn_->Run("INSERT INTO tblOpenPallets (ItemXID) VALUES (1), (2), (2), (990001)");
    EXPECT_EQ(conn_->Value("SELECT ForgetClosedPallets()"), "2");
    EXPECT_EQ(conn_->Column("SELECT ItemXID FROM tblOpenPallets ORDER BY 1"), std::vector<std::string>{"2"});
}

// ---------------------------------------------------------------------------------------
// A randomised run: four sessions write five pallets for a few seconds, each write one of the
// packers' or stock control's, and after each the marker still holds every open pallet.

constexpr int kPallets = 5;
constexpr int kSessions = 4;

struct RunCounts {
    std::atomic<int> committed{0};
    std::atomic<int> deadlocks{0};
    std::atomic<int> breaches{0};
};

std::string RandomWrite(std::mt19937& random, int64_t& nextId) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int64_t pallet = 1 + pick(kPallets);
    const int64_t other = 1 + pick(kPallets);
    // A line on file: the summaries are 1000 + n.
    const std::string anyLine =
        "(SELECT SummaryXID FROM tblSummItems ORDER BY SummaryXID OFFSET " + std::to_string(pick(8)) + " LIMIT 1)";
    switch (pick(9)) {
        case 0: return writes::Sell(pallet);
        case 1: return writes::TakeBackSale(pallet);
        case 2: return pallet == other ? writes::Sell(pallet) : writes::MoveWholePallet(other, pallet);
        case 3: return "UPDATE tblSummItems SET ItemXID = " + std::to_string(other) + " WHERE SummaryXID = " + anyLine;
        case 4:
            return "UPDATE tblProduce SET ProductTypeStr = " + std::string(pick(2) == 0 ? "'RWU'" : "'PMU'") +
                   " WHERE ProduceXID = (SELECT ProduceXID FROM tblSummProduce WHERE SummaryXID = " + anyLine + ")";
        case 5: {
            const int64_t id = nextId++;
            return NewLineSql(pallet, {id, id, pick(2) == 0 ? "PMU" : "RWU", pick(2) == 0});
        }
        case 6: return "DELETE FROM tblSummItems WHERE SummaryXID = " + anyLine;
        case 7: return writes::Forget(pallet);
        default: return "SELECT ForgetClosedPallets()";
    }
}

void WriteAtRandom(const TestDatabase& db, const DataRule& rule, unsigned seed, int64_t firstId,
                   const std::atomic<bool>& stop, RunCounts& counts) {
    std::mt19937 random(seed);
    ConcurrentSession session(db);
    int64_t nextId = firstId;
    while (!stop) {
        const std::string sql = RandomWrite(random, nextId);
        session.Run("BEGIN");
        const std::string failed = session.Run(sql);
        if (failed == kDeadlockDetected) ++counts.deadlocks;
        if (!failed.empty()) {
            session.Run("ROLLBACK");
            continue;
        }
        if (session.Run("COMMIT").empty()) ++counts.committed;
        if (!Breaches(session.connection(), rule).rows.empty()) ++counts.breaches;
    }
}

TEST_F(OpenPalletsRace, RandomWritesOfPackersAndStockControlKeepEveryOpenPallet) {
    const unsigned seed = 20261215;
    std::string rows;
    for (int p = 1; p <= kPallets; ++p)
        rows += PalletRowsSql(
            p, "PCP", {{1000 + 2 * p, 1000 + 2 * p, "PMU", p % 2 == 0}, {1001 + 2 * p, 1001 + 2 * p, "RWU", false}});
    Load(rows);
    RunCounts counts;
    std::atomic<bool> stop{false};
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s)
        sessions.emplace_back([&, s] { WriteAtRandom(*db_, rule_, seed + s, 100000 * (s + 1), stop, counts); });
    std::this_thread::sleep_for(std::chrono::seconds(3));
    stop = true;
    for (std::thread& s : sessions) s.join();
    std::cout << "[ random ] seed " << seed << ": " << counts.committed << " writes committed, " << counts.deadlocks
              << " deadlocks\n";
    EXPECT_GT(counts.committed, 100);
    EXPECT_EQ(counts.breaches, 0);
    EXPECT_EQ(counts.deadlocks, 0);
    ExpectEveryOpenPalletKept();
    EXPECT_EQ(conn_->Value("SELECT ForgetClosedPallets() >= 0"), "t");
    EXPECT_EQ(conn_->Value("SELECT count(*) FROM (SELECT ItemXID FROM tblOpenPallets GROUP BY ItemXID "
                           "HAVING count(*) > 1 OR NOT IsOpenPallet(ItemXID)) extra"),
              "0");
}

}  // namespace
