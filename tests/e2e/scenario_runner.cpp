// scenario_runner PROGRAM SCENARIO: runs one whole-program scenario (tests/e2e/README.md).
// The program runs on the script backend against a fresh database cloned from the test
// cluster's template; every check is reported, and the status is 0 when all passed, 1 when
// one failed, 2 when the scenario itself could not be read or set up.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/runner/demo_dates.h"
#include "tests/e2e/runner/scenario.h"
#include "tests/e2e/runner/scenario_run.h"
#include "tests/e2e/runner/side_by_side.h"
#include "tests/e2e/runner/transcript_view.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/data_rules.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrel::e2e;
using ostrel::testsupport::CommitCutter;
using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

// Collects the outcome of one scenario. The checks add to it and carry on, so one run shows as
// many faults as it can, and Run turns the count into the exit status.
struct Report {
    std::string scenario;
    int failures = 0;
    void Fail(int line, const std::string& what) {
        ++failures;
        std::cout << "FAIL " << scenario << ":" << line << ": " << what << "\n";
    }
};

// Rows shown beyond those the scenario lists must be blank.
std::vector<std::string> Expected(const ScreenCheck& check, const std::vector<std::string>& actual,
                                  const std::vector<std::string>& days) {
    // The width between the two bars: a first row "|abcd|" has size 6 and gives 4. An empty screen
    // or a row too short for both bars gives 0, which keeps the unsigned subtraction from
    // wrapping.
    const std::size_t width = actual.empty() || actual[0].size() < 2 ? 0 : actual[0].size() - 2;
    std::vector<std::string> rows = ScreenRowsWithDemoDates(check.rows, days, width);
    // Only missing rows are filled in. If the scenario lists more rows than the screen has, they
    // stay, and the comparison in CheckScreens fails.
    for (std::size_t r = rows.size(); r < actual.size(); ++r) {
        const std::size_t inner = actual[r].size() >= 2 ? actual[r].size() - 2 : 0;
        rows.push_back("|" + std::string(inner, ' ') + "|");
    }
    return rows;
}

void CheckScreens(const Scenario& scenario, const std::vector<std::string>& transcript,
                  const std::vector<std::string>& days, Report& report) {
    for (const ScreenCheck& check : scenario.screens) {
        const auto actual = ScreenAfter(transcript, check.events_before);
        // No value means that the program ended or stopped before this checkpoint. That is a
        // failure of this checkpoint alone; the others are still looked at.
        if (!actual) {
            report.Fail(check.line, "the program never waited for input after event " +
                                        std::to_string(check.events_before) + ", so there is no screen to check");
            continue;
        }
        const std::vector<std::string> expected = Expected(check, *actual, days);
        if (expected != *actual)
            report.Fail(check.line, "screen after event " + std::to_string(check.events_before) + " differs:\n" +
                                        SideBySide(expected, *actual));
    }
}

// Each wanted line appears in the lines (named `where` in the report), in the order wanted.
void CheckInOrder(const std::vector<TranscriptCheck>& wanted, const std::vector<std::string>& lines,
                  const std::string& where, Report& report) {
    // The index of the first line not yet used up, which is also the number, counted from 1, of
    // the last line matched.
    std::size_t from = 0;
    for (const TranscriptCheck& want : wanted) {
        std::size_t i = from;
        while (i < lines.size() && lines[i] != want.text) ++i;
        if (i == lines.size()) {
            report.Fail(want.line, where + " has no line '" + want.text + "'" +
                                       (from > 0 ? " after line " + std::to_string(from) : std::string()));
            continue;
        }
        // Moving past the match means that a line wanted twice must appear twice.
        from = i + 1;
    }
}

void CheckTranscript(const Scenario& scenario, const std::vector<std::string>& transcript,
                     const std::vector<std::string>& days, Report& report) {
    // A copy, because the day tokens are replaced in it and the scenario itself is const.
    std::vector<TranscriptCheck> wanted = scenario.transcript;
    for (TranscriptCheck& want : wanted) want.text = WithDemoDates(want.text, days);
    CheckInOrder(wanted, transcript, "the transcript", report);
    for (const TranscriptCheck& unwanted : scenario.absent)
        for (std::size_t i = 0; i < transcript.size(); ++i)
            if (transcript[i].starts_with(unwanted.text)) {
                report.Fail(unwanted.line,
                            "transcript line " + std::to_string(i + 1) + " should not be there: " + transcript[i]);
                // One report for each unwanted text is enough, even if more lines start with it.
                break;
            }
}

std::vector<std::string> QueryRows(const PgConnection& db, const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : db.Rows(sql)) {
        std::string line;
        // A row of 1 and NULL becomes "1|<null>", the form in which the scenario writes its rows.
        // Blanks at the end are then dropped, so a last column padded with blanks compares equal
        // to its bare text.
        for (std::size_t c = 0; c < row.size(); ++c) line += (c > 0 ? "|" : "") + row[c].value_or("<null>");
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The connection is opened outside the try block: failing to connect ends the run as an error,
// while a failing query counts against its own line only and the next one is still tried.
void CheckQueries(const Scenario& scenario, const TestDatabase& database, Report& report) {
    const PgConnection db(database);
    for (const QueryCheck& check : scenario.queries) {
        try {
            const std::vector<std::string> actual = QueryRows(db, check.sql);
            if (actual != check.rows) report.Fail(check.line, "rows differ:\n" + SideBySide(check.rows, actual));
        } catch (const std::exception& e) {
            report.Fail(check.line, std::string("query failed: ") + e.what());
        }
    }
}

// The data must obey every rule afterwards, except those the scenario breaks on purpose.
void CheckDataRules(const Scenario& scenario, const TestDatabase& database, Report& report) {
    std::vector<ostrel::testsupport::BrokenRule> broken;
    try {
        broken = ostrel::testsupport::BrokenDataRules(PgConnection(database), scenario.allowed_rules);
    } catch (const std::invalid_argument& e) {
        // Turned into a fault of the scenario, so that it reaches main and ends with status 2
        // instead of counting as a failed check.
        throw ScenarioError(e.what());
    }
    for (const auto& rule : broken) {
        std::string rows;
        for (const std::string& row : rule.rows) rows += "  " + row + "\n";
        report.Fail(0, "data rule " + rule.name + " is broken by:\n" + rows);
    }
}

// Order matters here: the database is filled, the other sessions are connected and the cutter is
// armed before the program starts, and the checks begin only after it has ended.
int Run(const std::string& program, const std::string& scenario_path) {
    // Read before the database is made, so a malformed scenario stops without that work.
    const Scenario scenario = ReadScenario(scenario_path);
    Report report{fs::path(scenario_path).filename().string()};
    const TestDatabase database;
    for (const std::string& sql : scenario.sql) ostrel::testsupport::RunSuperuserSql(database.name(), sql);

    // Other sessions' programs that are running: a connection named as theirs, holding their
    // claim, stays open.
    std::vector<std::unique_ptr<PgConnection>> live;
    // The connections live until Run returns, so the sessions count as connected during the run
    // and the checks. Being declared after the database, they are closed before it is destroyed.
    for (const long long session : scenario.live_sessions) {
        // For session 115991 the connection is named 'ostrel session 115991'.
        live.push_back(std::make_unique<PgConnection>(database.conninfo() + " application_name='ostrel session " +
                                                      std::to_string(session) + "'"));
        live.back()->Run("SELECT sp_lib_ClaimSession(" + std::to_string(session) + ")");
    }
    // A scenario that loses a COMMIT's answer, or ends the connection at a statement, talks to
    // the server through the cutter.
    std::optional<CommitCutter> cutter;
    if (scenario.lost_commit > 0 || !scenario.drops.empty()) cutter.emplace();
    // The last argument is the number of later connection attempts to refuse: 1 when the program
    // must not be able to ask what became of its COMMIT, otherwise 0.
    if (scenario.lost_commit > 0) cutter->LoseAnswerOfCommit(scenario.lost_commit, scenario.commit_unreachable ? 1 : 0);
    for (const StatementDrop& drop : scenario.drops) {
        if (drop.runs)
            cutter->LoseAnswerOfStatement(drop.text, drop.nth);
        else
            cutter->EndConnectionAtStatement(drop.text, drop.nth);
    }
    // Decided before the connection string is built, since the program reaches the cutter only
    // through the host named there.
    const std::string host = cutter ? cutter->host() : ostrel::testsupport::ClusterDir();
    // The folder is kept in any case at first, because whether it is needed is known only after
    // the checks; a passing run removes it below.
    const ScenarioRun run = RunScenarioProgram(program, scenario, ScenarioConnection(database, scenario, host), true);
    // If the program never got as far as that COMMIT, the fault was not put to the test, and the
    // scenario must not pass. lost_commit above 0 implies that the cutter exists.
    if (scenario.lost_commit > 0 && !cutter->Cut())
        report.Fail(0, "the program sent no COMMIT number " + std::to_string(scenario.lost_commit));
    const std::vector<std::string>& transcript = run.transcript;
    const int status = run.status;
    // Asked for once, so that the screens and the transcript are compared with the same days.
    const std::vector<std::string> days = DemoDays(PgConnection(database));
    CheckScreens(scenario, transcript, days, report);
    // Widget numbers are taken out because scenarios may not write them. This keeps the number of
    // lines, so reported line numbers also fit the transcript on disk.
    CheckTranscript(scenario, WithoutWidgetNumbers(transcript), days, report);
    CheckInOrder(scenario.errors, run.errors, "standard error", report);
    // The program has ended by now, so the queries and data rules see the state it left in the
    // database.
    CheckQueries(scenario, database, report);
    CheckDataRules(scenario, database, report);
    // An unset exit status is not checked, so without an "exit" line any status is accepted here.
    if (scenario.exit_status && *scenario.exit_status != status)
        report.Fail(scenario.exit_line,
                    "exit status " + std::to_string(status) + ", expected " + std::to_string(*scenario.exit_status));

    if (report.failures > 0) {
        std::cout << report.failures << " check(s) failed; the transcript and files are kept in " << run.work << "\n";
        return 1;
    }
    // Only reached when no check failed; a failed run returned above and left its folder for
    // inspection.
    fs::remove_all(run.work);
    std::cout << "PASS " << report.scenario << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: scenario_runner PROGRAM SCENARIO\n";
        return 2;
    }
    try {
        // Whatever is thrown while reading, setting up, running or checking ends below with status
        // 2, which keeps it apart from the 1 that Run returns for failed checks.
        return Run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cout << "ERROR " << argv[2] << ": " << e.what() << "\n";
        return 2;
    }
}
