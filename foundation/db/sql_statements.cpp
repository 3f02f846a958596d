#include "foundation/db/sql_statements.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ostrel {

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The characters that may end a statement or open a quote, a body or a comment.
constexpr std::array<bool, 256> kMarkers = [] {
    std::array<bool, 256> markers{};
    for (const char c : {';', '\'', '"', '$', '-', '/'}) markers[static_cast<unsigned char>(c)] = true;
    return markers;
}();

bool IsMarker(char c) { return kMarkers[static_cast<unsigned char>(c)]; }

// Walks one SQL text: blanks and comments are skipped as the server skips them, and quoted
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

    // The next word in upper case, or "" when the statement does not go on with a word.
    std::string Word() {
        SkipBlanksAndComments();
        std::string word;
        while (!AtEnd() && IsWordChar(s_[i_])) {
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
            ++i_;
        }
        return word;
    }

    // Moves past the ';' that ends the current statement (or to the end of the text).
    void SkipStatement() {
        while (!AtEnd()) {
            // Most of a statement is plain text: passed over at one look a character.
            while (i_ < s_.size() && !IsMarker(s_[i_])) ++i_;
            if (AtEnd()) return;
            const char c = s_[i_];
            if (c == ';') {
                ++i_;
                return;
            }
            if (c == '\'') {
                const bool escapes =
                    i_ > 0 && (s_[i_ - 1] == 'E' || s_[i_ - 1] == 'e') && (i_ < 2 || !IsWordChar(s_[i_ - 2]));
                SkipQuoted('\'', escapes);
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

    // $tag$ ... $tag$; false (nothing skipped) when the '$' opens no such body ($1, say).
    bool SkipDollarQuoted() {
        size_t j = i_ + 1;
        if (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) return false;
        while (j < s_.size() && IsWordChar(s_[j])) ++j;
        if (j >= s_.size() || s_[j] != '$') return false;
        const std::string_view tag = s_.substr(i_, j - i_ + 1);
        const size_t close = s_.find(tag, j + 1);
        i_ = close == std::string_view::npos ? s_.size() : close + tag.size();
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
};

StatementKind KindOf(SqlScanner& scanner, const std::string& first) {
    if (first == "BEGIN" || first == "START") return StatementKind::Begin;
    if (first == "COMMIT" || first == "END") return StatementKind::Commit;
    if (first == "SAVEPOINT" || first == "RELEASE") return StatementKind::Savepoints;
    if (first == "SET") return scanner.Word() == "TRANSACTION" ? StatementKind::Savepoints : StatementKind::Other;
    if (first == "ROLLBACK" || first == "ABORT") {
        std::string next = scanner.Word();
        if (next == "WORK" || next == "TRANSACTION" || next == "TRAN") next = scanner.Word();
        return next == "TO" ? StatementKind::Savepoints : StatementKind::Rollback;
    }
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
