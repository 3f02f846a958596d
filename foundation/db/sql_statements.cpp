#include "foundation/db/sql_statements.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ostrel {

namespace {

// The server's own classes: a name begins with a letter, '_' or any byte of a multibyte
// character, and goes on with those, digits and '$'. A dollar quote's tag is a name without '$'.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }
bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || u >= 0x80;
}
bool IsTagChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsNameChar(char c) { return IsTagChar(c) || c == '$'; }

// The characters that may end a statement or open a quote, a body or a comment.
constexpr std::array<bool, 256> kMarkers = [] {
    std::array<bool, 256> markers{};
    for (const char c : {';', '\'', '"', '$', '-', '/'}) markers[static_cast<unsigned char>(c)] = true;
    return markers;
}();

bool IsMarker(char c) { return kMarkers[static_cast<unsigned char>(c)]; }

// Walks one SQL text as the server's reader does: blanks and comments are skipped, names and
// numbers are read whole (a '$' inside a name is part of it, never a dollar quote), and quoted
// texts, quoted names and dollar-quoted bodies are passed over whole, so that only a ';'
// outside them ends a statement.
class SqlScanner {
public:
    explicit SqlScanner(std::string_view sql) : s_(sql) {}

    bool AtEnd() const { return i_ >= s_.size(); }
    bool AtSemicolon() const { return !AtEnd() && s_[i_] == ';'; }

    void SkipBlanksAndComments() {
        while (!AtEnd()) {
            if (std::isspace(static_cast<unsigned char>(s_[i_]))) {
                ++i_;
            } else if (s_.compare(i_, 2, "--") == 0) {
                while (!AtEnd() && s_[i_] != '\n') ++i_;
            } else if (s_.compare(i_, 2, "/*") == 0) {
                SkipBlockComment();
            } else {
                return;
            }
        }
    }

    // The next word (a whole name) in upper case, or "" when the statement does not go on with one.
    std::string Word() {
        SkipBlanksAndComments();
        std::string word;
        if (AtEnd() || !IsNameStart(s_[i_])) return word;
        for (; !AtEnd() && IsNameChar(s_[i_]); ++i_)
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
        return word;
    }

    // Moves past the ';' that ends the current statement (or to the end of the text).
    void SkipStatement() {
        while (!AtEnd()) {
            const char c = s_[i_];
            if (IsNameStart(c)) {
                SkipName();
            } else if (IsDigit(c)) {
                SkipNumber();
            } else if (!IsMarker(c)) {
                ++i_;
            } else if (c == ';') {
                ++i_;
                return;
            } else if (c == '\'') {
                SkipText(false);
            } else if (c == '"') {
                SkipQuoted('"', false);
            } else if (c == '$' && SkipDollarQuoted()) {
            } else if ((c == '-' || c == '/') && (s_.compare(i_, 2, "--") == 0 || s_.compare(i_, 2, "/*") == 0)) {
                SkipBlanksAndComments();
            } else {
                ++i_;
            }
        }
    }

private:
    // A name; E'...' (the name E alone, right before the quote) is a text with backslash escapes.
    void SkipName() {
        const size_t start = i_;
        while (!AtEnd() && IsNameChar(s_[i_])) ++i_;
        const bool escapes = i_ - start == 1 && (s_[start] == 'E' || s_[start] == 'e');
        if (escapes && !AtEnd() && s_[i_] == '\'') SkipText(true);
    }

    // Digits, a fraction and an exponent (1, 1.5, 1.e3, 2E-4): a '$' after them is not a name's.
    void SkipNumber() {
        const auto digits = [this] {
            while (!AtEnd() && IsDigit(s_[i_])) ++i_;
        };
        digits();
        if (!AtEnd() && s_[i_] == '.') {
            ++i_;
            digits();
        }
        if (AtEnd() || (s_[i_] != 'e' && s_[i_] != 'E')) return;
        const size_t sign = i_ + 1 < s_.size() && (s_[i_ + 1] == '+' || s_[i_ + 1] == '-') ? 1 : 0;
        if (i_ + 1 + sign < s_.size() && IsDigit(s_[i_ + 1 + sign])) {
            i_ += 1 + sign;
            digits();
        }
    }

    void SkipBlockComment() {
        int depth = 0;  // the server's block comments nest
        while (!AtEnd()) {
            if (s_.compare(i_, 2, "/*") == 0) {
                ++depth;
                i_ += 2;
            } else if (s_.compare(i_, 2, "*/") == 0) {
                i_ += 2;
                if (--depth == 0) return;
            } else {
                ++i_;
            }
        }
    }

    // A doubled quote stays inside; with escapes, so does a quote after a backslash.
    void SkipQuoted(char quote, bool escapes) {
        ++i_;
        while (!AtEnd()) {
            if (escapes && s_[i_] == '\\') {
                i_ += 2;
            } else if (s_[i_] == quote) {
                ++i_;
                if (AtEnd() || s_[i_] != quote) return;
                ++i_;
            } else {
                ++i_;
            }
        }
    }

    // A quoted text and the parts that continue it: the server joins texts parted only by blanks
    // and line comments that hold a line break into one, and reads each part as it read the
    // first, so a backslash escapes a quote in the lines that continue an E'...' text.
    void SkipText(bool escapes) {
        do {
            SkipQuoted('\'', escapes);
        } while (AtContinuation());
    }

    // True, and at the continuing part's quote, when one follows; otherwise nothing is moved. A
    // block comment between the parts ends the text, and on one line the parts are two texts.
    // (A vertical tab is a blank here, as newer servers read it; this one refuses the text.)
    bool AtContinuation() {
        bool lineBreak = false;
        size_t j = i_;
        while (j < s_.size()) {
            if (s_[j] == '\n' || s_[j] == '\r') {
                lineBreak = true;
                ++j;
            } else if (std::isspace(static_cast<unsigned char>(s_[j]))) {
                ++j;
            } else if (s_.compare(j, 2, "--") == 0) {
                j = std::min(s_.find_first_of("\n\r", j), s_.size());
            } else {
                break;
            }
        }
        if (!lineBreak || j >= s_.size() || s_[j] != '\'') return false;
        i_ = j;
        return true;
    }

    // $tag$ ... $tag$, the tag a name without '$' or none; false (nothing skipped) when the '$'
    // opens no such body ($1, say). A '$' inside a name never comes here: the name is read whole.
    bool SkipDollarQuoted() {
        size_t j = i_ + 1;
        if (j < s_.size() && IsNameStart(s_[j])) {
            while (j < s_.size() && IsTagChar(s_[j])) ++j;
        }
        if (j >= s_.size() || s_[j] != '$') return false;
        const std::string_view tag = s_.substr(i_, j - i_ + 1);
        const size_t close = s_.find(tag, j + 1);
        i_ = close == std::string_view::npos ? s_.size() : close + tag.size();
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
};

// The words after COMMIT or ROLLBACK (or their other names), which end the transaction.
StatementKind EndKind(SqlScanner& scanner, StatementKind ends) {
    std::string next = scanner.Word();
    if (next == "WORK" || next == "TRANSACTION" || next == "TRAN") next = scanner.Word();
    if (ends == StatementKind::Rollback && next == "TO") return StatementKind::Savepoints;
    if (next == "AND" && scanner.Word() == "CHAIN") return StatementKind::Chained;
    return ends;
}

StatementKind KindOf(SqlScanner& scanner, const std::string& first) {
    if (first == "BEGIN" || first == "START") return StatementKind::Begin;
    if (first == "COMMIT" || first == "END") return EndKind(scanner, StatementKind::Commit);
    if (first == "SAVEPOINT" || first == "RELEASE") return StatementKind::Savepoints;
    if (first == "SET") return scanner.Word() == "TRANSACTION" ? StatementKind::Savepoints : StatementKind::Other;
    if (first == "ROLLBACK" || first == "ABORT") return EndKind(scanner, StatementKind::Rollback);
    if (first == "SELECT") return StatementKind::Select;
    return StatementKind::Other;
}

}  // namespace

std::vector<StatementKind> StatementKinds(std::string_view sql) {
    std::vector<StatementKind> kinds;
    SqlScanner scanner(sql);
    if (sql.find(';') == std::string_view::npos) {
        // One statement at most (most texts): its first word is all that counts.
        scanner.SkipBlanksAndComments();
        if (!scanner.AtEnd()) {
            const std::string first = scanner.Word();
            kinds.push_back(first.empty() ? StatementKind::Other : KindOf(scanner, first));
        }
        return kinds;
    }
    while (true) {
        scanner.SkipBlanksAndComments();
        if (scanner.AtEnd()) break;
        const std::string first = scanner.Word();
        const bool empty = first.empty() && scanner.AtSemicolon();  // the server skips it too
        if (!empty) kinds.push_back(first.empty() ? StatementKind::Other : KindOf(scanner, first));
        scanner.SkipStatement();
    }
    return kinds;
}

namespace {

bool IsWork(StatementKind k) { return k == StatementKind::Other || k == StatementKind::Select; }

}  // namespace

bool ControlsTheTransaction(const std::vector<StatementKind>& kinds) {
    return !std::all_of(kinds.begin(), kinds.end(), IsWork);
}

bool HoldsWork(const std::vector<StatementKind>& kinds) { return std::any_of(kinds.begin(), kinds.end(), IsWork); }

bool HoldsKind(const std::vector<StatementKind>& kinds, StatementKind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace ostrel
