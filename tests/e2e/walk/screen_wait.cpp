#include "tests/e2e/walk/screen_wait.h"

#include "platform/rfterm/event.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace ostrel::e2e {
namespace {

bool IsWait(const std::string& line) {
    return line == "read" || line.starts_with("prompt ") || line.starts_with("runmenu ");
}

// "menu \"NAME\" COL ROW W H \"ITEM\" ...": the name and its items.
std::pair<std::string, std::vector<std::string>> StoredMenu(const std::string& line) {
    std::size_t at = 5;
    const std::string name = QuotedField(line, at);
    std::vector<std::string> items;
    for (int numbers = 0; numbers < 4 && at != std::string::npos; ++numbers) at = line.find(' ', at + 1);
    while (at != std::string::npos && line.find('"', at) != std::string::npos) items.push_back(QuotedField(line, at));
    return {name, items};
}

// "draw ID TYPE X Y W H \"SHOWN\"".
ShownWidget Drawn(const std::string& line) {
    std::istringstream in(line.substr(5));
    ShownWidget w;
    int height = 0;
    in >> w.id >> w.type >> w.x >> w.y >> w.width >> height;
    std::size_t at = line.find('"');
    if (at != std::string::npos) w.shown = QuotedField(line, at);
    return w;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A widget still shows where the screen's cells under it begin with what it was drawn with
// (a cut text ends in the mark, so its first cells are compared).
bool StillShown(const ShownWidget& w, const std::vector<std::string>& rows) {
    if (w.y < 0 || w.y >= static_cast<int>(rows.size()) || w.width <= 0) return false;
    const std::string& row = rows[static_cast<std::size_t>(w.y)];
    const std::size_t from = static_cast<std::size_t>(w.x) + 1;
    if (from + 1 >= row.size()) return false;
    const std::string cells = Trimmed(row.substr(from, std::min<std::size_t>(w.width, row.size() - 1 - from)));
    const std::string text = Trimmed(w.shown);
    if (text.empty() || cells.empty()) return false;
    const std::size_t compared = std::min<std::size_t>(3, std::min(text.size(), cells.size()));
    return cells.compare(0, compared, text, 0, compared) == 0;
}

}  // namespace

std::string QuotedField(const std::string& line, std::size_t& from) {
    const std::size_t open = line.find('"', from);
    if (open == std::string::npos) throw std::invalid_argument("no quoted field in: " + line);
    std::string_view rest = std::string_view(line).substr(open);
    std::string text = rfterm::ParseQuoted(rest, line);
    from = line.size() - rest.size();
    return text;
}

std::optional<ScreenWait> FinalWait(const std::vector<std::string>& transcript) {
    // The first loss: a program reads on after it (its error box), and every later read is
    // answered by the same loss at once.
    const auto first = std::find_if(transcript.begin(), transcript.end(),
                                    [](const std::string& line) { return line.starts_with("-> lost"); });
    if (first == transcript.end()) return std::nullopt;
    const auto lost = static_cast<std::size_t>(first - transcript.begin());

    ScreenWait wait;
    wait.lost_line = lost;
    std::map<std::string, std::vector<std::string>> menus;
    std::vector<std::string> lastMenu;
    std::map<int, ShownWidget> drawn;
    std::map<int, int> rowAttr;  // the attribute of each row's latest print
    for (std::size_t i = 0; i < lost; ++i) {
        const std::string& line = transcript[i];
        if (line == "screen") {
            wait.rows.clear();
            for (std::size_t r = i + 1; r < lost && transcript[r].starts_with("|"); ++r)
                wait.rows.push_back(transcript[r]);
        } else if (IsWait(line)) {
            wait.wait = line;
        } else if (line.starts_with("menu ")) {
            auto [name, items] = StoredMenu(line);
            lastMenu = items;
            menus[name] = std::move(items);
        } else if (line.starts_with("draw ")) {
            ShownWidget w = Drawn(line);
            w.items = w.type == "popup" ? lastMenu : std::vector<std::string>{};
            if (auto known = drawn.find(w.id); known != drawn.end() && w.type == "popup") w.items = known->second.items;
            drawn[w.id] = w;
        } else if (line.starts_with("erase ")) {
            drawn.erase(std::stoi(line.substr(6)));
        } else if (line == "clear") {
            drawn.clear();
        } else if (line.starts_with("print ")) {
            std::istringstream in(line.substr(6));
            int col = 0, row = 0, attr = 0;
            in >> col >> row >> attr;
            if ((attr & 4) != 0) {
                drawn.clear();
                rowAttr.clear();
            }
            rowAttr[row] = attr;
        }
    }
    if (wait.wait.starts_with("prompt ")) wait.prompt_length = std::stoi(wait.wait.substr(7));
    if (wait.wait.starts_with("runmenu ")) {
        std::size_t at = 8;
        wait.menu_items = menus[QuotedField(wait.wait, at)];
    }
    for (const auto& [row, attr] : rowAttr) {
        if ((attr & 2) == 0 || wait.wait != "read" || wait.pick_rows > 0) continue;
        for (int r = row; r < static_cast<int>(wait.rows.size()) &&
                          !Trimmed(wait.rows[r].substr(1, wait.rows[r].size() - 2)).empty();
             ++r)
            ++wait.pick_rows;
    }
    for (const auto& [id, w] : drawn)
        if (StillShown(w, wait.rows)) wait.widgets.push_back(w);
    return wait;
}

std::vector<std::string> CaptionKeys(const std::vector<std::string>& rows) {
    // The caption's text is looked at, not taken: a caption whose text went on to the next row
    // ("1 -      . - Back", or ". -" at the row's end) leaves the next caption on its row to be found.
    static const std::regex caption(R"((?:^|\s)(F[0-9]{1,2}|[0-9A-Za-z.])\s+-(?:\s(?=\s*[^\s-])|\s*$))");
    std::vector<std::string> keys;
    for (const std::string& row : rows) {
        const std::string inner = row.size() >= 2 ? row.substr(1, row.size() - 2) : row;
        for (auto m = std::sregex_iterator(inner.begin(), inner.end(), caption); m != std::sregex_iterator(); ++m) {
            const std::string key = (*m)[1];
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    }
    return keys;
}

}  // namespace ostrel::e2e
