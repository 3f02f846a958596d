// Building literals costs next to nothing beside a round trip; kept as the smallest example
// of a benchmark here.

#include <benchmark/benchmark.h>

#include "foundation/db/sql_literal.h"

namespace {

void BM_NumberAndTextLiterals(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrel::sql::Number(int64_t{123456789}) + ostrel::sql::Text("O'Brien"));
    }
}
BENCHMARK(BM_NumberAndTextLiterals);

}  // namespace
