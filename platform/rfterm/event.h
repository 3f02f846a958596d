#pragma once
// Terminal events as a backend delivers them, and the script format of the script backend
// (one event a line; see README.md).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rfterm/codes.h"

namespace ostrel::rfterm {

enum class EventKind {
    Key,          // a key: its character(s); Enter, Backspace, Escape as codes 13, 8, 27
    FunctionKey,  // a function key with the terminal's text ("21" up ... "10" send)
    Scan,         // a barcode with its symbology
    Text,         // typed text answering a prompt, ended by Enter
    Touch,        // an event raised by a widget, with optional text
    Lost,         // the terminal session is lost with an error code
    Fill,         // script: text typed into a named field without Enter, not yet sent
};

struct Event {
    EventKind kind = EventKind::Key;
    std::string text;
    int symbology = kNoSymbology;  // Scan
    int widget = -1;               // Touch
    std::string widget_name{};     // Touch: the widget as a script names it (widget_names.h)
    int error = kNoError;          // Lost

    static Event Key(std::string text);
    static Event Enter();
    static Event Backspace();
    static Event Escape();
    static Event FKey(std::string text);
    static Event Scan(int symbology, std::string data);
    static Event Scan(std::string data);  // CODE_128
    static Event Text(std::string text);
    static Event Touch(int widget, std::string text = {});
    // A touch of the widget a script names; the device finds its number when it takes it.
    static Event TouchNamed(std::string name, std::string text = {});
    static Event Lost(int code);
    // Text typed into the field a script names, without Enter: the field shows it, unsent.
    static Event FillNamed(std::string name, std::string text);

    friend bool operator==(const Event&, const Event&) = default;
};

// Things about the terminal that a script can set before its events (setup lines).
struct ScriptSetup {
    std::vector<std::string> sounds;  // sounds the terminal already holds
    bool ready = true;                // what the terminal check answers
    bool barcode_sets_load = true;    // what loading a barcode set answers
};

// A place where the script holds the terminal, as an operator who does not answer yet: before
// the event of that index, until the file exists. Races between programs are staged so.
struct ScriptHold {
    std::size_t before = 0;
    std::string path;

    friend bool operator==(const ScriptHold&, const ScriptHold&) = default;
};

struct Script {
    std::vector<Event> events;
    ScriptSetup setup;
    std::vector<ScriptHold> holds;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the script format; throws ScriptError naming the line of the first fault.
Script ParseScript(std::string_view text);
// Reads and parses a script file; throws ScriptError when it cannot be read or parsed.
Script LoadScript(const std::string& path);

// The text with \\, \", \r, \n, \t, \b, \e and \xNN escapes for its control characters.
std::string EscapeText(std::string_view text);
// Text in double quotes with \\, \", \r, \n, \t, \b, \e and \xNN escapes (transcript form).
std::string Quote(std::string_view text);
// The text of a quoted one (Quote's form) at the start of `rest`, its opening quote first;
// leaves `rest` after the closing quote. Throws ScriptError, `where` first, when it is cut.
std::string ParseQuoted(std::string_view& rest, const std::string& where);

// The transcript form of an event: key "a", fkey "21", scan CODE_128 "123", text "abc",
// widget 3 "2" (widget "Copies:" "2" when named), lost 18, fill "Copies:" "2".
std::string Describe(const Event& event);

}  // namespace ostrel::rfterm
