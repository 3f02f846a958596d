// A statement inside a transaction: INSERTs sent through the database layer, in a transaction
// that takes a savepoint for each statement (for work that goes on after a failure) and in one
// begun for work that ends at its first failure, beside the same INSERTs sent bare through
// libpq between BEGIN and COMMIT. Each on a fresh table of one database. Then a transaction
// that only reads, through the layer and bare: its time, and the WAL flushes it costs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "bench/stations/replay.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/wal_flushes.h"
#include "foundation/db/db_connection.h"

namespace ostrel::bench {

namespace {

using Failure = DbConnection::StatementFailure;

std::string InsertRow(int n) {
    return "INSERT INTO bench_rows (n, label) VALUES (" + std::to_string(n) + ", 'carton " + std::to_string(n) + "')";
}

void Run(pg_conn* conn, const std::string& sql) {
    if (!RunBare(conn, sql)) throw std::runtime_error("refused: " + sql);
}

void FreshTable(const std::string& conninfo) {
    const BareConnection conn = ConnectBare(conninfo);
    Run(conn.get(), "DROP TABLE IF EXISTS bench_rows");
    Run(conn.get(), "CREATE TABLE bench_rows (n integer PRIMARY KEY, label text NOT NULL)");
}

// Microseconds per statement of `count` INSERTs and the BEGIN and COMMIT around them.
double PerStatement(int count, const std::function<void(const std::string&)>& send) {
    const auto start = std::chrono::steady_clock::now();
    send("BEGIN");
    for (int n = 1; n <= count; ++n) send(InsertRow(n));
    send("COMMIT");
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}

double Bare(const std::string& conninfo, int count) {
    FreshTable(conninfo);
    const BareConnection conn = ConnectBare(conninfo);
    return PerStatement(count, [&](const std::string& sql) { Run(conn.get(), sql); });
}

double Layer(const std::string& conninfo, int count, Failure failure) {
    FreshTable(conninfo);
    DbConnection connection(conninfo);
    return PerStatement(count, [&](const std::string& sql) { connection.Exec(sql, failure); });
}

constexpr int kReads = 10;         // SELECTs of a reading transaction
constexpr int kReadingRuns = 100;  // reading transactions of one take

struct Reading {
    double micros = 0;   // per transaction
    double flushes = 0;  // per transaction
    double records = 0;  // per transaction
};

// kReadingRuns transactions of kReads SELECTs of one row on one session: their time, and the
// WAL flushes they cost, counted once the session has ended.
Reading Reads(const std::string& conninfo, bool throughLayer) {
    const BareConnection side = ConnectBare(conninfo);
    const WalCounts before = WalFlushes(side.get());
    Reading reading;
    {
        std::unique_ptr<DbConnection> layer;
        BareConnection bare;
        if (throughLayer) {
            layer = std::make_unique<DbConnection>(conninfo);
        } else {
            bare = ConnectBare(conninfo);
        }
        auto send = [&](const std::string& sql) {
            if (layer) {
                layer->Exec(sql);
            } else {
                Run(bare.get(), sql);
            }
        };
        const auto start = std::chrono::steady_clock::now();
        for (int t = 0; t < kReadingRuns; ++t) {
            send("BEGIN");
            for (int n = 1; n <= kReads; ++n) send("SELECT label FROM bench_rows WHERE n = " + std::to_string(n));
            send("COMMIT");
        }
        reading.micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kReadingRuns;
    }
    OtherSessionsEnded(side.get());
    const WalCounts spent = WalFlushes(side.get()) - before;
    reading.flushes = static_cast<double>(spent.flushes) / kReadingRuns;
    reading.records = static_cast<double>(spent.records) / kReadingRuns;
    return reading;
}

}  // namespace

void Statement(const BenchSettings& settings, ResultTable& table) {
    const int count = settings.quick ? 20 : 1000;
    const StationDatabase db;
    // A run is short: three times the runs of the other figures, each in its turn first.
    std::vector<double> bare, endsTheWork, takesBackItself;
    const std::vector<std::function<void()>> takes = {
        [&] { bare.push_back(Bare(db.conninfo(), count)); },
        [&] { endsTheWork.push_back(Layer(db.conninfo(), count, Failure::EndsTheWork)); },
        [&] { takesBackItself.push_back(Layer(db.conninfo(), count, Failure::TakesBackItself)); }};
    for (int run = 0; run < 3 * settings.runs; ++run)
        for (std::size_t i = 0; i < takes.size(); ++i) takes[(i + static_cast<std::size_t>(run)) % takes.size()]();
    const std::string onDisk = OnDisk(db.conninfo());
    table.Add({"statement inside a transaction, work that ends at its first failure (INSERT)" + onDisk, "us",
               SpreadOf(endsTheWork), SpreadOf(bare), "ratio <= 1.05"});
    table.Add(
        {"statement inside a transaction, a savepoint each, for work that goes on after a failure (INSERT)" + onDisk,
         "us", SpreadOf(takesBackItself), SpreadOf(bare), ""});
    table.Note("A statement inside a transaction: " + std::to_string(count) +
               " INSERTs between BEGIN and COMMIT, per statement; bare: the same through libpq.");

    // The table of the last take holds the rows the reading transactions read.
    std::vector<double> layerReads, bareReads, layerFlushes, bareFlushes, layerRecords, bareRecords;
    for (int run = 0; run < settings.runs; ++run) {
        for (const bool throughLayer : {run % 2 == 0, run % 2 != 0}) {
            const Reading reading = Reads(db.conninfo(), throughLayer);
            (throughLayer ? layerReads : bareReads).push_back(reading.micros);
            (throughLayer ? layerFlushes : bareFlushes).push_back(reading.flushes);
            (throughLayer ? layerRecords : bareRecords).push_back(reading.records);
        }
    }
    const std::string reads = "transaction that only reads (" + std::to_string(kReads) + " SELECTs)" + onDisk;
    table.Add({reads, "us", SpreadOf(layerReads), SpreadOf(bareReads), ""});
    table.Add({"WAL records of a " + reads, "records", SpreadOf(layerRecords), SpreadOf(bareRecords), "0"});
    table.Add({"WAL flushes of a " + reads, "flushes", SpreadOf(layerFlushes), SpreadOf(bareFlushes), "0"});
}

}  // namespace ostrel::bench
