/*
 * Reads a scenario's text into a Scenario in one pass and stops at the first mistake with a
 * ScenarioError. ParseScenario takes a line from Reader, picks the directive by its first word and
 * lets Block or ReadEvents take the lines that belong to it. Most errors carry the line number
 * Reader keeps, so a check has to run before more lines are taken or remember its own line.
 */
#include "tests/e2e/runner/scenario.h"

#include <fstream>
#include <sstream>

#include "tests/support/file_text.h"

namespace ostrel::e2e {
namespace {

std::string RightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

std::string LeftTrimmed(const std::string& s) {
    const auto start = s.find_first_not_of(" \t");
    return start == std::string::npos ? "" : s.substr(start);
}

std::string FirstWord(const std::string& s) { return s.substr(0, s.find_first_of(" \t")); }

std::string AfterFirstWord(const std::string& s) {
    const auto gap = s.find_first_of(" \t");
    return gap == std::string::npos ? "" : LeftTrimmed(s.substr(gap));
}

// Setup lines of the script format describe the terminal; they are not events.
bool IsEvent(const std::string& line) {
    const std::string word = FirstWord(line);
    return !line.empty() && line[0] != '#' && word != "sound" && word != "notready" && word != "nobarcodes";
}

bool StartsWithDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// A widget's number counts the widgets made since the session began, so one widget more on
// the way moves it: a scenario names widgets (the script format's `widget "NAME"`) instead.
bool CountedWidget(const std::string& event) {
    // "widget 12" is counted, while "widget "Copies:" 2" is not: only the character right after
    // the word decides.
    return FirstWord(event) == "widget" && StartsWithDigit(AfterFirstWord(event));
}

// A transcript line a scenario expects: its widget, if any, must be named too. `draw`, `font`
// and `colour` lines are written without the widget's number and compared so
// (WithoutWidgetNumbers).
bool NamesCountedWidget(const std::string& line) {
    const std::string word = FirstWord(line);
    const std::string rest = AfterFirstWord(line);
    // Here an event follows the first word, so "-> widget 7" is judged by "widget 7".
    if (word == "->" || word == "refused" || word == "typed") return CountedWidget(rest);
    static const char* const kById[] = {"draw", "erase", "focus", "font", "colour"};
    for (const char* by : kById)
        if (word == by) return StartsWithDigit(rest);
    return false;
}

// Hands out the lines in order. Neither Next nor Peek checks for the end, so callers ask Done
// first. The references they return stay valid, as lines_ does not change after the constructor.
class Reader {
public:
    explicit Reader(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(RightTrimmed(line));
    }
    bool Done() const { return next_ >= lines_.size(); }
    const std::string& Next() { return lines_[next_++]; }
    const std::string& Peek() const { return lines_[next_]; }
    int Line() const { return static_cast<int>(next_); }  // of the line last taken, from 1

    [[noreturn]] void Fail(const std::string& what) const {
        throw ScenarioError("line " + std::to_string(Line()) + ": " + what);
    }

    // The lines up to "end", as written.
    std::vector<std::string> Block(const std::string& opener) {
        // Kept so that a missing "end" is reported at the line that opened the block, not at the
        // last line of the text.
        const int start = Line();
        std::vector<std::string> out;
        while (!Done()) {
            const std::string& line = Next();
            // Lines are trimmed on the right only, so an indented "end" is content here;
            // ReadEvents, which trims both sides, takes it as the end.
            if (line == "end") return out;
            out.push_back(line);
        }
        throw ScenarioError("line " + std::to_string(start) + ": '" + opener + "' has no 'end'");
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScenarioError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Splits the block in two: screen checks go to scenario.screens, everything else to the script in
// its order. Setup lines, comments and empty lines reach the script too but do not count as
// events.
void ReadEvents(Reader& in, Scenario& scenario) {
    int events = 0;
    while (!in.Done()) {
        const std::string line = LeftTrimmed(in.Next());
        if (line == "end") return;
        if (line == "screen") {
            // The check stores how many events came before it: after two key lines it gets 2, and
            // a "sound" line between them changes nothing. Rows are peeked at first, so the line
            // after the last one is left for the loop.
            ScreenCheck check{in.Line(), events, {}};
            while (!in.Done() && LeftTrimmed(in.Peek()).starts_with("|")) check.rows.push_back(LeftTrimmed(in.Next()));
            if (check.rows.empty()) in.Fail("'screen' without rows (each row written |...|)");
            for (const std::string& row : check.rows)
                if (row.size() < 2 || row.back() != '|') in.Fail("a screen row ends with '|': " + row);
            scenario.screens.push_back(std::move(check));
            continue;
        }
        if (CountedWidget(line))
            in.Fail("name the widget in quotes (widget \"Copies:\" 2), not by its number: " + line);
        if (IsEvent(line)) ++events;
        scenario.script += line + "\n";
    }
    in.Fail("'events' has no 'end'");
}

}  // namespace

// Directives may come in any order. Most add to a list, while a repeated "exit" or
// "lost-commit-answer" replaces the earlier values and a second "events" is refused. folder is
// where the files of "sql FILE" lines are looked for.
Scenario ParseScenario(const std::string& text, const std::string& folder) {
    Scenario scenario;
    Reader in(text);
    bool had_events = false;
    while (!in.Done()) {
        const std::string line = LeftTrimmed(in.Next());
        if (line.empty() || line[0] == '#') continue;
        const std::string word = FirstWord(line);
        const std::string rest = AfterFirstWord(line);
        if (word == "env") {
            const std::string name = FirstWord(rest);
            if (name.empty()) in.Fail("'env' needs a name and a value");
            // The value is the rest of the line, so it may hold blanks inside or be empty.
            scenario.env.emplace_back(name, AfterFirstWord(rest));
        } else if (line == "sql") {
            // "sql" alone opens a block, so this whole-line test must come before the one on the
            // first word, which would take the line as a file name.
            scenario.sql.push_back(Joined(in.Block("sql")));
        } else if (word == "sql") {
            // Rows shared by several scenarios, kept in a file beside them.
            try {
                scenario.sql.push_back(testsupport::WithoutPsqlCommands(FileText(folder + "/" + rest)));
            } catch (const ScenarioError& e) {
                // FileText knows only the path; failing again here puts the number of the "sql"
                // line in front.
                in.Fail(e.what());
            }
        } else if (word == "file") {
            if (rest.empty() || rest.find('/') != std::string::npos) in.Fail("'file' needs a plain file name");
            scenario.files.emplace_back(rest, Joined(in.Block(line)));
        } else if (line == "events") {
            if (had_events) in.Fail("a second 'events' block");
            had_events = true;
            ReadEvents(in, scenario);
        } else if (line == "transcript") {
            const int start = in.Line();
            int offset = 0;
            for (const std::string& t : in.Block("transcript")) {
                ++offset;
                if (NamesCountedWidget(LeftTrimmed(t)))
                    throw ScenarioError("line " + std::to_string(start + offset) +
                                        ": a transcript line names its widget by name, or a drawing without "
                                        "its number (draw label 0 3 ...): " +
                                        LeftTrimmed(t));
                scenario.transcript.push_back({start + offset, LeftTrimmed(t)});
            }
        } else if (line == "stderr") {
            const int start = in.Line();
            int offset = 0;
            // Unlike transcript lines, these keep their indentation.
            for (const std::string& e : in.Block("stderr")) scenario.errors.push_back({start + ++offset, e});
        } else if (word == "absent") {
            if (rest.empty()) in.Fail("'absent' needs the start of a transcript line");
            if (NamesCountedWidget(rest)) in.Fail("'absent' names a widget by its number: " + rest);
            scenario.absent.push_back({in.Line(), rest});
        } else if (word == "query") {
            if (rest.empty()) in.Fail("'query' needs a statement on its line");
            QueryCheck check{in.Line(), rest, {}};
            // A query may have no rows before its "end", unlike a screen check.
            for (const std::string& row : in.Block("query")) check.rows.push_back(LeftTrimmed(row));
            scenario.queries.push_back(std::move(check));
        } else if (word == "allow") {
            if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) in.Fail("'allow' needs one rule name");
            scenario.allowed_rules.insert(rest);
        } else if (word == "drop" || word == "lost-answer") {
            StatementDrop drop;
            // stoi stops at the first character that is no digit: "3x" gives 3 with used at 1, and
            // the comparison with the word's length below refuses it. No number at all, or one too
            // large, throws a kind of logic_error and leaves used at 0, so every bad count ends in
            // the same message.
            std::size_t used = 0;
            try {
                drop.nth = std::stoi(FirstWord(rest), &used);
            } catch (const std::logic_error&) {
                used = 0;
            }
            drop.text = AfterFirstWord(rest);
            // Both directives fill the same record; this flag alone tells them apart.
            drop.runs = word == "lost-answer";
            if (used == 0 || used != FirstWord(rest).size() || drop.nth < 1 || drop.text.empty())
                in.Fail("'" + word + "' needs a count from 1 and the text of the statement");
            scenario.drops.push_back(std::move(drop));
        } else if (word == "live") {
            const std::string number = AfterFirstWord(rest);
            // At most 18 digits are let through, which fit a long long, so stoll below cannot
            // overflow. A sign is refused as well.
            if (FirstWord(rest) != "session" || number.empty() ||
                number.find_first_not_of("0123456789") != std::string::npos || number.size() > 18)
                in.Fail("'live' needs 'session' and a session number");
            scenario.live_sessions.push_back(std::stoll(number));
        } else if (word == "lost-commit-answer") {
            const std::string how = AfterFirstWord(rest);
            try {
                std::size_t used = 0;
                const std::string number = FirstWord(rest);
                scenario.lost_commit = std::stoi(number, &used);
                // Thrown to the handler just below, so that "2x" and 0 get the same message as a
                // word that is no number.
                if (used != number.size() || scenario.lost_commit < 1) throw std::invalid_argument(rest);
            } catch (const std::logic_error&) {
                in.Fail("'lost-commit-answer' needs the number of a COMMIT, from 1");
            }
            if (!how.empty() && how != "unreachable")
                in.Fail("'lost-commit-answer N' takes only 'unreachable' after it");
            scenario.commit_unreachable = how == "unreachable";
        } else if (word == "sign-in-as") {
            if (rest != "superuser") in.Fail("'sign-in-as' takes only 'superuser'");
            scenario.superuser_sign_in = true;
        } else if (word == "exit") {
            try {
                std::size_t used = 0;
                scenario.exit_line = in.Line();
                // An "exit" without a number makes stoi throw, which ends in the message below. A
                // negative number is accepted.
                scenario.exit_status = std::stoi(rest, &used);
                if (used != rest.size()) throw std::invalid_argument(rest);
            } catch (const std::logic_error&) {
                in.Fail("'exit' needs a number");
            }
        } else {
            in.Fail("unknown line: " + line);
        }
    }
    // The block may be empty, but it has to be there.
    if (!had_events) throw ScenarioError("no 'events' block");
    return scenario;
}

Scenario ReadScenario(const std::string& path) {
    const auto slash = path.rfind('/');
    // "a/b/x" gives the folder "a/b", and a bare "x" gives ".". For "/x" the folder is empty, and
    // the slash added before an "sql" file's name still makes a path from the root.
    return ParseScenario(FileText(path), slash == std::string::npos ? "." : path.substr(0, slash));
}

}  // namespace ostrel::e2e
