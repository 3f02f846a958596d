// The session-batch packer as a whole program: its start-up traced under the mixed-batch
// packer's tag, and its menu's pack-date keys.

#include <cstdlib>
#include <fstream>

#include "domain/tests/domain_fixture.h"
#include "foundation/values/date_text.h"
#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"
#include "stations/session_run/tests/session_run_fixture.h"

namespace ostrel::testing {
namespace {

// Runs the program through its own entry points, Main and the main menu, where the other tests
// call single screens.
class SessionRunProgram : public SessionRunTest {
protected:
    // The environment belongs to the whole process, so a connection setting left behind would
    // reach the tests that run after this one.
    void TearDown() override {
        ::unsetenv("OSTREL_CONNECTION");
        SessionRunTest::TearDown();
    }

    // The menu as the program shows it, on a terminal answering with the events; it ends
    // when they run out.
    void RunMenu(std::vector<Event> events) {
        UseTerminal(std::move(events));
        // A test may run the menu several times, and each run ends with its terminal gone; setting
        // the flag again lets the next run start with a live session.
        packer::RFSessionOK = true;
        packer::fm2__MainMenu(session_run::kOstrelSessionRun);
    }
};

TEST_F(SessionRunProgram, StartUpTracesItsConnectionStepsUnderTheMixedBatchTag) {
    domaintest::ProgramFolder home;
    // The file only has to exist for the trace to be written, so it is left empty.
    home.Write("applog.txt", "");
    // The fixture's connection is closed first, so that the start-up has to open its own from the
    // setting below and trace those steps.
    ODBC_Disconnect();
    ::setenv("OSTREL_CONNECTION", db.connection_string().c_str(), 1);
    // The first event gets past the login and the second is the menu's exit key.
    UseTerminal({Event::Text("pack42"), Event::Key(".")});
    ApplicationTag.clear();  // as in a program that has just started
    packer::Main(session_run::kOstrelSessionRun);

    // Only the start-up's own steps: this program traces nothing around them.
    EXPECT_EQ(TraceTexts(home.path(), "OstrelMixedRun"),
              (Texts{"PRE ODBC_Connection", "POST ODBC_Connection", "POST Sync_Recs", "POST BackEnd_JAZ_Version, val=1",
                     "POST Ver Test", "POST CreateSession", "POST CreateSessionObjects"}));
    EXPECT_TRUE(Printed("(Employee box Label)"));
    EXPECT_TRUE(Printed(" Create applog.txt for diagnostics"));
    // One session row, marked as ended: leaving by the menu must close the session that the
    // start-up created.
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

// The first case goes three days forward and one back, so it ends two days after today. Its menu
// is drawn five times: once on opening and once after each of the four date keys, while 8 is no
// entry and draws nothing.
TEST_F(SessionRunProgram, PackDateKeysMoveTheDateAndRedrawTheMenu) {
    struct Case {
        const char* what;
        DateValue start;
        std::vector<Event> keys;
        const char* shown;  // the pack date last shown
        int draws;          // menu titles drawn
    };
    // Today is read once and used for both the start and the expected date, so the two agree even
    // if midnight passes during the test.
    const DateValue today = session_run::Today();
    // The cases keep only a pointer into this text, so it has to live as long as they do.
    const std::string inTwoDays = FormatDayMonthYear(DateValue::FromSerial(today.serial + 2));
    const std::vector<Case> cases{
        {"7 three times and 9 once; 8 is no entry",
         today,
         {Event::Key("7"), Event::Key("7"), Event::Key("7"), Event::Key("9"), Event::Key("8")},
         inTwoDays.c_str(),
         5},
        {"into a leap day", DateValue::FromParts(2028, 2, 28), {Event::Key("7")}, "29-Feb-2028", 2},
        {"back over the year's end", DateValue::FromParts(2027, 1, 1), {Event::Key("9")}, "31-Dec-2026", 2},
    };
    for (const Case& c : cases) {
        session_run::SessionPackDate = c.start;
        RunMenu(c.keys);
        const Texts dates = Traced("print 0 1 9 \"Pack Date: ");
        // Stops the test here when no date was shown, since taking the last element of an empty
        // list is undefined.
        ASSERT_FALSE(dates.empty()) << c.what;
        EXPECT_EQ(dates.back(), std::string("print 0 1 9 \"Pack Date: ") + c.shown + "\"") << c.what;
        EXPECT_EQ(Traced("print 0 0 5 \"[Pallet Pack By Worker]\"").size(), static_cast<size_t>(c.draws)) << c.what;
    }
}

// The database refuses just the number P000003, so the first attempt fails at the write itself.
// Once the constraint is dropped the same number must be offered again, which shows that the
// failed attempt did not use it up.
TEST_F(SessionRunProgram, APalletThatCouldNotBeWrittenAsksForNoCodesAndKeepsItsNumber) {
    Exec("ALTER TABLE tblItems ADD CONSTRAINT refuse_new CHECK (OtherCode <> 'P000003')");
    UseTerminal({Event::Key("1"), Event::Key(".")});
    packer::fm2__MainMenuAction("NEW", session_run::kOstrelSessionRun.screens);
    EXPECT_TRUE(packer::CurrentPalletXID.empty());
    EXPECT_FALSE(Printed("Line code: -")) << "no code screen for a pallet that is not there";

    Exec("ALTER TABLE tblItems DROP CONSTRAINT refuse_new");
    UseTerminal({Event::Key("1"), Event::Key(".")});
    packer::fm2__MainMenuAction("NEW", session_run::kOstrelSessionRun.screens);
    EXPECT_TRUE(Printed("1 - Create 'P000003'")) << "the number is offered again";
    EXPECT_TRUE(Printed("Line code: -"));
    // The current pallet must be the very row that was written, not merely some id.
    EXPECT_EQ(Column("SELECT ItemXID FROM tblItems WHERE OtherCode = 'P000003'"), (Texts{packer::CurrentPalletXID}));
}

}  // namespace
}  // namespace ostrel::testing
