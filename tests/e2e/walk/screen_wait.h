#pragma once
// What a program offered when it waited for input at the end of its script: the screen, the
// kind of wait, the keys its captions show, the items of its lists and the widgets it drew.
// Read back from the script backend's transcript, for the walk over every screen.
#include <optional>
#include <string>
#include <vector>

namespace ostrel::e2e {

struct ShownWidget {
    int id = 0;
    std::string type;  // label, field, button, popup, repeater
    int x = 0;
    int y = 0;
    int width = 0;
    std::string shown;
    std::vector<std::string> items;  // a popup's: the items of the menu stored before it was drawn
};

struct ScreenWait {
    std::vector<std::string> rows;        // "|...|" as the transcript writes them
    std::string wait;                     // "read", "prompt LEN ...", "runmenu \"NAME\""
    int prompt_length = 0;                // for a prompt
    std::vector<std::string> menu_items;  // for a running menu
    std::vector<ShownWidget> widgets;     // drawn and still showing
    // A pick list printed in cells: the rows of its window from the highlighted one down
    // (the one highlighted first), 0 when the screen shows no highlighted row.
    int pick_rows = 0;
    std::size_t lost_line = 0;  // the transcript's line that ended the wait
};

// The wait the script's end answered (the transcript's first `-> lost` line);
// std::nullopt when the program ended before the script ran out.
std::optional<ScreenWait> FinalWait(const std::vector<std::string>& transcript);

// Every key a caption on the rows offers ("1 - Finalise", ". - Cancel", " 1 - Send  2 - Back"),
// each once, in the order shown.
std::vector<std::string> CaptionKeys(const std::vector<std::string>& rows);

// The text of a quoted transcript field starting at `from` ("..." with its escapes); `from`
// moves past it. Throws std::invalid_argument when there is none.
std::string QuotedField(const std::string& line, std::size_t& from);

}  // namespace ostrel::e2e
