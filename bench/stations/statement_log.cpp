/*
 * Recovers what a program sent from the server's log, then isolates the statements one run has and
 * another lacks. Logging must be switched on before the program's session opens, and the
 * StatementLog made before the statements of interest, since reading starts at the byte where the
 * log then ended. TimedSince parses the lines and strips the database layer's additions, and Since
 * keeps only its texts. MeasuredPart and MeasuredTimes cut the shared ends off two such lists.
 */
#include "bench/stations/statement_log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/test_database.h"

namespace ostrel::bench {

namespace {

std::string LogFile() { return ostrel::testsupport::ClusterDir() + "/server.log"; }

constexpr std::string_view kStatement = "LOG:  statement: ";
constexpr std::string_view kDuration = "LOG:  duration: ";
constexpr std::string_view kTimedStatement = " ms  statement: ";

// Literals that change from run to run (times, new ids) do not make two statements differ.
std::string Shape(const std::string& statement) {
    // Digits go wherever they stand, so 'carton 7' and 'carton 12' both become 'carton ' and
    // numbers of different lengths still match.
    std::string shape;
    for (char c : statement)
        if (!std::isdigit(static_cast<unsigned char>(c))) shape += c;
    return shape;
}

// What the database layer adds to a statement inside a transaction (see DbConnection); the
// transaction id asked in a round trip of its own before the COMMIT leaves nothing.
std::string CallersText(const std::string& sent) {
    static const std::regex bookkeeping(
        "^(RELEASE )?SAVEPOINT ostrel_s[0-9]+;\n|\n;RELEASE SAVEPOINT ostrel_s[0-9]+; SAVEPOINT ostrel_s[0-9]+$|"
        "\n;SAVEPOINT ostrel_s[0-9]+$|(^|\n;)SELECT pg_current_xact_id_if_assigned[(][)](::text)?$");
    std::string text = sent;
    // Removing one addition can leave another at the end of the text, where the pattern now finds
    // it, so this repeats until nothing changes. A text that was bookkeeping alone ends up empty.
    for (std::string shorter; (shorter = std::regex_replace(text, bookkeeping, "")) != text;) text = shorter;
    return text;
}

}  // namespace

void StatementLog::LogEverySession(const std::string& dbname) {
    ostrel::testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + dbname + " SET log_statement = 'all'");
}

void StatementLog::LogEverySessionWithTimes(const std::string& dbname) {
    ostrel::testsupport::RunSuperuserSql("postgres",
                                         "ALTER DATABASE " + dbname + " SET log_min_duration_statement = 0");
}

StatementLog::StatementLog() : mark_(std::filesystem::file_size(LogFile())) {}

TimedStatements StatementLog::TimedSince() const {
    std::ifstream in(LogFile());
    in.seekg(static_cast<std::streamoff>(mark_));
    TimedStatements out;
    bool inStatement = false;
    for (std::string line; std::getline(in, line);) {
        // The server writes the later lines of a message behind a tab.
        if (inStatement && !line.empty() && line.front() == '\t') {
            // inStatement is set only after a push, so out.back() exists here. A tabbed line under
            // another kind of message is not joined to the statement before it.
            out.back().text += "\n" + line.substr(1);
            continue;
        }
        inStatement = false;
        if (const std::size_t at = line.find(kStatement); at != std::string::npos) {
            // A plain statement line carries no time, so ms is 0.
            out.push_back({0, line.substr(at + kStatement.size())});
            inStatement = true;
        } else if (const std::size_t d = line.find(kDuration); d != std::string::npos) {
            const std::size_t text = line.find(kTimedStatement, d);
            // A duration logged without a simple statement's text, such as that of a parse or bind
            // step, is passed over.
            if (text == std::string::npos) continue;
            // std::stod stops at the blank after the number: "duration: 0.412 ms  statement:
            // COMMIT" gives 0.412 and COMMIT.
            out.push_back({std::stod(line.substr(d + kDuration.size())), line.substr(text + kTimedStatement.size())});
            inStatement = true;
        }
    }
    // Stripping waits until each text is whole, because a savepoint and the caller's SQL stand on
    // different lines of one message.
    for (TimedStatement& statement : out) statement.text = CallersText(statement.text);
    std::erase_if(out, [](const TimedStatement& statement) { return statement.text.empty(); });
    return out;
}

Statements StatementLog::Since() const {
    Statements out;
    for (TimedStatement& statement : TimedSince()) out.push_back(std::move(statement.text));
    return out;
}

namespace {

// How many statements the two runs share at the head and at the tail.
std::pair<std::size_t, std::size_t> CommonEnds(const Statements& with, const Statements& without) {
    std::size_t head = 0;
    while (head < with.size() && head < without.size() && Shape(with[head]) == Shape(without[head])) ++head;
    std::size_t tail = 0;
    // The tail may use only what the head left, or a repeated statement would count twice. With A
    // B B C against A B C the head is 2 and the tail stops at 1, which leaves one B as the
    // measured part.
    while (tail < with.size() - head && tail < without.size() - head &&
           Shape(with[with.size() - 1 - tail]) == Shape(without[without.size() - 1 - tail]))
        ++tail;
    return {head, tail};
}

Statements Texts(const TimedStatements& timed) {
    Statements texts;
    for (const TimedStatement& s : timed) texts.push_back(s.text);
    return texts;
}

}  // namespace

Measured MeasuredPart(const Statements& with, const Statements& without) {
    const auto [head, tail] = CommonEnds(with, without);
    Measured m;
    m.head.assign(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(head));
    m.part.assign(with.begin() + static_cast<std::ptrdiff_t>(head), with.end() - static_cast<std::ptrdiff_t>(tail));
    return m;
}

TimedStatements MeasuredTimes(const TimedStatements& with, const TimedStatements& without) {
    const auto [head, tail] = CommonEnds(Texts(with), Texts(without));
    return TimedStatements(with.begin() + static_cast<std::ptrdiff_t>(head),
                           with.end() - static_cast<std::ptrdiff_t>(tail));
}

}  // namespace ostrel::bench
