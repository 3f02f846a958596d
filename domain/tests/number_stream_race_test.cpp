// Two terminal processes drawing from one stream at the same moment. Each process has the one
// shared connection of the programs, so the drawers are real processes: this test program
// started again, running only the drawer below.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "domain/number_stream.h"
#include "domain/tests/domain_fixture.h"

extern char** environ;

namespace ostrel {
namespace {

constexpr int kCodesPerDrawer = 500;

// The drawer: runs only when started by the race below (its settings come in the environment).
TEST(NumberStreamRaceDrawer, Draw) {
    const char* connection = std::getenv("OSTREL_RACE_CONNECTION");
    const char* stream = std::getenv("OSTREL_RACE_STREAM");
    const char* output = std::getenv("OSTREL_RACE_OUTPUT");
    if (connection == nullptr || stream == nullptr || output == nullptr)
        GTEST_SKIP() << "started by the race test only";

    testsupport::ResetProcessState();
    ASSERT_NE(ODBC_Connection(connection, true), nullptr);
    Sync_Recs();
    const int32_t streamID = std::atoi(stream);
    std::ofstream out(output);
    int kept = 0;
    for (int i = 0; kept < kCodesPerDrawer; ++i) {
        clNextStreamID ns;
        ns.SetInitialVals(streamID, Variant(""));
        const std::string code = ns.UpdateRefAuto(streamID);
        if (i % 4 == 3) {
            ns.abortNextStreamID();  // abandoned records give codes back for the other drawer to take
            continue;
        }
        ns.commitNextStreamID();
        out << code << "\n";
        ++kept;
    }
}

class NumberStreamRace : public domaintest::DomainDbTest {
protected:
    // Starts one drawer process; returns its process id.
    pid_t StartDrawer(int32_t stream, const std::string& output) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        env.push_back("OSTREL_RACE_CONNECTION=" + db.connection_string());
        env.push_back("OSTREL_RACE_STREAM=" + std::to_string(stream));
        env.push_back("OSTREL_RACE_OUTPUT=" + output);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=NumberStreamRaceDrawer.Draw";
        std::string quiet = "--gtest_brief=1";
        char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), quiet.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        return pid;
    }

    std::vector<std::string> ReadCodes(const std::string& path) {
        std::vector<std::string> codes;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) codes.push_back(line);
        return codes;
    }

    void Race(int32_t stream) {
        const std::string base = home.path() + "/drawer";
        const pid_t a = StartDrawer(stream, base + "-a.txt");
        const pid_t b = StartDrawer(stream, base + "-b.txt");
        for (pid_t pid : {a, b}) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a drawer failed";
        }
        std::map<std::string, int> seen;
        for (const char* who : {"-a.txt", "-b.txt"}) {
            const std::vector<std::string> codes = ReadCodes(base + who);
            EXPECT_EQ(codes.size(), static_cast<size_t>(kCodesPerDrawer));
            for (const std::string& code : codes) {
                EXPECT_FALSE(code.empty());
                ++seen[code];
            }
        }
        for (const auto& [code, count] : seen) EXPECT_EQ(count, 1) << code << " was handed out " << count << " times";
        EXPECT_EQ(seen.size(), static_cast<size_t>(2 * kCodesPerDrawer));
        // A lost race is a retry: no error was reported.
        EXPECT_EQ(LoggedTexts(), domaintest::Texts{});
    }

    domaintest::ProgramFolder home;
};

TEST_F(NumberStreamRace, TwoProcessesNeverGetTheSameCodeOfAStrictStream) {
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, DigitCount, StartNumber, "
        "EndNumber, RangeEnd, StrictIncrease) VALUES (30, 'Pallets', 'P', 6, 1, 999999, 999999, 1)");
    Race(30);
    // Committed codes left the table; only codes given back and not taken again remain, free.
    EXPECT_EQ(Column("SELECT count(*) FROM tblNumberStreamAlloc WHERE AllocDateTime IS NOT NULL"),
              domaintest::Texts{"0"});
}

TEST_F(NumberStreamRace, TwoProcessesNeverGetTheSameCodeOfALooseStream) {
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, DigitCount, StartNumber, "
        "EndNumber, RangeEnd, StrictIncrease) VALUES (31, 'Bins', 'N', 6, 1, 999999, 999999, 0)");
    Race(31);
    EXPECT_EQ(Column("SELECT count(*) FROM tblNumberStreamAlloc WHERE AllocDateTime = '9999-12-31'"),
              domaintest::Texts{std::to_string(2 * kCodesPerDrawer)});
}

}  // namespace
}  // namespace ostrel
