// Sorting and filtering the list selection view over tables of 1,000 rows up to 40,000, beside
// the bare work on a vector of the same values: the sort has to grow as n log n and the filter
// as n.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tables/list_selection.h"

namespace {

using ostrel::clList;
using ostrel::clListSelectionExt;
using ostrel::Variant;

struct Record {
    std::string grower;
    int qty;
};

// A grower code (text, a few hundred distinct) and a quantity, in random order.
std::vector<Record> Records(int count) {
    std::mt19937 random(12);
    std::vector<Record> out;
    for (int i = 0; i < count; ++i)
        out.push_back({"G" + std::to_string(random() % 400), static_cast<int>(random() % 1000)});
    return out;
}

// The records with the view's state columns: the order and the filter's pass flag.
clList Table(const std::vector<Record>& records) {
    clList list;
    list.Setup(4);
    const char* names[] = {"Grower", "Qty", "Ord", "Pass"};
    for (int16_t f = 0; f < 4; ++f) list.SetFieldName(f, Variant(names[f]));
    for (const Record& r : records) list.AddVals({Variant(r.grower), Variant(r.qty), Variant(), Variant()});
    return list;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 4000, 10000, 20000, 40000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BM_ViewSortOnText(benchmark::State& state) {
    const clList table = Table(Records(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        clListSelectionExt view;
        view.SetListObject(std::make_shared<clList>(table));
        view.InitMode_RowSort("Ord");
        state.ResumeTiming();
        view.RowSort_Sort({Variant(int16_t{0}), Variant(true)});
        benchmark::DoNotOptimize(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ViewSortOnText)->Apply(Sizes)->Complexity(benchmark::oNLogN);

// The second pair settles the ties of the first: runs of tens of rows at the largest size.
void BM_ViewSortOnTextThenNumber(benchmark::State& state) {
    const clList table = Table(Records(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        clListSelectionExt view;
        view.SetListObject(std::make_shared<clList>(table));
        view.InitMode_RowSort("Ord");
        state.ResumeTiming();
        view.RowSort_Sort({Variant(int16_t{0}), Variant(true), Variant(int16_t{1}), Variant(false)});
        benchmark::DoNotOptimize(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ViewSortOnTextThenNumber)->Apply(Sizes)->Complexity(benchmark::oNLogN);

void BM_BareSortOnText(benchmark::State& state) {
    const std::vector<Record> records = Records(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> order(records.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        state.ResumeTiming();
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return records[a].grower < records[b].grower; });
        benchmark::DoNotOptimize(order);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareSortOnText)->Apply(Sizes)->Complexity(benchmark::oNLogN);

void BM_ViewFilterOnText(benchmark::State& state) {
    clListSelectionExt view;
    view.SetListObject(std::make_shared<clList>(Table(Records(static_cast<int>(state.range(0))))));
    view.InitMode_Filter("Pass");
    for (auto _ : state) {
        view.Filter_FilterByCriteria(false, false, {Variant("Grower"), Variant("G7")});
        benchmark::DoNotOptimize(view.FilterSelectCount);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ViewFilterOnText)->Apply(Sizes)->Complexity(benchmark::oN);

void BM_BareFilterOnText(benchmark::State& state) {
    const std::vector<Record> records = Records(static_cast<int>(state.range(0)));
    std::vector<int> passing;
    for (auto _ : state) {
        passing.clear();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].grower == "G7") passing.push_back(static_cast<int>(i));
        benchmark::DoNotOptimize(passing);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareFilterOnText)->Apply(Sizes)->Complexity(benchmark::oN);

}  // namespace
