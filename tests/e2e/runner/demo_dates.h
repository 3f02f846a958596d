#pragma once
// The demo dates its receivals and batches from the day it is loaded (current_date - N), so a
// screen that lists them shows another date each day. A scenario writes such a date as {d-N}
// (N from 0 to 9): the date N days before the server's today, as the lists show it ("9/3",
// "17/12"), left in five cells as wide as the token, so the row keeps its width. A screen row
// that cuts such a date at its right edge is written with the token whole, past the edge: the
// runner cuts it as the screen does ("1>" for "17/12" at the last two cells).
#include <string>
#include <vector>

namespace ostrel::testsupport {
class PgConnection;
}

namespace ostrel::e2e {

// days[N] is current_date - N as the lists show it, from the server the scenario ran on.
std::vector<std::string> DemoDays(const testsupport::PgConnection& db);

// The text with every {d-N} replaced by days[N], padded to the token's five cells.
std::string WithDemoDates(const std::string& text, const std::vector<std::string>& days);

// Screen rows ("|...|") with their dates, each cut at the screen's width (cells between the
// bars) as the screen cuts a line: the cells but the last, then ">".
std::vector<std::string> ScreenRowsWithDemoDates(std::vector<std::string> rows, const std::vector<std::string>& days,
                                                 std::size_t width);

}  // namespace ostrel::e2e
