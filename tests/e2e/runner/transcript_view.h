#pragma once
// Reading a program's transcript back: the screen it showed at a checkpoint of the events.
#include <optional>
#include <string>
#include <vector>

namespace ostrel::e2e {

std::vector<std::string> ReadLines(const std::string& path);

// The rows ("|...|") of the last screen the program showed before it took the event after
// the first events_before ones, that is, the screen it waited on then; std::nullopt when it
// never waited again.
std::optional<std::vector<std::string>> ScreenAfter(const std::vector<std::string>& transcript, int events_before);

// The transcript with the widget numbers left out of its `draw`, `font` and `colour` lines
// ("draw 12 label ..." becomes "draw label ..."), as scenarios write them.
std::vector<std::string> WithoutWidgetNumbers(std::vector<std::string> transcript);

}  // namespace ostrel::e2e
