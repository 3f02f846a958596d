// fault_runner [--every] PROGRAM SCENARIO SAVED: runs a scenario's writes again and again with
// a fault each time, and checks that no fault leaves a transaction half written.
//
// A clean run first counts the write statements and the COMMITs the scenario makes, and keeps
// what the database held each time the program was outside a transaction after a write: the
// states a fault may leave. Then each fault runs on a fresh database: a write statement
// refused, the connection ended during it, its transaction refused at COMMIT, and the answer
// to a COMMIT lost after the server committed, alone or with the server out of reach when the
// program asks after it. Without --every the faults hit the first, middle and last statement
// and COMMIT; with it, every one. After each run:
//   - the database holds one of the clean run's states, nothing between;
//   - the screen showed SAVED (a text of the transcript) exactly when the last write was kept
//     (only when kept, where the program could not learn the outcome);
//   - no number is left reserved that the clean run did not leave so;
//   - every data rule holds, and the program did not end inside a transaction.
// Prints a line per fault and ends with 0 when all held, 1 when one did not, 2 when the
// scenario could not be run.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/faults/database_snapshot.h"
#include "tests/e2e/runner/scenario.h"
#include "tests/e2e/runner/scenario_run.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using namespace ostrel::e2e;
using ostrel::testsupport::CommitCutter;
using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

struct Fault {
    // fail, drop, commit (server side); lost (a COMMIT's answer), unknown (that, and the
    // program's question after it refused)
    std::string kind;
    long at = 0;  // the write statement, or the COMMIT, it hits (from 1)
    std::string Name() const { return kind + "@" + std::to_string(at); }
};

struct Outcome {
    DatabaseSnapshot snapshot;
    std::vector<DatabaseSnapshot> committed;  // the states between transactions, in order
    std::set<std::string> reserved;
    bool saidSaved = false;
    std::vector<ostrel::testsupport::BrokenRule> broken;
    long writes = 0;
    int commits = 0;
    int endedInTransaction = 0;
    std::vector<std::string> logged;  // the program's error log, for a failure's report
    std::string work;
};

std::string FaultTriggers() {
    return ostrel::testsupport::ReadFileText(ostrel::testsupport::SourceDir() + "/tests/e2e/faults/fault_triggers.sql");
}

bool Shows(const std::vector<std::string>& transcript, const std::string& text) {
    return std::any_of(transcript.begin(), transcript.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

long WritesSoFar(const PgConnection& db) {
    return std::stol(
        db.Value("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM ostrel_fault_writes").value_or("0"));
}

// Keeps the database's state each time a client is outside a transaction after writes that
// the state before did not hold.
class CommittedStates {
public:
    explicit CommittedStates(const TestDatabase& database) : db_(database) { Take(); }
    void Take() {
        const long writes = WritesSoFar(db_);
        if (!states_.empty() && writes == writes_) return;
        writes_ = writes;
        DatabaseSnapshot state = TakeSnapshot(db_);
        if (states_.empty() || states_.back() != state) states_.push_back(std::move(state));
    }
    const std::vector<DatabaseSnapshot>& States() const { return states_; }

private:
    PgConnection db_;
    long writes_ = 0;
    std::vector<DatabaseSnapshot> states_;
};

Outcome RunWith(const std::string& program, const Scenario& scenario, const std::string& saved, const Fault& fault) {
    const TestDatabase database;
    for (const std::string& sql : scenario.sql) ostrel::testsupport::RunSuperuserSql(database.name(), sql);
    ostrel::testsupport::RunSuperuserSql(database.name(), FaultTriggers());
    const bool answerLost = fault.kind == "lost" || fault.kind == "unknown";
    if (!answerLost && fault.at > 0)
        ostrel::testsupport::RunSuperuserSql(database.name(), "INSERT INTO ostrel_fault VALUES ('" + fault.kind +
                                                                  "', " + std::to_string(fault.at) + ")");
    // Only the clean run's states are compared with; a fault's run needs none of its own.
    std::optional<CommittedStates> states;
    CommitCutter cutter;
    if (answerLost) cutter.LoseAnswerOfCommit(static_cast<int>(fault.at), fault.kind == "unknown" ? 1 : 0);
    if (fault.at == 0) {
        states.emplace(database);
        cutter.OnIdle([&states] { states->Take(); });
    }
    const ScenarioRun run =
        RunScenarioProgram(program, scenario, ScenarioConnection(database, scenario, cutter.host()), false);

    const PgConnection db(database);
    Outcome outcome;
    if (states) {
        states->Take();
        outcome.committed = states->States();
    }
    outcome.snapshot = TakeSnapshot(db);
    outcome.reserved = ReservedCodes(db);
    outcome.saidSaved = Shows(run.transcript, saved);
    outcome.broken = ostrel::testsupport::BrokenDataRules(db, scenario.allowed_rules);
    outcome.writes = WritesSoFar(db);
    outcome.logged = db.LoggedTexts();
    outcome.commits = cutter.Commits();
    outcome.endedInTransaction = cutter.EndedInTransaction();
    return outcome;
}

// First, middle and last of 1..count, or every one.
std::vector<long> Positions(long count, bool every) {
    std::vector<long> at;
    if (count <= 0) return at;
    if (every) {
        for (long i = 1; i <= count; ++i) at.push_back(i);
        return at;
    }
    for (long i : {1L, (count + 1) / 2, count})
        if (std::find(at.begin(), at.end(), i) == at.end()) at.push_back(i);
    return at;
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// What is wrong with one fault's outcome; empty when all held.
std::vector<std::string> Check(const Fault& fault, const Outcome& o, const Outcome& clean) {
    std::vector<std::string> wrong;
    const bool kept = o.snapshot == clean.snapshot;
    const auto state = std::find(clean.committed.begin(), clean.committed.end(), o.snapshot);
    if (state == clean.committed.end()) {
        wrong.push_back("half written: differs from the clean run's end in " +
                        Join(DifferingTables(o.snapshot, clean.snapshot)) + "; from the state before in " +
                        Join(DifferingTables(o.snapshot, clean.committed.front())));
    }
    if (!kept && o.saidSaved) wrong.push_back("the screen said saved, and the last write was not kept");
    if (kept && !o.saidSaved && fault.kind != "unknown")
        wrong.push_back("everything was kept, and the screen did not say saved");
    for (const std::string& code : o.reserved)
        if (clean.reserved.count(code) == 0) wrong.push_back("number " + code + " left reserved");
    for (const auto& rule : o.broken) wrong.push_back("data rule " + rule.name + " broken");
    if (o.endedInTransaction > 0) wrong.push_back("the program ended with a transaction open");
    return wrong;
}

int Run(const std::string& program, const std::string& path, const std::string& saved, bool every) {
    const Scenario scenario = ReadScenario(path);
    const std::string name = std::filesystem::path(path).filename().string();
    const Outcome clean = RunWith(program, scenario, saved, Fault{});
    if (!clean.saidSaved || !clean.broken.empty() || clean.committed.size() < 2) {
        std::cout << "ERROR " << name << ": the clean run did not save (\"" << saved << "\" shown: " << clean.saidSaved
                  << ", rules broken: " << clean.broken.size() << ")\n";
        return 2;
    }
    std::cout << name << ": " << clean.writes << " write statements, " << clean.commits << " COMMITs, "
              << clean.committed.size() << " states\n";
    std::vector<Fault> faults;
    for (const char* kind : {"fail", "drop", "commit"})
        for (long at : Positions(clean.writes, every)) faults.push_back({kind, at});
    for (const char* kind : {"lost", "unknown"})
        for (long at : Positions(clean.commits, every)) faults.push_back({kind, at});

    int failed = 0;
    for (const Fault& fault : faults) {
        const Outcome o = RunWith(program, scenario, saved, fault);
        const std::vector<std::string> wrong = Check(fault, o, clean);
        const bool kept = o.snapshot == clean.snapshot;
        if (wrong.empty()) {
            std::cout << "  ok   " << fault.Name() << (kept ? " (all kept)" : " (last write not kept)") << "\n";
            continue;
        }
        ++failed;
        for (const std::string& what : wrong) std::cout << "  FAIL " << fault.Name() << ": " << what << "\n";
        for (const std::string& text : o.logged) std::cout << "         logged: " << text.substr(0, 300) << "\n";
    }
    std::cout << (failed == 0 ? "PASS " : "FAIL ") << name << " (" << faults.size() << " faults, " << failed
              << " failed)\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool every = !args.empty() && args.front() == "--every";
    if (every) args.erase(args.begin());
    if (args.size() != 3) {
        std::cerr << "usage: fault_runner [--every] PROGRAM SCENARIO SAVED\n";
        return 2;
    }
    try {
        return Run(args[0], args[1], args[2], every);
    } catch (const std::exception& e) {
        std::cout << "ERROR " << args[1] << ": " << e.what() << "\n";
        return 2;
    }
}
