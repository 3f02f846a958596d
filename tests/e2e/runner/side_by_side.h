#pragma once
// Two lists of rows next to each other, "expected" on the left, rows that differ marked.
#include <string>
#include <vector>

namespace ostrel::e2e {

std::string SideBySide(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

}  // namespace ostrel::e2e
