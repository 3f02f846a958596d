/*
 * Boils repeated measurements down to a median with its extremes, or to one percentile, and
 * renders the collected rows and notes as Markdown text.
 */
#include "bench/stations/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ostrel::bench {

Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count takes the mean of the two middle values: 1, 2, 4, 9 gives 3.
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: a share of 0.5 over 5 values gives ceil(2.5) = 3, the third
    // smallest. The clamp lifts rank 0 (share 0) to 1, as the unsigned subtraction would otherwise
    // wrap.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

namespace {

std::string Format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

std::string Cell(const Spread& s) { return Format(s.median) + " (" + Format(s.min) + ".." + Format(s.max) + ")"; }

}  // namespace

std::string ResultTable::Text() const {
    std::string out = "| figure | unit | program | bare | ratio | goal |\n|---|---|---|---|---|---|\n";
    for (const FigureRow& row : rows_) {
        // A missing or zero bare median prints "-" instead of dividing by it.
        const bool ratio = row.bare && row.bare->median > 0;
        out += "| " + row.figure + " | " + row.unit + " | " + Cell(row.program) + " | " +
               (row.bare ? Cell(*row.bare) : std::string("-")) + " | " +
               (ratio ? Format(row.program.median / row.bare->median) : std::string("-")) + " | " + row.goal + " |\n";
    }
    // The leading newline leaves a blank line, which keeps Markdown from reading the note as a
    // table row.
    for (const std::string& note : notes_) out += "\n" + note + "\n";
    return out;
}

}  // namespace ostrel::bench
