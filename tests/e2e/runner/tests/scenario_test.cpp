/*
 * Fixes the scenario format and the reading of transcripts by example. The format tests hand short
 * texts to ParseScenario and look at the Scenario, or at the message of the ScenarioError, that
 * comes out. The transcript tests ask ScreenAfter about one shared probe session and check which
 * drawings lose their widget numbers. None of them starts a program or needs a database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/runner/scenario.h"
#include "tests/e2e/runner/transcript_view.h"

namespace ostrel::e2e {
namespace {

// The first checkpoint stands below a sound line and a comment and still counts no events. Of the
// key, nobarcodes and text lines between the two checkpoints, two count. These counts are what
// ScreenAfter later uses to find the screen in the transcript.
TEST(ScenarioFormat, CheckpointsCountOnlyTheEventsAboveThem) {
    const Scenario s = ParseScenario(
        "env RFTERM_COLS 24\n"
        "events\n"
        "sound Chord.wav\n"
        "# a comment is no event\n"
        "screen\n"
        "|a   |\n"
        "key 1\n"
        "\n"
        "nobarcodes\n"
        "text \"12 \"\n"
        "  screen\n"
        "  |b   |\n"
        "  |c   |\n"
        "end\n"
        "exit 3\n");
    // Stops the test here if the count is wrong, since the lines below index into the vector.
    ASSERT_EQ(s.screens.size(), 2u);
    EXPECT_EQ(s.screens[0].events_before, 0);
    EXPECT_EQ(s.screens[0].rows, std::vector<std::string>{"|a   |"});
    EXPECT_EQ(s.screens[1].events_before, 2);
    EXPECT_EQ(s.screens[1].rows, (std::vector<std::string>{"|b   |", "|c   |"}));
    // Comments and blank lines count towards line numbers, so that a report points at the right
    // place in the file. The second checkpoint's keyword is also indented, which the parser
    // accepts.
    EXPECT_EQ(s.screens[1].line, 11);
    // The checkpoints are not events for the program.
    EXPECT_EQ(s.script.find("screen"), std::string::npos);
    // The blank before the closing quote is part of the text the program receives and must survive
    // parsing.
    EXPECT_NE(s.script.find("text \"12 \""), std::string::npos);
    EXPECT_EQ(s.env, (std::vector<std::pair<std::string, std::string>>{{"RFTERM_COLS", "24"}}));
    EXPECT_EQ(s.exit_status, 3);
}

TEST(ScenarioFormat, BlocksKeepTheirLines) {
    const Scenario s = ParseScenario(
        "sql\nINSERT INTO t VALUES (1);\n# not a comment in SQL\nend\n"
        "file Ostrel.ini\n[Site]\nName=Depot\nend\n"
        "events\nkey .\nend\n"
        "transcript\nsleep 2000\n-> key \".\"\nend\n"
        "absent upload \"\n"
        "query SELECT a, b FROM t\n1|<null>\nend\n"
        "query SELECT 1 WHERE false\nend\n"
        "allow produce_named_by_summary\n"
        "drop 2 FROM tblItems WHERE\n"
        "lost-answer 1 sp_lib_Reserve\n"
        "live session 115991\n"
        "stderr\nThe reason:\n  its second line\nend\n");
    // Inside a block, "#" starts no comment: the line belongs to the SQL and is passed on with it.
    EXPECT_EQ(s.sql, std::vector<std::string>{"INSERT INTO t VALUES (1);\n# not a comment in SQL\n"});
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].second, "[Site]\nName=Depot\n");
    ASSERT_EQ(s.transcript.size(), 2u);
    EXPECT_EQ(s.transcript[1].text, "-> key \".\"");
    // Each wanted line carries its own line number, not that of the "transcript" line that opens
    // the block (12).
    EXPECT_EQ(s.transcript[1].line, 14);
    // The rest of the line is taken as it stands, even with an unmatched quote, because it is
    // compared as the start of a transcript line.
    EXPECT_EQ(s.absent.at(0).text, "upload \"");
    ASSERT_EQ(s.queries.size(), 2u);
    EXPECT_EQ(s.queries[0].rows, std::vector<std::string>{"1|<null>"});
    // A query block without rows is no fault: it says that the query must return nothing.
    EXPECT_TRUE(s.queries[1].rows.empty());
    // Without an "exit" line the status stays unset, which the runner takes as not to be checked;
    // 0 would demand success.
    EXPECT_FALSE(s.exit_status.has_value());
    EXPECT_EQ(s.allowed_rules, std::set<std::string>{"produce_named_by_summary"});
    // "drop" and "lost-answer" fill the same list in file order. Only runs tells them apart: false
    // ends the connection before the statement, true after the server ran it.
    ASSERT_EQ(s.drops.size(), 2u);
    EXPECT_EQ(s.drops[0].nth, 2);
    EXPECT_EQ(s.drops[0].text, "FROM tblItems WHERE");
    EXPECT_FALSE(s.drops[0].runs);
    EXPECT_EQ(s.drops[1].nth, 1);
    EXPECT_EQ(s.drops[1].text, "sp_lib_Reserve");
    EXPECT_TRUE(s.drops[1].runs);
    EXPECT_EQ(s.live_sessions, std::vector<long long>{115991});
    // 0 means that no COMMIT is lost; the "lost-answer" line above concerns a statement and leaves
    // this alone.
    EXPECT_EQ(s.lost_commit, 0);
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[1].text, "  its second line") << "standard error's lines as written";
    EXPECT_EQ(s.errors[1].line, 28);
}

TEST(ScenarioFormat, ALostCommitAnswerNamesItsCommit) {
    // The empty events block is needed in these short texts, as a scenario without one is refused.
    const Scenario lost = ParseScenario("lost-commit-answer 2\nevents\nend\n");
    EXPECT_EQ(lost.lost_commit, 2);
    EXPECT_FALSE(lost.commit_unreachable);
    const Scenario unreachable = ParseScenario("lost-commit-answer 1 unreachable\nevents\nend\n");
    EXPECT_EQ(unreachable.lost_commit, 1);
    EXPECT_TRUE(unreachable.commit_unreachable);
}

TEST(ScenarioFormat, TheProgramSignsInAsTheTerminalsRoleUnlessTold) {
    EXPECT_FALSE(ParseScenario("events\nend\n").superuser_sign_in);
    EXPECT_TRUE(ParseScenario("sign-in-as superuser\nevents\nend\n").superuser_sign_in);
}

// Inline SQL and SQL files share one list, so their order in the scenario is the order in which
// the runner runs them.
TEST(ScenarioFormat, SharedRowsComeFromFilesBesideTheScenarioInTheirPlace) {
    const std::string folder = ::testing::TempDir() + "scenario_rows";
    std::filesystem::create_directories(folder + "/rows");
    // psql's own commands (the administrator's files run db/lock_wait.sql so) are no SQL.
    std::ofstream(folder + "/rows/owner.sql") << "\\ir lock_wait.sql\nINSERT INTO t VALUES (1);\n";
    // The stream that wrote owner.sql was a temporary and closed the file at the end of its
    // statement, so the text is on disk when it is read here. The "\ir" line is dropped from the
    // result.
    const Scenario s = ParseScenario("sql\nSELECT 0;\nend\nsql rows/owner.sql\nevents\nend\n", folder);
    EXPECT_EQ(s.sql, (std::vector<std::string>{"SELECT 0;\n", "INSERT INTO t VALUES (1);\n"}));
    try {
        // The faulty line comes third, so the message must give that line and the path joined with
        // the folder.
        ParseScenario("events\nend\nsql rows/missing.sql\n", folder);
        ADD_FAILURE() << "a missing rows file was accepted";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3: cannot read " + folder + "/rows/missing.sql"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(ScenarioFormat, FaultsNameTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"events\nkey 1\n", "'events' has no 'end'"},
        {"sql\nSELECT 1;\n", "line 1: 'sql' has no 'end'"},
        {"events\nend\nscreens\n", "line 3: unknown line: screens"},
        {"events\nscreen\nkey 1\nend\n", "line 2: 'screen' without rows"},
        {"events\nscreen\n|abc\nend\n", "line 3: a screen row ends with '|'"},
        {"events\nend\nexit zero\n", "line 3: 'exit' needs a number"},
        {"events\nend\nexit 1x\n", "line 3: 'exit' needs a number"},
        {"file ../x\nend\nevents\nend\n", "line 1: 'file' needs a plain file name"},
        {"exit 0\n", "no 'events' block"},
        {"events\nend\nevents\nend\n", "line 3: a second 'events' block"},
        {"events\nend\nallow\n", "line 3: 'allow' needs one rule name"},
        {"events\nend\nallow a b\n", "line 3: 'allow' needs one rule name"},
        {"events\nend\ndrop FROM tblItems\n", "line 3: 'drop' needs a count from 1"},
        {"events\nend\ndrop 0 FROM tblItems\n", "line 3: 'drop' needs a count from 1"},
        {"events\nend\ndrop 1\n", "line 3: 'drop' needs a count from 1"},
        {"events\nend\nlost-answer x sp_lib\n", "line 3: 'lost-answer' needs a count from 1"},
        {"events\nend\nlive session\n", "line 3: 'live' needs 'session' and a session number"},
        {"events\nend\nlive 12\n", "line 3: 'live' needs 'session' and a session number"},
        // Widgets are named: a number counted from the login moves with every new widget.
        {"events\nkey 1\nwidget 31 2\nend\n", "line 3: name the widget in quotes"},
        {"events\nend\ntranscript\nprint 0 0 1 \"x\"\n-> widget 35 \"2\"\nend\n", "line 5: a transcript line names"},
        {"events\nend\ntranscript\ndraw 96 label 0 3 30 0 \"x\"\nend\n", "line 4: a transcript line names"},
        {"events\nend\nabsent focus 3\n", "line 3: 'absent' names a widget by its number"},
        {"events\nend\nlost-commit-answer\n", "line 3: 'lost-commit-answer' needs the number of a COMMIT"},
        {"events\nend\nlost-commit-answer 0\n", "line 3: 'lost-commit-answer' needs the number of a COMMIT"},
        {"events\nend\nlost-commit-answer 2 later\n", "line 3: 'lost-commit-answer N' takes only"},
        {"events\nend\nsign-in-as\n", "line 3: 'sign-in-as' takes only 'superuser'"},
        {"events\nend\nsign-in-as ostrel\n", "line 3: 'sign-in-as' takes only 'superuser'"},
    };
    for (const auto& c : cases) {
        // ADD_FAILURE neither throws nor returns, so a text wrongly accepted is reported and the
        // remaining cases still run.
        try {
            ParseScenario(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScenarioError& e) {
            // A part of the message is enough, so a case may give just its beginning, as those for
            // transcript lines do.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A probe session: a read answered by "p", a prompt that took a key and refused a scan
// before "42" answered it, then a read answered by "." after which the program printed and
// ended.
const std::vector<std::string> kTranscript = {
    "print 0 0 5 \"[probe]\"",
    "screen",
    "|start|",
    "read",
    "-> key \"p\"",
    "print 0 5 9 \"IN  : p\"",
    "screen",
    "|prompt|",
    "prompt 6 5 10 288 \"\"",
    "typed key \"4\"",
    "refused scan CODE_128 \"X\"",
    "-> text \"42\"",
    "screen",
    "|answered|",
    "read",
    "-> key \".\"",
    "print 0 2 17 \"Code 0\"",
};

// The accepted counterpart of the widget faults above: a widget is given by its label, and a
// drawing is written without a number, the form WithoutWidgetNumbers produces.
TEST(ScenarioFormat, NamedWidgetsAndUnnumberedDrawingsAreTaken) {
    const Scenario scenario = ParseScenario(
        "events\nwidget \"Copies:\" 2\nend\ntranscript\ndraw label 0 3 30 0 \"x\"\n-> widget \"Copies:\" \"2\"\nend\n");
    EXPECT_EQ(scenario.script, "widget \"Copies:\" 2\n");
    ASSERT_EQ(scenario.transcript.size(), 2u);
    EXPECT_EQ(scenario.transcript[0].text, "draw label 0 3 30 0 \"x\"");
}

// A number goes only where it directly follows the word at the line's start and a blank comes
// after it. "draw x" has no number, the print line merely quotes a drawing, and "focus 3" is not
// among the words handled.
TEST(TranscriptView, DrawingsAreComparedWithoutTheirWidgetNumbers) {
    EXPECT_EQ(
        WithoutWidgetNumbers({"draw 96 label 0 3 30 0 \"Sent 1 !\"", "print 0 3 1 \"draw 9 x\"", "draw x", "focus 3"}),
        (std::vector<std::string>{"draw label 0 3 30 0 \"Sent 1 !\"", "print 0 3 1 \"draw 9 x\"", "draw x",
                                  "focus 3"}));
}

// The event at index events_before decides. For 2 that is the refused scan: the key "p" and the
// typed "4" came before it, and the last screen above it is still the prompt. For 4 it is the key
// ".", which was waited for on the answered screen.
TEST(TranscriptView, TheScreenWaitedOnForTheNextEvent) {
    const struct {
        int events_before;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"|start|"}},  {1, {"|prompt|"}},   {2, {"|prompt|"}},  // keys typed into the prompt show no new screen
        {3, {"|prompt|"}}, {4, {"|answered|"}},
    };
    for (const auto& c : cases) {
        const auto rows = ScreenAfter(kTranscript, c.events_before);
        // Has to stop the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(rows.has_value()) << c.events_before;
        EXPECT_EQ(*rows, c.rows) << c.events_before;
    }
}

TEST(TranscriptView, NoScreenOnceTheProgramStoppedWaiting) {
    // The transcript holds five events: "p", "4", the scan, "42" and ".". After the fifth there is
    // neither a further event nor a new screen, so nothing shows that the program waited again.
    EXPECT_FALSE(ScreenAfter(kTranscript, 5).has_value());  // it ended after "."
    EXPECT_FALSE(ScreenAfter(kTranscript, 9).has_value());  // it never took that many events
    EXPECT_FALSE(ScreenAfter({}, 0).has_value());
    // Output alone is not enough: without a "screen" line there are no rows to return.
    EXPECT_FALSE(ScreenAfter({"print 0 0 5 \"x\""}, 0).has_value());
}

}  // namespace
}  // namespace ostrel::e2e
