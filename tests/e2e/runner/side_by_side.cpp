/*
 * Sets expected and actual rows out in two columns for a failure report, the left one as wide as
 * its longest row or its heading.
 */
#include "tests/e2e/runner/side_by_side.h"

#include <algorithm>

namespace ostrel::e2e {

std::string SideBySide(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    std::size_t width = std::string("expected").size();
    for (const std::string& row : expected) width = std::max(width, row.size());
    // Subtracting cannot wrap: the strings padded here are the heading, expected rows and "", none
    // longer than width.
    auto padded = [width](const std::string& s) { return s + std::string(width - s.size(), ' '); };
    std::string out = "  " + padded("expected") + "   actual\n";
    const std::size_t rows = std::max(expected.size(), actual.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string want = r < expected.size() ? expected[r] : "";
        const std::string got = r < actual.size() ? actual[r] : "";
        out += (want == got ? "  " : "* ") + padded(want) + "   " + got + "\n";
    }
    return out;
}

}  // namespace ostrel::e2e
