/*
 * Puts real dates in place of the {d-N} tokens of an expected text. DemoDays asks the database
 * server for ten of them, WithDemoDates fills them in, and ScreenRowsWithDemoDates does so row by
 * row.
 */
#include "tests/e2e/runner/demo_dates.h"

#include "tests/support/pg_connection.h"

namespace ostrel::e2e {

std::vector<std::string> DemoDays(const testsupport::PgConnection& db) {
    std::vector<std::string> days;
    for (const auto& row :
         db.Rows("SELECT to_char(current_date - n, 'FMDD/FMMM') FROM generate_series(0, 9) n ORDER BY n"))
        days.push_back(row.at(0).value_or(""));
    return days;
}

std::string WithDemoDates(const std::string& text, const std::vector<std::string>& days) {
    static const std::string kOpen = "{d-";
    constexpr std::size_t kWidth = 5;  // "{d-N}", and the widest date, "17/12"
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at + 1)) {
        // The length is tested first, so that the reads at +3 and +4 stay inside the text. What is
        // no token stays as written: from does not move, so a later substr copies it.
        const bool token = at + kWidth <= text.size() && text[at + 4] == '}' && text[at + 3] >= '0' &&
                           text[at + 3] <= '9' && static_cast<std::size_t>(text[at + 3] - '0') < days.size();
        if (!token) continue;
        std::string day = days[text[at + 3] - '0'];
        day.resize(kWidth, ' ');
        out += text.substr(from, at - from) + day;
        from = at + kWidth;
        // The loop searches from at + 1, so this lets a token directly after this one be found.
        at = from - 1;
    }
    return out + text.substr(from);
}

std::vector<std::string> ScreenRowsWithDemoDates(std::vector<std::string> rows, const std::vector<std::string>& days,
                                                 std::size_t width) {
    for (std::string& row : rows) {
        const std::string dated = WithDemoDates(row, days);
        if (dated == row) continue;
        std::string inner = dated.substr(1, dated.size() - 2);
        // With width 10, "12345678{d-0}" and "17/12" give "123456781>".
        if (inner.size() > width) inner = inner.substr(0, width - 1) + ">";
        row = "|" + inner + "|";
    }
    return rows;
}

}  // namespace ostrel::e2e
