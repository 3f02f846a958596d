// Sorting a table of the largest size a table holds. Sorting used to exchange neighbours
// pass after pass: 10,000 records took seconds and a full table half a minute.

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

void BM_SortOnOneField(benchmark::State& state) {
    const clList shuffled = ShuffledTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        clList list = shuffled;
        state.ResumeTiming();
        list.SortListOnFields(1);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_SortOnOneField)->Arg(1000)->Arg(10000)->Arg(clList::kMaxRecords)->Unit(benchmark::kMillisecond);

void BM_SortOnTwoFields(benchmark::State& state) {
    const clList shuffled = ShuffledTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        clList list = shuffled;
        state.ResumeTiming();
        list.SortListOnFields(0, 1);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_SortOnTwoFields)->Arg(1000)->Arg(10000)->Arg(clList::kMaxRecords)->Unit(benchmark::kMillisecond);

}  // namespace
