#include "tests/e2e/runner/transcript_view.h"

#include <fstream>

namespace ostrel::e2e {
namespace {

// A line that tells an event was taken: edited a field or moved a menu, was refused, or
// answered the wait.
bool TakesEvent(const std::string& line) {
    return line.starts_with("typed ") || line.starts_with("refused ") || line.starts_with("-> ");
}

}  // namespace

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::optional<std::vector<std::string>> ScreenAfter(const std::vector<std::string>& transcript, int events_before) {
    int taken = 0;
    std::optional<std::size_t> last_screen;
    bool shown_since_taken = false;
    bool waited = false;
    for (std::size_t i = 0; i < transcript.size() && !waited; ++i) {
        const std::string& line = transcript[i];
        if (line == "screen") {
            last_screen = i;
            shown_since_taken = true;
        } else if (TakesEvent(line)) {
            // A prompt that took keys shows no new screen: the one it began on counts.
            waited = taken == events_before;
            ++taken;
            shown_since_taken = false;
        }
    }
    // A program that ended without waiting again shows nothing more to check.
    if (!last_screen || (!waited && !shown_since_taken) || taken < events_before) return std::nullopt;
    std::vector<std::string> rows;
    for (std::size_t i = *last_screen + 1; i < transcript.size() && transcript[i].starts_with("|"); ++i)
        rows.push_back(transcript[i]);
    return rows;
}

std::vector<std::string> WithoutWidgetNumbers(std::vector<std::string> transcript) {
    for (std::string& line : transcript) {
        for (const std::string word : {"draw ", "font ", "colour "}) {
            if (!line.starts_with(word)) continue;
            std::size_t end = word.size();
            while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
            if (end > word.size() && end < line.size() && line[end] == ' ')
                line.erase(word.size(), end + 1 - word.size());
        }
    }
    return transcript;
}

}  // namespace ostrel::e2e
