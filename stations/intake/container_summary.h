#pragma once
// What the pallet and bin summaries share: the heading row, the list of produce lines and
// the loop that finalises or unfinalises the container on "1".

#include <functional>
#include <string>

#include "domain/packed_container.h"

namespace ostrel::intake {

// The list's text: four comma-separated fields per produce line (batch, grower, the given
// quantity text, line number), each cut or padded to its column.
std::string SummaryLines(PackedProduceList& produce, const std::function<std::string(clsPackedProduce&)>& qty);

// Prints the heading row and the list from row 7, then waits: "1" runs toggle and leaves,
// "." leaves; every event also goes to the list, which scrolls.
void RunSummaryList(const std::string& lines, const std::function<void()>& toggle);

}  // namespace ostrel::intake
