#pragma once
// The wait of the station's pick lists: events go to the list until the operator picks a row
// or leaves the list.

#include <optional>
#include <string>

#include "terminal/text/drop_list.h"

namespace ostrel::intake {

// The identifier (first column) of the picked row; none when the list was left with "." or
// the terminal session was lost. Scans are not taken.
std::optional<std::string> PickListRow(clRFW_TxtMultiDropList& list);

}  // namespace ostrel::intake
