/*
 * Turns script text into a list of terminal events and turns events back into one-line
 * descriptions. LoadScript reads a file and hands its text to ParseScript, which cuts it into
 * lines; ParseLine picks the event by the first word and appends to the one Script being filled,
 * so the order of lines is the order of events. Describe goes the other way, through Quote and
 * EscapeText, whose escapes ParseQuoted reads back. The first fault throws ScriptError and ends
 * the parse, so a caller gets a whole script or none.
 */
#include "platform/rfterm/event.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/rfterm/text.h"

namespace ostrel::rfterm {

Event Event::Key(std::string text) { return Event{EventKind::Key, std::move(text)}; }
Event Event::Enter() { return Key(std::string(1, kKeyEnter)); }
Event Event::Backspace() { return Key(std::string(1, kKeyBackspace)); }
Event Event::Escape() { return Key(std::string(1, kKeyEscape)); }
Event Event::FKey(std::string text) { return Event{EventKind::FunctionKey, std::move(text)}; }
Event Event::Scan(int symbology, std::string data) {
    Event event{EventKind::Scan, std::move(data)};
    event.symbology = symbology;
    return event;
}
Event Event::Scan(std::string data) { return Scan(kSymbologyCode128, std::move(data)); }
Event Event::Text(std::string text) { return Event{EventKind::Text, std::move(text)}; }
Event Event::Touch(int widget, std::string text) {
    Event event{EventKind::Touch, std::move(text)};
    event.widget = widget;
    return event;
}
Event Event::TouchNamed(std::string name, std::string text) {
    Event event{EventKind::Touch, std::move(text)};
    event.widget_name = std::move(name);
    return event;
}
Event Event::FillNamed(std::string name, std::string text) {
    Event event{EventKind::Fill, std::move(text)};
    event.widget_name = std::move(name);
    return event;
}
// The code goes into `error`; the text stays empty.
Event Event::Lost(int code) {
    Event event{EventKind::Lost, {}};
    event.error = code;
    return event;
}

std::string EscapeText(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative: they would pass the test for
        // control characters below and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\x1b': out += "\\e"; break;
            default:
                // Bytes from 0x80 up are copied as they are, so UTF-8 text stays readable. A
                // control character without a short form gets exactly two digits, as ParseQuoted
                // expects: 0x1f becomes \x1f.
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string Quote(std::string_view text) { return "\"" + EscapeText(text) + "\""; }

std::string Describe(const Event& event) {
    switch (event.kind) {
        case EventKind::Key: return "key " + Quote(event.text);
        case EventKind::FunctionKey: return "fkey " + Quote(event.text);
        case EventKind::Scan: {
            // A symbology without a name is shown by its number, so the line still tells which one
            // it was.
            std::string name(SymbologyName(event.symbology));
            if (name.empty()) name = std::to_string(event.symbology);
            return "scan " + name + " " + Quote(event.text);
        }
        case EventKind::Text: return "text " + Quote(event.text);
        case EventKind::Touch: {
            // A name wins over the number, which stays at -1 in an event made by TouchNamed.
            const std::string widget =
                event.widget_name.empty() ? std::to_string(event.widget) : Quote(event.widget_name);
            return "widget " + widget + " " + Quote(event.text);
        }
        case EventKind::Lost: return "lost " + std::to_string(event.error);
        case EventKind::Fill: return "fill " + Quote(event.widget_name) + " " + Quote(event.text);
    }
    // Reached only when `kind` holds none of the enumerators; the switch has no default.
    return {};
}

namespace {

// A text of the script in a fault's message, its control characters escaped.
std::string Shown(std::string_view text) { return "'" + EscapeText(text) + "'"; }

// The carriage return counts as blank so that lines ending in \r\n lose it when trimmed. The
// newline is not needed here, as ParseScript has already split on it.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

// Returns -1 for a character that is no hex digit, which ParseQuoted uses as its sign of a bad
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The caller must have checked that `rest` starts with a quote: the scan starts at index 1 without
// looking at index 0. When it throws, `rest` is left unchanged.
std::string ParseQuoted(std::string_view& rest, const std::string& where) {
    std::string out;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] != '\\') {
            out += rest[i];
            continue;
        }
        // A backslash as the last character leaves the loop with `i` at the end, so it is reported
        // below as unterminated text.
        if (++i >= rest.size()) break;
        switch (rest[i]) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'e': out += '\x1b'; break;
            case 'x': {
                // Digits past the end of the text count as bad ones, so a cut escape throws
                // instead of reading beyond the view.
                const int high = i + 1 < rest.size() ? HexDigit(rest[i + 1]) : -1;
                const int low = i + 2 < rest.size() ? HexDigit(rest[i + 2]) : -1;
                if (high < 0 || low < 0) throw ScriptError(where + ": bad \\x escape");
                // For \x1b the digits are 1 and 11, giving 1 * 16 + 11 = 27.
                out += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's own increment then steps past the second one.
                i += 2;
                break;
            }
            default: out += rest[i];
        }
    }
    if (i >= rest.size()) throw ScriptError(where + ": unterminated quoted text");
    rest.remove_prefix(i + 1);
    return out;
}

namespace {

// Removes a trailing comment: a '#' that follows a blank.
std::string_view StripComment(std::string_view rest) {
    // Starts at 1 because a '#' counts only after a blank: "A#1 # note" keeps "A#1".
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '#' && Blank(rest[i - 1])) return TrimRight(rest.substr(0, i));
    }
    return TrimRight(rest);
}

// The data of an event: a quoted text, or the rest of the line without its comment.
std::string ParseData(std::string_view rest, const std::string& where) {
    rest = TrimLeft(rest);
    if (!rest.empty() && rest.front() == '"') {
        std::string data = ParseQuoted(rest, where);
        rest = TrimLeft(rest);
        // After the closing quote only blanks or a comment may follow, and here the '#' needs no
        // blank before it.
        if (!rest.empty() && rest.front() != '#') throw ScriptError(where + ": text after the quoted data");
        return data;
    }
    // TrimLeft has removed the blank that StripComment looks for, so a comment standing in place
    // of the data is caught here. Data that begins with '#' must therefore be quoted.
    if (!rest.empty() && rest.front() == '#') return {};
    return std::string(StripComment(rest));
}

// Splits off the first word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // Yields an empty word when only blanks are left.
    rest = TrimLeft(rest);
    std::size_t end = 0;
    while (end < rest.size() && !Blank(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

std::optional<int> ParseNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number that fits an int: "12a" and "+5" are refused, "-1" is
    // accepted.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

// Runs after the quotes are gone, so a quoted "ENTER" also becomes the Enter key. The names match
// in capitals only; other text passes unchanged, even when longer than one character.
std::string KeyText(std::string data) {
    if (data == "ENTER") return std::string(1, kKeyEnter);
    if (data == "BKSP") return std::string(1, kKeyBackspace);
    if (data == "ESC") return std::string(1, kKeyEscape);
    return data;
}

void ParseLine(std::string_view line, const std::string& where, Script& script) {
    std::string_view rest = line;
    const std::string word(NextWord(rest));
    // Used for the lines that mean nothing without data. Scan, text, widget and fill lines may
    // have none: an empty text, for one, answers a menu as Enter does.
    const auto require = [&](const std::string& data) {
        if (data.empty()) throw ScriptError(where + ": " + Shown(word) + " needs a text");
        return data;
    };
    if (word == "key") {
        script.events.push_back(Event::Key(KeyText(require(ParseData(rest, where)))));
    } else if (word == "fkey") {
        script.events.push_back(Event::FKey(require(ParseData(rest, where))));
    } else if (word == "scan") {
        const std::string symbology(NextWord(rest));
        const std::optional<int> code = SymbologyFromText(symbology);
        if (!code) throw ScriptError(where + ": unknown symbology " + Shown(symbology));
        script.events.push_back(Event::Scan(*code, ParseData(rest, where)));
    } else if (word == "text") {
        script.events.push_back(Event::Text(ParseData(rest, where)));
    } else if (word == "widget") {
        // A quote decides between the two forms: a quoted word is a widget's name, a bare one must
        // be its number.
        if (TrimLeft(rest).starts_with('"')) {
            rest = TrimLeft(rest);
            std::string name = ParseQuoted(rest, where);
            // An empty name would make the event look like a touch by number.
            if (TrimBlanks(name).empty()) throw ScriptError(where + ": widget needs a name, not a blank one");
            script.events.push_back(Event::TouchNamed(std::move(name), ParseData(rest, where)));
            return;
        }
        const std::string id(NextWord(rest));
        const std::optional<int> number = ParseNumber(id);
        if (!number) throw ScriptError(where + ": widget needs a name in quotes or a number, not " + Shown(id));
        script.events.push_back(Event::Touch(*number, ParseData(rest, where)));
    } else if (word == "fill") {
        rest = TrimLeft(rest);
        if (!rest.starts_with('"')) throw ScriptError(where + ": fill needs a field's name in quotes");
        std::string name = ParseQuoted(rest, where);
        if (TrimBlanks(name).empty()) throw ScriptError(where + ": fill needs a name, not a blank one");
        script.events.push_back(Event::FillNamed(std::move(name), ParseData(rest, where)));
    } else if (word == "lost") {
        const std::string code = ParseData(rest, where);
        const std::optional<int> number = ErrorFromText(code);
        if (!number) throw ScriptError(where + ": unknown error code " + Shown(code));
        script.events.push_back(Event::Lost(*number));
    } else if (word == "hold") {
        // The count of events so far is the index of the next one: after two events the hold gets
        // 2 and stands before the third.
        script.holds.push_back({script.events.size(), require(ParseData(rest, where))});
    } else if (word == "sound") {
        script.setup.sounds.push_back(require(ParseData(rest, where)));
    } else if (word == "notready") {
        // Setup lines keep no position, so they count for the whole script wherever they stand.
        script.setup.ready = false;
    } else if (word == "nobarcodes") {
        script.setup.barcode_sets_load = false;
    } else {
        throw ScriptError(where + ": unknown line " + Shown(word));
    }
}

}  // namespace

Script ParseScript(std::string_view text) {
    Script script;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline needs its own case: npos + 1 wraps to 0, which would
        // remove nothing and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counts blank and comment lines too, so that the number in a message matches the line in
        // the file.
        ++number;
        line = TrimLeft(line);
        if (TrimRight(line).empty() || line.front() == '#') continue;
        ParseLine(line, "script line " + std::to_string(number), script);
    }
    return script;
}

Script LoadScript(const std::string& path) {
    // Binary mode keeps the bytes as they are on every platform; Blank deals with the carriage
    // returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("cannot read the terminal script " + EscapeText(path));
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return ParseScript(text.str());
    } catch (const ScriptError& error) {
        // Puts the path before the line number, which ParseScript alone cannot know. The failure
        // to open is thrown outside this try, so its path is not added twice.
        throw ScriptError(EscapeText(path) + ": " + error.what());
    }
}

}  // namespace ostrel::rfterm
