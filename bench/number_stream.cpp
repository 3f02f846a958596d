// What a new record costs in a number stream (the definition read, the take, the commit) as the
// stream ages: a loose stream keeps a row for every committed code, which the look-up for the
// lowest free code must not read; a strict stream forgets its committed codes.

#include <benchmark/benchmark.h>

#include <string>

#include "domain/number_stream.h"
#include "foundation/db/gendb.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::RunSuperuserSql;

constexpr int32_t kStream = 20;

// Arguments: committed codes, strict (0 or 1).
void BM_TakeAndCommitANewCode(benchmark::State& state) {
    const std::string committed = std::to_string(state.range(0));
    const bool strict = state.range(1) != 0;
    ostrel::testsupport::TestDatabase db;
    RunSuperuserSql(db.name(),
                    "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, DigitCount, "
                    "StartNumber, EndNumber, RangeEnd, StrictIncrease, _NextNum) VALUES (" +
                        std::to_string(kStream) + ", 'Bins', 'B-', 7, 1, 9999999, 9999999, " + (strict ? "1" : "0") +
                        ", " + committed + " + 1)");
    if (!strict)
        RunSuperuserSql(db.name(), "INSERT INTO tblNumberStreamAlloc SELECT " + std::to_string(kStream) +
                                       ", 'B-' || lpad(n::text, 7, '0'), '9999-12-31' FROM generate_series(1, " +
                                       committed + ") n");
    RunSuperuserSql(db.name(), "VACUUM ANALYZE tblNumberStreamAlloc");
    if (ostrel::ODBC_Connection(db.connection_string(), true) == nullptr) {
        state.SkipWithError("no connection to the benchmark database");
        return;
    }
    ostrel::Sync_Recs();
    for (auto _ : state) {
        ostrel::clNextStreamID record;
        record.SetInitialVals(kStream, ostrel::Variant(""));
        std::string code = record.UpdateRefAuto(kStream);
        const bool kept = record.commitNextStreamID();
        if (code.empty() || !kept) state.SkipWithError("the take failed");
        benchmark::DoNotOptimize(code);
    }
    ostrel::ODBC_Disconnect();
}
BENCHMARK(BM_TakeAndCommitANewCode)
    ->ArgNames({"committed", "strict"})
    ->Args({1000, 0})
    ->Args({300000, 0})
    ->Args({1000, 1})
    ->Args({300000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
