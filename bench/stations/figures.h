#pragma once
// The figures of the station benchmarks: each is the median of several interleaved runs with
// its spread, printed in one table beside its bare figure and the ratio of the two.
#include <optional>
#include <string>
#include <vector>

namespace ostrel::bench {

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread SpreadOf(std::vector<double> values);
// The value below which the given share (0..1) of the values lie.
double Percentile(std::vector<double> values, double share);

struct FigureRow {
    std::string figure;
    std::string unit;
    Spread program;
    std::optional<Spread> bare;  // none: a figure without a bare counterpart
    std::string goal;            // "ratio <= 1.2", "< 50 us" ...
};

class ResultTable {
public:
    void Add(FigureRow row) { rows_.push_back(std::move(row)); }
    void Note(std::string note) { notes_.push_back(std::move(note)); }
    // A Markdown table: figure, program median (min..max), bare median (min..max), ratio, goal.
    std::string Text() const;

private:
    std::vector<FigureRow> rows_;
    std::vector<std::string> notes_;
};

}  // namespace ostrel::bench
