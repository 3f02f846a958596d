// Eight terminal processes drawing from one stream at once while their server backends are
// ended one after another. Each process has the one shared connection of the programs, so the
// drawers are real processes (domain/tools/number_stream_drawer.cpp).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "domain/number_stream.h"
#include "domain/tests/domain_fixture.h"
#include "tests/support/pg_connection.h"

extern char** environ;

namespace ostrel {
namespace {

constexpr int kDrawers = 8;
constexpr int kRecordsPerDrawer = 150;
constexpr const char* kDrawerName = "ostrel_drawer";

struct Draws {
    std::vector<std::string> kept;    // codes that records took
    std::vector<std::string> failed;  // codes whose commit failed: given back, not used
    int empty = 0;                    // draws that gave no code (the connection was lost on every try)
};

Draws ReadDraws(const std::string& path) {
    Draws d;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what, code;
        words >> what >> code;
        if (what == "kept") d.kept.push_back(code);
        if (what == "failed") d.failed.push_back(code);
        if (what == "empty") ++d.empty;
    }
    return d;
}

class NumberStreamRace : public domaintest::DomainDbTest {
protected:
    pid_t StartDrawer(int32_t stream, const std::string& output) {
        std::string program = OSTREL_NUMBER_STREAM_DRAWER;
        // Named, so that only the drawers' backends are ended.
        std::string connection = db.connection_string() + ";application_name=" + kDrawerName;
        std::string streamText = std::to_string(stream);
        std::string records = std::to_string(kRecordsPerDrawer);
        std::string out = output;
        char* argv[] = {program.data(), connection.data(), streamText.data(), records.data(), out.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        return pid;
    }

    // Ends one drawer's backend about every 100 ms, as the superuser, until stop is set.
    int EndBackends(const std::atomic<bool>& stop) const {
        const testsupport::PgConnection conn(db);
        const std::string sql = std::string(
                                    "SELECT count(*) FILTER (WHERE pg_terminate_backend(pid)) FROM ("
                                    "SELECT pid FROM pg_stat_activity WHERE application_name = '") +
                                kDrawerName + "' ORDER BY random() LIMIT 1) one";
        int ended = 0;
        while (!stop) {
            ended += std::stoi(conn.Value(sql).value_or("0"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ended;
    }

    // Runs the drawers on the stream; returns what each drew.
    std::vector<Draws> Race(int32_t stream) {
        std::vector<pid_t> pids;
        for (int i = 0; i < kDrawers; ++i) pids.push_back(StartDrawer(stream, Output(i)));
        std::atomic<bool> stop{false};
        int ended = 0;
        std::thread ender([&] { ended = EndBackends(stop); });
        for (pid_t pid : pids) {
            int status = 0;
            EXPECT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a drawer failed";
        }
        stop = true;
        ender.join();
        EXPECT_GT(ended, 0) << "no backend was ended during the race";
        std::vector<Draws> draws;
        for (int i = 0; i < kDrawers; ++i) draws.push_back(ReadDraws(Output(i)));
        std::cout << "[ race ] stream " << stream << ": " << ended << " backends ended\n";
        return draws;
    }

    std::string Output(int drawer) const { return home.path() + "/drawer-" + std::to_string(drawer) + ".txt"; }

    // Checks the outcome: every record got a code, every code taken by one record only, and
    // every number the stream passed either taken by a record or still to be had (free, or
    // reserved by a take whose answer was lost, which ages out). A draw whose every try lost
    // its connection gives no code and is reported; the drawer then draws again.
    void CheckOutcome(int32_t stream, const std::vector<Draws>& draws) {
        std::map<std::string, int> taken;
        int empty = 0;
        int failed = 0;
        for (const Draws& d : draws) {
            EXPECT_EQ(d.kept.size(), static_cast<size_t>(kRecordsPerDrawer));
            for (const std::string& code : d.kept) {
                EXPECT_FALSE(code.empty());
                ++taken[code];
            }
            empty += d.empty;
            failed += static_cast<int>(d.failed.size());
        }
        for (const auto& [code, count] : taken) EXPECT_EQ(count, 1) << code << " was handed out " << count << " times";

        const std::string s = std::to_string(stream);
        std::map<std::string, std::string> rows;  // code -> free, reserved or committed
        const domaintest::Texts states = Column(
            "SELECT AllocRef || ' ' || CASE WHEN AllocDateTime IS NULL THEN 'free' WHEN AllocDateTime = "
            "'9999-12-31' THEN 'committed' ELSE 'reserved' END FROM tblNumberStreamAlloc WHERE NumberStreamID=" +
            s);
        for (const std::string& line : states) rows[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
        const long next = std::stol(Column("SELECT _NextNum FROM tblNumberStreams WHERE NumberStreamID=" + s)[0]);

        int lost = 0;
        int reserved = 0;
        for (long n = 1; n < next; ++n) {
            const std::string code = "P" + FormatStreamNumber(n, 6);
            const auto row = rows.find(code);
            const std::string state = row == rows.end() ? "" : row->second;
            if (taken.count(code) != 0) {
                EXPECT_TRUE(state == "committed" || (state.empty() && stream == kStrict))
                    << code << " is taken by a record but its row is " << state;
            } else if (state == "reserved") {
                ++reserved;
            } else if (state != "free") {
                ++lost;
                ADD_FAILURE() << code << " is neither taken nor to be had (row: " << state << ")";
            }
        }
        EXPECT_EQ(lost, 0);
        std::cout << "[ race ] stream " << stream << ": " << taken.size() << " codes taken, next number " << next
                  << ", " << reserved << " left reserved by lost answers, " << failed << " commits failed, " << empty
                  << " draws without a code\n";
        // Losing a race is not an error, and a loose stream never gives up under contention.
        for (const std::string& text : LoggedTexts())
            EXPECT_EQ(text.find("aborted after 100"), std::string::npos) << text;
    }

    static constexpr int32_t kStrict = 30;
    static constexpr int32_t kLoose = 31;
    domaintest::ProgramFolder home;
};

TEST_F(NumberStreamRace, EightProcessesDrawFromAStrictStreamWhileBackendsAreEnded) {
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, DigitCount, StartNumber, "
        "EndNumber, RangeEnd, StrictIncrease) VALUES (30, 'Pallets', 'P', 6, 1, 999999, 999999, 1)");
    CheckOutcome(kStrict, Race(kStrict));
}

TEST_F(NumberStreamRace, EightProcessesDrawFromALooseStreamWhileBackendsAreEnded) {
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, DigitCount, StartNumber, "
        "EndNumber, RangeEnd, StrictIncrease) VALUES (31, 'Bins', 'P', 6, 1, 999999, 999999, 0)");
    CheckOutcome(kLoose, Race(kLoose));
}

}  // namespace
}  // namespace ostrel
