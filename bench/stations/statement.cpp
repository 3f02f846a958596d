// A statement inside a transaction: INSERTs sent through the database layer, in a transaction
// that takes a savepoint for each statement (for work that goes on after a failure) and in one
// begun for work that ends at its first failure, beside the same INSERTs sent bare through
// libpq between BEGIN and COMMIT. Each on a fresh table of one database.
#include <chrono>
#include <functional>
#include <stdexcept>

#include "bench/stations/replay.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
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
    connection.SetNextTransaction(failure);
    return PerStatement(count, [&](const std::string& sql) { connection.Exec(sql); });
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
    table.Add({"statement inside a transaction, work that ends at its first failure (INSERT)", "us",
               SpreadOf(endsTheWork), SpreadOf(bare), "ratio <= 1.05"});
    table.Add({"statement inside a transaction, a savepoint each, for work that goes on after a failure (INSERT)", "us",
               SpreadOf(takesBackItself), SpreadOf(bare), ""});
    table.Note("A statement inside a transaction: " + std::to_string(count) +
               " INSERTs between BEGIN and COMMIT, per statement; bare: the same through libpq.");
}

}  // namespace ostrel::bench
