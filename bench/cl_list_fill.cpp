// Reading 1,000 rows into a table, beside the bare read of the same rows: one PQexec and a
// walk over every value. The table parses each value into its kind once and keeps it.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/tables/cl_list.h"
#include "foundation/values/report.h"
#include "tests/support/test_database.h"

namespace {

const char* const kQuery = "SELECT ID, Code, Name, Qty, Made, Closed FROM tblBenchRows ORDER BY ID";

// One database for the whole run, with 1,000 rows of the kinds that screens read.
class BenchDatabase {
public:
    BenchDatabase() {
        // The bare read frees all it read before it reads again, and glibc would hand those
        // pages back and fault them in again on every run: a cost of the allocator, not of the
        // read, that a table (which keeps its rows until it is filled again) mostly escapes.
        // Both figures are taken with the pages kept, so that they compare like for like.
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        ostrel::testsupport::RunSuperuserSql(db_.name(),
                                             "CREATE TABLE tblBenchRows AS SELECT g AS ID, 'C' || g AS Code,"
                                             " 'Grower number ' || g AS Name, (g * 1.25)::numeric(10,2) AS Qty,"
                                             " timestamp '2024-03-05 14:03:22' + g * interval '1 minute' AS Made,"
                                             " (g % 2)::smallint AS Closed FROM generate_series(1, 1000) g");
        if (ostrel::ODBC_Connection(db_.connection_string(), true) == nullptr) std::abort();
    }
    const ostrel::testsupport::TestDatabase& db() const { return db_; }

private:
    ostrel::testsupport::TestDatabase db_;
};

BenchDatabase& Database() {
    static BenchDatabase database;
    return database;
}

// The machine's other work disturbs single runs: each figure is taken ten times, and the
// fastest run is the one to compare.
void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_BareRead(benchmark::State& state) {
    PGconn* conn = PQconnectdb(Database().db().conninfo().c_str());
    if (PQstatus(conn) != CONNECTION_OK) state.SkipWithError(PQerrorMessage(conn));
    for (auto _ : state) {
        PGresult* res = PQexec(conn, kQuery);
        size_t bytes = 0;
        for (int r = 0; r < PQntuples(res); ++r) {
            for (int f = 0; f < PQnfields(res); ++f) {
                const char* value = PQgetvalue(res, r, f);
                benchmark::DoNotOptimize(value);
                bytes += static_cast<size_t>(PQgetlength(res, r, f));
            }
        }
        benchmark::DoNotOptimize(bytes);
        PQclear(res);
    }
    PQfinish(conn);
}
BENCHMARK(BM_BareRead)->Apply(Repeated);

int reports = 0;

void BM_AddRecordSet(benchmark::State& state) {
    Database();
    // A fill that failed would report, and would leave the rows of the one before.
    const ostrel::ReportSink before = ostrel::SetReportSink({[](const std::string&) { ++reports; }, nullptr});
    ostrel::clList list;
    for (auto _ : state) {
        list.AddRecordSet(false, kQuery);
        benchmark::DoNotOptimize(list.GetTotalCount());
    }
    ostrel::SetReportSink(before);
    if (reports != 0 || list.GetTotalCount() != 1000) state.SkipWithError("the table did not get its 1,000 rows");
}
BENCHMARK(BM_AddRecordSet)->Apply(Repeated);

}  // namespace
