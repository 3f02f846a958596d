// Sorting a table of up to 40,000 rows (past what 16-bit row numbers could count), and how the
// time grows: n log n. Sorting used to exchange neighbours pass after pass:
// 10,000 records took seconds and a full table half a minute.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "foundation/tables/cl_list.h"

namespace {

using ostrel::clList;
using ostrel::Variant;

// Records of a grower code (text, a few hundred distinct), a quantity (number) and a
// serial, in random order, with a Null now and then.
clList ShuffledTable(int records) {
    std::mt19937 random(12);
    clList list;
    list.Setup(3);
    for (int i = 0; i < records; ++i) {
        const int grower = static_cast<int>(random() % 400);
        const Variant code = grower == 0 ? Variant::Null() : Variant("G" + std::to_string(grower));
        list.AddVals({code, Variant(static_cast<int>(random() % 1000)), Variant(i)});
    }
    return list;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 4000, 10000, 20000, 40000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BM_SortOnOneField(benchmark::State& state) {
    const clList shuffled = ShuffledTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        clList list = shuffled;
        state.ResumeTiming();
        list.SortListOnFields(1);
        benchmark::DoNotOptimize(list);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortOnOneField)->Apply(Sizes)->Complexity(benchmark::oNLogN);

void BM_SortOnTwoFields(benchmark::State& state) {
    const clList shuffled = ShuffledTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        clList list = shuffled;
        state.ResumeTiming();
        list.SortListOnFields(0, 1);
        benchmark::DoNotOptimize(list);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortOnTwoFields)->Apply(Sizes)->Complexity(benchmark::oNLogN);

// Finding a record by value walks the table: it has to grow as n.
void BM_LocateTheLastRecord(benchmark::State& state) {
    clList list = ShuffledTable(static_cast<int>(state.range(0)));
    const Variant last = list.ReadVal(list.GetTotalCount() - 1, 2);
    for (auto _ : state) benchmark::DoNotOptimize(list.LocateVal({last, Variant(int16_t{2})}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LocateTheLastRecord)->Apply(Sizes)->Complexity(benchmark::oN);

}  // namespace
