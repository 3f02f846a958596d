// The packer generation: start-up with its trace log, the connection failure, and the small
// value routines.

#include <fstream>
#include <numeric>
#include <regex>

#include "domain/tests/domain_fixture.h"
#include "stations/packer/tests/packer_fixture.h"

namespace ostrel::testing {
namespace {

using domaintest::ProgramFolder;

// Runs the packer's start-up against the demo database and judges it by the trace in applog.txt,
// the error log, the session rows and the caught exit codes and reasons. The fixture leaves the
// program disconnected, with an empty trace file, so that start-up makes the connection itself and
// has somewhere to write. Each failure test spoils one step and expects the trace to stop there.
// The value tests at the end need neither database nor fixture.
class PackerStartup : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows();
        packer::ResetPackerState();
        ODBC_Disconnect();
        // The file has to exist beforehand: tracing does not create it.
        home.Write("applog.txt", "");
    }
    void TearDown() override {
        // Undoes settings that outlive a single test: the failure report, the packer state and the
        // connection variable that the whole-program test sets.
        SetConnectFailureReport(nullptr);
        packer::ResetPackerState();
        ::unsetenv("OSTREL_CONNECTION");
        StationTest::TearDown();
    }

    bool StartUp(const std::string& connection) {
        // Switched on before the call so that the first steps of start-up are traced too.
        packer::AppLogOn = true;
        return packer::App_Startup(connection, "OstrelCarton");
    }

    ProgramFolder home;
};

// Main gets its connection from the environment and is driven from the terminal to its end. The
// tag is optional in the trace pattern because the first line is written before start-up sets one.
TEST_F(PackerStartup, TheWholeProgramTracesItsStartUpInOrder) {
    ::setenv("OSTREL_CONNECTION", db.connection_string().c_str(), 1);
    UseTerminal({Event::Text("pack42"), Event::Key(".")});
    ApplicationTag.clear();  // as in a program that has just started
    packer::Main({"OstrelCarton", {}});

    std::ifstream in(home.path() + "/applog.txt", std::ios::binary);
    std::string first;
    std::getline(in, first);
    // An empty tag leaves two spaces before the dash. The carriage return is still there because
    // the file is read as binary and getline removes the line feed alone.
    EXPECT_TRUE(
        std::regex_match(first, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d  - POST Initialise_Device\r")))
        << "no tag before start-up: " << first;
    EXPECT_EQ(TraceTexts(home.path(), "(?:OstrelCarton)?"),
              (Texts{"POST Initialise_Device", "PRE ODBC_Connection", "POST ODBC_Connection", "POST Sync_Recs",
                     "POST BackEnd_JAZ_Version, val=1", "POST Ver Test", "POST CreateSession",
                     "POST CreateSessionObjects", "POST App_Startup"}));
    EXPECT_TRUE(Printed("Pallet Packing"));
    EXPECT_TRUE(Printed("(Ext label multi batch)"));
    // A single row with 1 shows that the run made one session and closed it on leaving.
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

// A missing trace file is no failure: start-up still succeeds, and a direct LogToFile call does
// not create the file either.
TEST_F(PackerStartup, WithoutTheFileNothingIsTracedOrCreated) {
    home.Remove("applog.txt");
    ASSERT_TRUE(StartUp(db.connection_string()));
    packer::LogToFile("written only when the file is there");
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/applog.txt"));
}

TEST_F(PackerStartup, AConnectionThatFailsIsShownAndTracedAndEndsTheStartUpWithItsReason) {
    const std::string secret = std::string("s3") + "cret";
    // Collects the exit code and reason, so that the test can go on after start-up has asked for
    // the process to end.
    ProcessEndCatcher end;
    EXPECT_FALSE(StartUp("DSN=no_such_service;uid=nobody;pwd=" + secret));
    // A start-up that failed, with the connect's reason for whoever started the program.
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_EQ(end.reasons,
              (Texts{ConnectionFailedText("definition of service \"no_such_service\" not found (tried service "
                                          "no_such_service, user nobody)")}));

    const Texts traced = TraceTexts(home.path(), "OstrelCarton");
    // The error takes the place of the POST line, and no later step is traced.
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0], "PRE ODBC_Connection");
    EXPECT_EQ(traced[1].rfind("ODBC_Connection: ERROR - ", 0), 0u) << traced[1];
    std::ifstream in(home.path() + "/applog.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).find(secret), std::string::npos);

    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 2000);
    // The screen rows are joined into one text, so the check does not depend on which row a line
    // stands in.
    const std::string box = std::accumulate(sleeps[0].screen.begin(), sleeps[0].screen.end(), std::string());
    for (const char* line : {"Error connecting to", "SQL Server", "Check ODBC config", "& in SQL Auth mode"})
        EXPECT_NE(box.find(line), std::string::npos) << line;
    EXPECT_EQ(Column("SELECT count(*) FROM tblCodeErrorLog"), (Texts{"0"}));
    EXPECT_EQ(Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"}));
}

// The database is set to version 2 while the client is 1. The trace ends with the version that was
// read; POST Ver Test is missing because the comparison refused it, before a session could be
// made.
TEST_F(PackerStartup, AnotherVersionIsReportedWithItsNumbersAndNoSessionIsMade) {
    Exec("UPDATE tblThisDatabase SET ThisDbJazMatchVer=2");
    ProcessEndCatcher end;
    EXPECT_FALSE(StartUp(db.connection_string()));
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    const Texts logged = LoggedTexts();
    EXPECT_EQ(end.reasons, (Texts{VersionMismatchText(" 2", " ")}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("JAZ client version is:  1\r"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("QOR SQL Server database version is:  2\r"), std::string::npos) << logged[0];
    EXPECT_EQ(TraceTexts(home.path(), "OstrelCarton").back(), "POST BackEnd_JAZ_Version, val=2");
    EXPECT_EQ(Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"}));
}

TEST_F(PackerStartup, ASessionThatCannotBeCreatedIsReportedAndEndsTheStartUp) {
    // Without its row here no number can be drawn for the session, so start-up gets past the
    // version test and fails at the next step.
    Exec("DELETE FROM tblAutoIDMeta WHERE TableName='Session'");
    ProcessEndCatcher end;
    EXPECT_FALSE(StartUp(db.connection_string()));
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_EQ(TraceTexts(home.path(), "OstrelCarton").back(), "POST Ver Test");
    EXPECT_EQ(LoggedTexts().size(), 1u) << "the failed draw is reported";
    EXPECT_EQ(Column("SELECT count(*) FROM tblDBSessions"), (Texts{"0"}));
}

TEST_F(PackerStartup, SessionObjectsThatCannotBeMadeEndTheSessionAgain) {
    // Adds a further chunk after a //go line to the stored script. The session exists by the time
    // this chunk fails, so the row has to remain, marked as terminated, rather than be missing.
    Exec("UPDATE tblTextContainer SET text = text || E'\\n//go\\nTHIS IS NOT SQL' WHERE Label='SPSess_Summ'");
    ProcessEndCatcher end;
    EXPECT_FALSE(StartUp(db.connection_string()));
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_EQ(end.reasons, (Texts{ObjectsNotMadeText()}));
    EXPECT_EQ(TraceTexts(home.path(), "OstrelCarton").back(), "POST CreateSession");
    EXPECT_EQ(LoggedTexts().size(), 2u) << "the failed chunk, then the refusal";
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
    EXPECT_EQ(Column("SELECT count(*) FROM tblDBTempObjects"), (Texts{"0"}));
}

TEST_F(PackerStartup, TheTraceLogNeverHoldsAPassword) {
    const std::string secret = std::string("s3") + "cret";
    // Set by hand because no start-up runs here, and TraceTexts checks each line for the tag.
    ApplicationTag = "OstrelCarton";
    packer::LogToFile("connecting with DSN=x;uid=u;pwd=" + secret);
    const Texts traced = TraceTexts(home.path(), "OstrelCarton");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].find(secret), std::string::npos) << traced[0];
}

TEST(PackerValues, NullOrEmptyDefault) {
    struct Case {
        Variant value, fallback, expected;
    };
    // Null, Empty and empty text give way to a fallback, but 0 and false are values and stay. With
    // a Null fallback, Null becomes Empty while empty text remains text.
    const std::vector<Case> cases{
        {Variant::Null(), Variant::Null(), Variant()},  {Variant::Null(), Variant("d"), Variant("d")},
        {Variant(""), Variant::Null(), Variant("")},    {Variant(), Variant::Null(), Variant()},
        {Variant(""), Variant("d"), Variant("d")},      {Variant(0), Variant("d"), Variant(0)},
        {Variant(false), Variant("d"), Variant(false)}, {Variant("x"), Variant("d"), Variant("x")},
    };
    for (const Case& c : cases) {
        const Variant got = packer::nze(c.value, c.fallback);
        EXPECT_EQ(got.IsNull(), c.expected.IsNull());
        EXPECT_EQ(got.IsEmpty(), c.expected.IsEmpty());
        if (!c.expected.IsNull() && !c.expected.IsEmpty()) {
            EXPECT_EQ(got.ToText(), c.expected.ToText());
        }
    }
    EXPECT_TRUE(packer::nze(Variant("")).IsText()) << "empty text stays text without a default";
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 40000 does not fit 16 bits
// and gives -1, as does the valid text "-1": a caller cannot tell the two apart by the result.
TEST(PackerValues, WholeNumberFromTextIsMinusOneWhenThereIsNone) {
    const std::vector<std::pair<const char*, int16_t>> cases{
        {"abc", -1}, {"40000", -1}, {"", -1}, {"2.5", 2}, {"3.5", 4}, {"-1", -1}, {"12", 12}, {"-32768", -32768}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(packer::SafeCInt(text), expected) << text;
}

}  // namespace
}  // namespace ostrel::testing
