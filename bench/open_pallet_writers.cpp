// What the open-pallet marker's triggers (db/49_open_pallets.sql) cost writers that share
// pallets: eight sessions write the same ten pallets for a while, each transaction one or two
// of the writes the packers and stock control send, with the triggers and without them. The figures
// are the transactions kept and the deadlocks met (each deadlock's transaction is taken back
// and the session goes on with another), not times.
//
// Two mixes: "crossed lines", the sale mark of one line and then the produce of the pallet's
// other line, or that produce alone (the terminals wait for each other's rows, never in a
// circle); and "packers and stock control", two writes drawn from the lines moved between
// pallets, new lines, pallets sold with the look that takes them out of the marker, sales
// taken back and produce types changed.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/concurrent_session.h"
#include "tests/support/open_pallet_writes.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::ConcurrentSession;
using ostrel::testsupport::kDeadlockDetected;
using ostrel::testsupport::NewLineSql;
using ostrel::testsupport::PalletRowsSql;
using ostrel::testsupport::PgConnection;
using ostrel::testsupport::SetOpenPalletTriggers;
using ostrel::testsupport::TestDatabase;
namespace writes = ostrel::testsupport::palletwrites;

constexpr int kSessions = 8;
constexpr int kPallets = 10;

// Pallet p (1..10) holds lines 100 + 2p and 101 + 2p, each with the produce row of its id.
int64_t Line(int64_t pallet, int which) { return 100 + 2 * pallet + which; }

const char* AnyType(std::mt19937& random) {
    static const char* const types[] = {"PMU", "PMF", "RWU"};
    return types[random() % 3];
}

std::vector<std::string> CrossedLines(std::mt19937& random, int64_t&, bool) {
    const int64_t pallet = 1 + static_cast<int64_t>(random() % kPallets);
    const int first = static_cast<int>(random() % 2);
    const int64_t line = Line(pallet, first);
    const std::string produce = writes::SetProduceType(Line(pallet, 1 - first), AnyType(random));
    // Half the transactions change the produce alone, as a packer finalising does.
    if (random() % 2 == 0) return {produce};
    return {random() % 2 == 0 ? writes::SellLine(line) : writes::TakeBackLine(line), produce};
}

// A write drawn at random; a pallet it sells goes into `sold`.
std::string PackerOrStockWrite(std::mt19937& random, int64_t& nextId, std::vector<int64_t>& sold) {
    const int64_t pallet = 1 + static_cast<int64_t>(random() % kPallets);
    const int64_t line = Line(1 + static_cast<int64_t>(random() % kPallets), static_cast<int>(random() % 2));
    switch (random() % 5) {
        case 0: return writes::MoveLine(line, pallet);
        case 1: {
            const int64_t id = nextId++;
            return NewLineSql(pallet, {id, id, "PMU", false});
        }
        case 2: sold.push_back(pallet); return writes::Sell(pallet);
        case 3: return writes::TakeBackSale(pallet);
        default: return writes::SetProduceType(line, AnyType(random));
    }
}

// `marker`: the transaction ends with the look at each pallet it sold, as stock control's
// sales do.
std::vector<std::string> PackersAndStockControl(std::mt19937& random, int64_t& nextId, bool marker) {
    std::vector<int64_t> sold;
    std::vector<std::string> statements = {PackerOrStockWrite(random, nextId, sold),
                                           PackerOrStockWrite(random, nextId, sold)};
    if (marker)
        for (const int64_t pallet : sold) statements.push_back(writes::Forget(pallet));
    return statements;
}

using Mix = std::vector<std::string> (*)(std::mt19937&, int64_t&, bool);

struct Tally {
    std::atomic<long> kept{0};
    std::atomic<long> deadlocks{0};
    std::atomic<long> failed{0};
};

// The sessions connect first, then write from `go` until `stop`.
struct Window {
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
};

void Write(const TestDatabase& db, Mix mix, bool marker, unsigned seed, Window& window, Tally& tally) {
    std::mt19937 random(seed);
    int64_t nextId = 1000000L * (seed % 100 + 1);
    const ConcurrentSession session(db);
    ++window.connected;
    while (!window.go) std::this_thread::yield();
    while (!window.stop) {
        session.Run("BEGIN");
        std::string failed;
        for (const std::string& sql : mix(random, nextId, marker))
            if (failed.empty()) failed = session.Run(sql);
        if (failed.empty()) failed = session.Run("COMMIT");
        if (failed.empty()) {
            ++tally.kept;
            continue;
        }
        session.Run("ROLLBACK");
        ++(failed == kDeadlockDetected ? tally.deadlocks : tally.failed);
    }
}

// Arguments: the mix (0 crossed lines, 1 packers and stock control), the triggers (0 off, 1 on).
void BM_WritersOnSharedPallets(benchmark::State& state) {
    const Mix mix = state.range(0) == 0 ? CrossedLines : PackersAndStockControl;
    const bool triggers = state.range(1) != 0;
    const auto window = std::chrono::seconds(std::getenv("OSTREL_BENCH_QUICK") ? 1 : 10);
    long kept = 0, deadlocks = 0, failed = 0;
    for (auto _ : state) {
        const TestDatabase db;
        const PgConnection conn(db);
        for (int64_t p = 1; p <= kPallets; ++p)
            conn.Run(PalletRowsSql(p, "PCP",
                                   {{Line(p, 0), Line(p, 0), "PMU", false}, {Line(p, 1), Line(p, 1), "PMU", false}}));
        SetOpenPalletTriggers(conn, triggers);
        Tally tally;
        Window run;
        std::vector<std::thread> sessions;
        for (int s = 0; s < kSessions; ++s)
            sessions.emplace_back([&, s] { Write(db, mix, triggers, 7919u + static_cast<unsigned>(s), run, tally); });
        while (run.connected < kSessions) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        run.go = true;
        std::this_thread::sleep_for(window);
        run.stop = true;
        for (std::thread& s : sessions) s.join();
        kept += tally.kept;
        deadlocks += tally.deadlocks;
        failed += tally.failed;
        state.SetIterationTime(std::chrono::duration<double>(window).count());
    }
    state.counters["kept/s"] = benchmark::Counter(static_cast<double>(kept), benchmark::Counter::kIsRate);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["deadlocks"] = static_cast<double>(deadlocks);
    state.counters["other_failures"] = static_cast<double>(failed);
}
BENCHMARK(BM_WritersOnSharedPallets)
    ->ArgNames({"mix", "triggers"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
