// A terminal's connection blinks while it waits at a prompt whose next step rests on the work
// rows it loaded: its server process is ended, and another terminal signs in meanwhile. Within
// the grace period that start leaves the waiting terminal's rows alone, and the step, answered,
// completes as if nothing had happened. Past it (a grace period of 0 here) the start clears
// them: the step stops, writes and deletes nothing, and logs the error once; the operator is
// told so in the box's own words (no "Server Error Occurred": the server was fine), and the
// box waits for a key.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner/race_terminal.h"
#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using e2e::RaceTerminal;
using testsupport::PgConnection;
using testsupport::TestDatabase;
using Texts = std::vector<std::string>;

const std::string kSignIn = "text pack42\n";
// Rescans P000120 (cartons 10001 and 10002 on it) in the active batch BT00120.
const std::string kRescan = kSignIn + "key 1\nfkey 24\nkey ENTER\nkey 4\nscan CODE_128 VP000120\n";
// Out of the rescan screen, and out of the program.
const std::string kLeave = "key .\nkey ENTER\nkey .\n";

// A step of the chosen-batch packer and its prompt.
struct Step {
    const char* name;
    std::string toPrompt;  // the events up to the prompt where the terminal waits
    std::string kept;      // the events after it when the rows were kept
    Texts keptCartons;     // then each demo carton and its pallet ("10002 -": deleted)
    std::string letGo;     // the events after it when the rows were let go
    Texts letGoCartons;
};

void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

const Texts kAsLoaded{"10001 P000120", "10002 P000120", "10011 P000122"};

// The let-go box's lines as the 20-column screen prints them, centred.
const Texts kLetGoBox{"   Cartons let go   ", " while you waited.  ", " This step was not  ", " done: do it again. "};

std::vector<Step> Steps() {
    return {
        // Carton 10011 is rescanned, though it lies on P000122; 10002 is not. The move offer
        // waits for its Enter.
        {"RescanMove", kRescan + "scan CODE_128 C01B100010001\nscan CODE_128 C04B100010011\nkey 1\nkey ENTER\nkey 0\n",
         // moved here; then 10002, not rescanned, is listed and deleted
         "key ENTER\nkey 0\nkey ENTER\n" + kLeave, Texts{"10001 P000120", "10002 -", "10011 P000120"},
         // the move stops, and so does the check: no list of boxes not rescanned
         "key ENTER\nkey 0\n" + kLeave, kAsLoaded},
        // 10002 is not rescanned: listed, and the removal waits for its Enter.
        {"RemoveNotRescanned", kRescan + "scan CODE_128 C01B100010001\nkey 1\nkey ENTER\nkey 0\n",
         "key ENTER\n" + kLeave, Texts{"10001 P000120", "10002 -", "10011 P000122"}, "key ENTER\nkey 0\n" + kLeave,
         kAsLoaded},
        // A box move waits for its confirmation; it loads its rows once confirmed.
        {"BoxMove",
         kSignIn + "key 5\nscan CODE_128 VP000120\nscan CODE_128 VP000121\nscan CODE_128 C01B100010001\nkey 1\n",
         "key ENTER\nkey .\n", Texts{"10001 P000121", "10002 P000120", "10011 P000122"}, "key ENTER\nkey .\n",
         Texts{"10001 P000121", "10002 P000120", "10011 P000122"}},
        // A new pallet's carton 10101, finalised: the commit waits at "Pallet underfull !"
        // "Confirm ?". Kept, the pallet is written with it (no card); let go, nothing is written,
        // and the add screen keeps its list, to be cancelled.
        {"FinaliseUnderfull",
         kSignIn + "key 1\nfkey 24\nkey ENTER\nkey 2\nkey 1\nscan CODE_128 C01B100010101\nkey 1\nkey ENTER\n",
         "key ENTER\nkey 2\nkey .\n", Texts{"10001 P000120", "10002 P000120", "10011 P000122", "10101 P000003"},
         "key ENTER\nkey 0\n" + kLeave, kAsLoaded},
    };
}

class SessionBlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::getenv("OSTREL_CHOSEN_RUN") ? std::getenv("OSTREL_CHOSEN_RUN") : "";
        ASSERT_FALSE(program.empty());
        for (const char* file :
             {"01_demo.sql", "02_containers.sql", "07_packer.sql", "16_chosen_run.sql", "20_users.sql"})
            testsupport::RunSuperuserSql(
                db.name(), testsupport::ReadFileText(fs::path(testsupport::SourceDir()) / "db/demo" / file));
    }

    // The waiting terminal's server process ends (the terminal does not notice until its next
    // statement); another terminal signs in and leaves. The grace period is set first.
    void BlinkWhileAnotherStarts(const std::string& graceSeconds) const {
        watcher.Run("UPDATE tblSharedGlobal SET LostSessionGraceSecs = " + graceSeconds);
        const std::string sessions =
            "FROM pg_stat_activity WHERE datname = current_database() AND application_name LIKE 'ostrel session %'";
        watcher.Run("SELECT pg_terminate_backend(pid, 10000) " + sessions);
        RaceTerminal starting(program, kSignIn + "key .\n");
        starting.Start(db);
        EXPECT_EQ(starting.Finish(), 0) << starting.Tail();
    }
    std::string WorkRows() const { return watcher.Value("SELECT count(*) FROM tblTempJAZPack").value_or(""); }
    // The demo's cartons, and a carton 10101 once written.
    Texts Cartons() const {
        return watcher.Column(
            "SELECT v.serial || ' ' || coalesce(p.OtherCode::text, '-') FROM (VALUES (160611, '10001'), "
            "(160612, '10002'), (160613, '10011')) v (item, serial) LEFT JOIN tblItems c ON c.ItemXID = v.item "
            "LEFT JOIN tblItems p ON p.ItemXID = c.ParentItemXID UNION ALL SELECT d.CartonRef || ' ' || "
            "coalesce(p.OtherCode::text, '-') FROM tblItemAddlPackData d JOIN tblItems c ON c.ItemXID = d.ItemXID "
            "LEFT JOIN tblItems p ON p.ItemXID = c.ParentItemXID WHERE d.CartonRef = 10101 ORDER BY 1");
    }
    int LetGoReports() const {
        int reports = 0;
        for (const std::string& text : watcher.LoggedTexts())
            if (text.find("let go") != std::string::npos) ++reports;
        return reports;
    }
    void ExpectSoundData() const {
        const auto broken = testsupport::BrokenDataRules(watcher);
        EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
    }

    TestDatabase db;
    PgConnection watcher{db};
    std::string program;
};

class SessionBlink : public SessionBlinkTest, public ::testing::WithParamInterface<Step> {};

TEST_P(SessionBlink, WithinTheGracePeriodTheRowsStayAndTheStepCompletes) {
    const Step& step = GetParam();
    RaceTerminal waiting(program, step.toPrompt + "hold\n" + step.kept);
    waiting.Start(db);
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    const std::string loaded = WorkRows();
    BlinkWhileAnotherStarts("NULL");
    EXPECT_EQ(WorkRows(), loaded) << "the blinking terminal's rows stay";
    waiting.Release();
    EXPECT_EQ(waiting.Finish(), 0) << waiting.Tail();

    EXPECT_EQ(Cartons(), step.keptCartons) << waiting.Tail();
    EXPECT_EQ(LetGoReports(), 0);
    EXPECT_EQ(WorkRows(), "0");
    ExpectSoundData();
}

TEST_P(SessionBlink, RowsLetGoStopTheStepWithNothingWrittenOrDeleted) {
    const Step& step = GetParam();
    RaceTerminal waiting(program, step.toPrompt + "hold\n" + step.letGo);
    waiting.Start(db);
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    const bool restsOnRows = WorkRows() != "0";
    BlinkWhileAnotherStarts("0");
    EXPECT_EQ(WorkRows(), "0") << "the start took the terminal for gone";
    waiting.Release();
    EXPECT_EQ(waiting.Finish(), 0) << waiting.Tail();

    EXPECT_EQ(Cartons(), step.letGoCartons) << waiting.Tail();
    EXPECT_EQ(LetGoReports(), restsOnRows ? 1 : 0) << "logged once, where the step met it";
    for (const std::string& line : kLetGoBox)
        EXPECT_EQ(waiting.TimesPrinted(line), restsOnRows ? 1 : 0) << line << "\n" << waiting.Tail();
    for (const std::string& line : waiting.Transcript())
        EXPECT_EQ(line.find("Server Error"), std::string::npos) << line;
    EXPECT_FALSE(waiting.Printed("Pallet Check OK"));
    ExpectSoundData();
}

// The terminal's connection blinks while an earlier one of its program still holds the session's
// claim (its server process lingers): the program goes on over a new connection whose claim is
// refused, and waits at the next prompt. The earlier process ends meanwhile, and another terminal
// starts past the grace period (0 here): the waiting program is there, its rows stay, and the
// step completes.
TEST_F(SessionBlinkTest, AProgramWaitingForItsClaimKeepsItsRows) {
    const Step move = Steps().front();
    // Held at the move offer, and again where the removal of 10002 waits for its Enter.
    RaceTerminal waiting(program, move.toPrompt + "hold\nkey ENTER\nkey 0\nhold\nkey ENTER\n" + kLeave);
    waiting.Start(db);
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    const std::string sessions =
        "FROM pg_stat_activity WHERE datname = current_database() AND application_name LIKE 'ostrel session %'";
    const std::string session = watcher.Value("SELECT substr(application_name, 16) " + sessions).value_or("");
    watcher.Run("SELECT pg_terminate_backend(pid, 10000) " + sessions);
    const PgConnection lingering(db);  // the earlier connection, still holding the claim
    ASSERT_EQ(lingering.Value("SELECT sp_lib_ClaimSession(" + session + ")::text"), "true");
    waiting.Release();
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    const std::string loaded = WorkRows();
    watcher.Run("SELECT pg_terminate_backend(" + lingering.Value("SELECT pg_backend_pid()").value_or("0") + ", 10000)");
    watcher.Run("UPDATE tblSharedGlobal SET LostSessionGraceSecs = 0");
    RaceTerminal starting(program, kSignIn + "key .\n");
    starting.Start(db);
    EXPECT_EQ(starting.Finish(), 0) << starting.Tail();
    EXPECT_EQ(WorkRows(), loaded) << "the waiting program's rows stay";
    waiting.Release();
    EXPECT_EQ(waiting.Finish(), 0) << waiting.Tail();

    EXPECT_EQ(Cartons(), move.keptCartons) << waiting.Tail();
    EXPECT_EQ(LetGoReports(), 0);
    ExpectSoundData();
}

INSTANTIATE_TEST_SUITE_P(ChosenRun, SessionBlink, ::testing::ValuesIn(Steps()),
                         [](const ::testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
