// Start-up: the intake station from exec to its sign-in screen (its first wait), beside a
// bare program that connects and sends the same statements.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench/stations/replay.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"

namespace ostrel::bench {

namespace {

// The statements of a start-up that meets no events (the session is lost at the sign-in).
Statements StartUpStatements(const BenchSettings& settings) {
    const StationDatabase db(true);
    const StatementLog log;
    StationProcess(settings.intake, "", db.connection_string()).Wait();
    return log.Since();
}

double ProgramStartUp(const BenchSettings& settings, const StationDatabase& db) {
    StationProcess run(settings.intake, "", db.connection_string());
    const RunResult result = run.Wait();
    if (result.waits.empty()) throw std::runtime_error("the intake station never waited");
    return result.waits.front().wall - result.started;
}

// Started as the station is (fork and exec, no shell); it prints when it finished.
double BareStartUp(const BenchSettings& settings, const StationDatabase& db, const std::string& file) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("no pipe");
    const std::string conninfo = db.conninfo();
    std::fflush(nullptr);
    const double started = MonotonicSeconds();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::execl(settings.bareClient.c_str(), settings.bareClient.c_str(), "run", conninfo.c_str(), file.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    FILE* out = ::fdopen(pipe[0], "r");
    long long finished = 0;
    const int read = std::fscanf(out, "%lld", &finished);
    std::fclose(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (pid < 0 || read != 1) throw std::runtime_error("the bare client failed");
    return static_cast<double>(finished) * 1e-9 - started;
}

}  // namespace

void StartUp(const BenchSettings& settings, ResultTable& table) {
    const Statements statements = StartUpStatements(settings);
    ShowStatements(settings, "start-up", statements);
    const std::string file = std::filesystem::temp_directory_path() / "ostrel-bench-start-up.sql";
    {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& s : statements) out << s << '\0';
    }
    std::vector<double> program, bare;
    const StationDatabase shared;  // the programs' start-ups; each replay writes the same session rows
    for (int run = 0; run < settings.runs; ++run) {
        program.push_back(ProgramStartUp(settings, shared) * 1e3);
        const StationDatabase fresh;
        bare.push_back(BareStartUp(settings, fresh, file) * 1e3);
    }
    std::filesystem::remove(file);
    table.Add({"start-up, exec to sign-in screen", "ms", SpreadOf(program), SpreadOf(bare), "ratio <= 2.0"});
    table.Note("Start-up sends " + std::to_string(statements.size()) + " statements.");
}

}  // namespace ostrel::bench
