// The whole program on the script terminal: start-up, login, the menu and the way out.

#include "stations/intake/tests/intake_fixture.h"

namespace ostrel::testing {
namespace {

// These tests run the intake program against a scripted list of terminal events and check what it
// left behind. The evidence is the trace of terminal calls, the recorded sleeps and the database
// rows. Each sleep keeps its length and a copy of the screen at that moment, so a message box can
// be checked after later output has replaced it. Events are consumed in order, so a list has to
// match the reads the program makes from login to exit.
bool ScreenHas(const std::vector<std::string>& screen, const std::string& text) {
    return std::any_of(screen.begin(), screen.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

using IntakeRun = IntakeTest;

TEST_F(IntakeRun, SignInOnReadsThePasswordAndDotLeavesWithoutABox) {
    RunStation({Event::Text(kDemoPassword), Event::Key(".")});

    EXPECT_EQ(Traced("prompt 12"), (Texts{"prompt 12 8 13 89 \"\""}));
    EXPECT_EQ(Traced("tone"), (Texts{"tone \"Chord.wav\""}));
    // Both titles go to the same place, so their order in the trace shows that the login screen
    // came before the menu.
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"print 0 0 5 \"Velmora Fieldwarden\"", "print 0 0 5 \"[QOR Ostrel Unit]\""}));
    for (const char* row : {"-------------------", "Packing Management", "(no carton labels)", "Rev 245a",
                            "Screen: ", " 20 Cols", " 16 Rows", "User: ", "Passwd: ", "1 - New Receival",
                            "7 - Pallet/Bin Summary", "9 - Print Pallet Label", ". - Exit"})
        EXPECT_TRUE(Printed(row)) << row;
    EXPECT_TRUE(Traced("print 8 12 1 \"demo\"").size() == 1);
    EXPECT_TRUE(sleeps.empty()) << "no box on the way out";
    // One row holding 1 means that the run opened a single session and closed it on the way out.
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_TRUE(end.codes.empty());
}

TEST_F(IntakeRun, SignInOffTakesOneKeyAndNoPassword) {
    // The password is cleared as well, so the login cannot depend on one. The first key then
    // answers "<Press a key>" and "." leaves the menu.
    Exec("UPDATE tblSharedGlobal SET JAZSignIn=0; UPDATE tblUsers SET Password=NULL");
    RunStation({Event::Key("x"), Event::Key(".")});

    EXPECT_TRUE(Traced("prompt 12").empty());
    EXPECT_TRUE(Printed("<Press a key>"));
    EXPECT_TRUE(Printed("[QOR Ostrel Unit]"));
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

TEST_F(IntakeRun, AWrongPasswordShowsItsMessageFourSecondsAndEnds) {
    RunStation({Event::Text("wrong")}, {}, 30);

    // ASSERT ends the test here when nothing slept, which keeps the sleeps[0] reads below off an
    // empty vector.
    ASSERT_FALSE(sleeps.empty());
    EXPECT_EQ(sleeps[0].milliseconds, 4000);
    EXPECT_TRUE(ScreenHas(sleeps[0].screen, "Incorrect password !"));
    EXPECT_FALSE(Printed("[QOR Ostrel Unit]")) << "the menu never shows";
    // The defaults of nobody are reported, then the program ends without the exit box.
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_TRUE(ScreenHas(sleeps[1].screen, "Defaults not loaded !"));
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

TEST_F(IntakeRun, ADatabaseOfAnotherVersionEndsBeforeTheLogin) {
    Exec("UPDATE tblThisDatabase SET ThisDbJazMatchVer=2");
    RunStation({Event::Text(kDemoPassword)}, {}, 30);

    // An ordinary exit with "." records no code, so a code here marks the refused start. The
    // scripted password goes unused, because the run ends before any prompt or session row.
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_FALSE(Printed("Velmora Fieldwarden"));
    EXPECT_TRUE(Traced("prompt 12").empty());
    EXPECT_EQ(Count("tblDBSessions"), "0");
    ASSERT_FALSE(sleeps.empty());
    EXPECT_TRUE(ScreenHas(sleeps[0].screen, "Server Error Occurred"));
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Version mismatch error !"), std::string::npos);
}

TEST_F(IntakeRun, ALostTerminalAtTheMenuShowsTheExitBoxFiveSeconds) {
    // The 18 given to Lost is the number the box shows as "Code - 18".
    RunStation({Event::Text(kDemoPassword), Event::Lost(18)}, {}, 30);

    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 5000);
    for (const char* line : {"Code - 18", "RFTIMEOUT", "Exiting application ..."})
        EXPECT_TRUE(ScreenHas(sleeps[0].screen, line)) << line;
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

TEST_F(IntakeRun, KeysTheMenuDoesNotRunAndScansOnlyRedrawIt) {
    // Keys without an entry and a function key redraw the menu; entry 8's list is left with ".".
    RunStation({Event::Text(kDemoPassword), Event::Scan("Z01000001"), Event::Key("0"), Event::Key("x"),
                Event::FKey("UP"), Event::Key("8"), Event::Key("."), Event::Key(".")});

    // One first drawing, one each after "0", "x" and UP, and one on return from entry 8 make five.
    // The scan adds a refusal to the trace but no drawing.
    EXPECT_EQ(Traced("print 0 0 5 \"[QOR Ostrel Unit]\"").size(), 5u) << "the scan is refused by the read itself";
    EXPECT_EQ(Traced("refused").size(), 1u);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

TEST_F(IntakeRun, OnlySoundsTheTerminalLacksAreUploadedFromTheProgramFolder) {
    ::setenv("OSTREL_HOME", "/opt/ostrel-sounds", 1);
    // The terminal lists "chord.wav" while the program plays "Chord.wav". No upload of it is
    // expected, so the names must match whatever their case.
    RunStation({Event::Text(kDemoPassword), Event::Key(".")}, {"chord.wav"});
    ::unsetenv("OSTREL_HOME");

    EXPECT_EQ(Traced("upload"), (Texts{"upload \"/opt/ostrel-sounds/Alarm3.wav\" \"Alarm3.wav\" 1",
                                       "upload \"/opt/ostrel-sounds/ringout.wav\" \"ringout.wav\" 1"}));
}

TEST_F(IntakeRun, ABarcodeSetThatDoesNotLoadLeavesTheSizeUnreadAndStillLogsIn) {
    // The set-up has to report a failed barcode load, so the test puts its own script and device
    // in place and calls Main itself.
    rfterm::DeviceSetup setup;
    setup.terminal.barcode_sets_load = false;
    UseTerminal({});
    rfterm::UseScript({Event::Text(kDemoPassword), Event::Key(".")}, setup);
    // These counts are globals that outlive a test. Zeroing them makes " 0 Cols" and " 0 Rows"
    // proof that the run did not read the size.
    ScreenColCount = 0;
    ScreenRowCount = 0;
    ODBC_Disconnect();
    intake::Main();

    EXPECT_TRUE(Printed(" 0 Cols"));
    EXPECT_TRUE(Printed(" 0 Rows"));
    EXPECT_TRUE(Printed("[QOR Ostrel Unit]"));
    EXPECT_EQ(Traced("upload").size(), 3u) << "the sounds are uploaded whatever the set-up found";
}

}  // namespace
}  // namespace ostrel::testing
