// The session's line and block code: labels scanned or typed, other input passed over, and
// the menu opening a packing screen only once both codes are given.

#include "foundation/values/date_text.h"
#include "platform/rfterm/terminal.h"
#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"
#include "stations/session_run/tests/session_run_fixture.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::testing {
namespace {

using session_run::SessionBlockCode;
using session_run::SessionLineCode;

using LineAndBlockCode = SessionRunTest;

// A label is told by its first letter, which is dropped: L01 sets the line code to 01 and K100 the
// block code to 100. K3A gives 3A, so a block code need not be a number.
TEST_F(LineAndBlockCode, LabelsSetTheirCodeAndAnythingElseChangesNothing) {
    // The codes before and after are both given, so a case can show that one code changed and the
    // other stayed, or that neither did.
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::string line, block;  // before
        std::string wantLine, wantBlock;
    };
    // The carton label C01B100001001 has a line and a block number within it, yet it starts with
    // neither L nor K and must change nothing. Each script ends with ".", the key that closes the
    // screen.
    const std::vector<Case> cases{
        {"both scanned", {Event::Scan("L01"), Event::Scan("K100"), Event::Key(".")}, "", "", "01", "100"},
        {"typed line label", {Event::Key("1"), Event::Text("L07"), Event::Key(".")}, "", "", "07", ""},
        {"typed block label", {Event::Key("1"), Event::Text("K3A"), Event::Key(".")}, "01", "", "01", "3A"},
        {"Enter on an empty entry", {Event::Key("1"), Event::Enter(), Event::Key(".")}, "01", "100", "01", "100"},
        {"typed text of no label", {Event::Key("1"), Event::Text("XYZ"), Event::Key(".")}, "01", "100", "01", "100"},
        {"a carton label", {Event::Scan("C01B100001001"), Event::Key(".")}, "01", "100", "01", "100"},
        {"a new block keeps the line", {Event::Scan("K200"), Event::Key(".")}, "01", "100", "01", "200"},
        {"other keys", {Event::Key("2"), Event::Key(".")}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The codes are globals, so both are set anew for each case; otherwise one case's result
        // would be the next one's starting point.
        SessionLineCode = c.line;
        SessionBlockCode = c.block;
        UseTerminal(c.events);
        session_run::GetLineAndBlockCode(0);
        EXPECT_EQ(SessionLineCode, c.wantLine) << c.name;
        EXPECT_EQ(SessionBlockCode, c.wantBlock) << c.name;
        EXPECT_EQ(rfterm::TerminalIO().ReadLastError(), 0)
            << c.name << ": ended by \".\", not by running out of events";
    }
}

// Starts at row 11, the place the codes have under the pallet list, so the five rows that must be
// blank afterwards are 11 to 15.
TEST_F(LineAndBlockCode, ShowsDashesForMissingCodesAndClearsItsRowsAfterwards) {
    SessionLineCode = "01";
    UseTerminal({Event::Key("1"), Event::Text("L02"), Event::Key(".")});
    session_run::GetLineAndBlockCode(11);
    EXPECT_TRUE(Printed("Line code: 01"));
    EXPECT_TRUE(Printed("Block code: -"));
    EXPECT_TRUE(Printed("Line code: 02")) << "the typed code shown before the next read";
    const std::vector<std::string> rows = rfterm::ScreenRows();
    for (int row = 11; row <= 15; ++row) EXPECT_EQ(rows[row].find_first_not_of(' '), std::string::npos) << row;
    // The last input is emptied on leaving, so that the caller does not find this screen's closing
    // "." and take it for input of its own.
    EXPECT_EQ(clRFW_Global::Instance().LastInput, "");
    // The typed entry opens on row 14, inside the five rows that the screen clears.
    EXPECT_EQ(Traced("prompt ").at(0), "prompt 18 3 14 17 \"\"");
}

// The terminal goes after the line label and before a block label, so the answer is false because
// the block code is still missing, while the line code already taken stays.
TEST_F(LineAndBlockCode, ALostTerminalEndsTheScreenKeepingTheCodesReached) {
    UseTerminal({Event::Scan("L01"), Event::Lost(18)});
    EXPECT_FALSE(session_run::LineAndBlockCodeReady(0));
    EXPECT_EQ(SessionLineCode, "01");
    EXPECT_TRUE(packer::RFSessionOK) << "the menu learns of the loss on its own read";
}

TEST_F(LineAndBlockCode, TheMenuOpensAPackingScreenOnlyWithBothCodes) {
    // Works on a copy of the program's own screens. Replacing only the add screen with the
    // fixture's recorder, which notes in "opened" what was called, leaves the real check for the
    // two codes in place.
    packer::PackingScreens screens = session_run::kOstrelSessionRun.screens;
    screens.AddToPallet = kScreens.AddToPallet;
    // NEW: Create, then the codes from row 0; "." with the block code missing opens nothing.
    UseTerminal({Event::Key("1"), Event::Scan("L01"), Event::Key(".")});
    packer::fm2__MainMenuAction("NEW", screens);
    // The pallet is created before the codes are asked for, so it stays current even though the
    // add screen did not open.
    EXPECT_FALSE(packer::CurrentPalletXID.empty());
    EXPECT_TRUE(opened.empty());
    // ADD: the pallet chosen by its label, the codes under the list from row 11.
    UseTerminal({Event::Scan("P000001"), Event::Scan("K100"), Event::Key(".")});
    packer::fm2__MainMenuAction("ADD", screens);
    // One block label is enough on this second visit, because the line code 01 from the first
    // capture still stands.
    EXPECT_EQ(opened, (Texts{"add P000001"}));
    EXPECT_EQ(Traced("print 0 10 25").size(), 1u);
    EXPECT_TRUE(Printed("Line code: 01")) << "the codes of the first capture are kept";
}

// After the E and two digits for the employee comes the box's serial: E07005002 means carton 5002,
// which lies on P000050, so that pallet is opened. The same finished pallet is refused under ADD
// and accepted under RESCAN, which shows that the menu entry decides which pallets can be chosen.
TEST_F(LineAndBlockCode, ThePalletListFindsAPalletByTheEmployeeLabelOfItsBoxOrItsOwnLabel) {
    struct Case {
        const char* what;
        const char* code;  // the menu entry
        const char* scanned;
        const char* opened;  // "" when no pallet was chosen
    };
    // Carton 1001 lies on P000001 and 5002 on P000050 (open), 5011 on P000052 (finished);
    // 3001 lies on no pallet and 5101 is not on file.
    const std::vector<Case> cases{
        {"the employee label of a box on the pallet", "ADD", "E12001001", "add P000001"},
        {"another worker's box on another pallet", "ADD", "E07005002", "add P000050"},
        {"the pallet's own label", "ADD", "VP000051", "add P000051"},
        {"the older pallet label", "ADD", "P000050", "add P000050"},
        {"a box on a finished pallet", "ADD", "E08005011", ""},
        {"the same box where finished pallets are listed", "RESCAN", "E08005011", "rescan P000052"},
        {"a finished pallet's label", "ADD", "VP000052", ""},
        {"the employee label of a box on no pallet", "ADD", "E12003001", ""},
        {"a box that is not on file", "ADD", "E07005101", ""},
        {"a serial that is no number", "ADD", "E0700510X", ""},
        {"a carton label is no box label here", "ADD", "C01B100001001", ""},
    };
    packer::PackingScreens screens = session_run::kOstrelSessionRun.screens;
    screens.AddToPallet = kScreens.AddToPallet;
    screens.RescanPallet = kScreens.RescanPallet;
    for (const Case& c : cases) {
        // The recorder adds to its list, so it is emptied for each case to keep an earlier pallet
        // out of the comparison.
        opened.clear();
        // A chosen pallet goes on to the codes; a refused label leaves the list with ".".
        std::vector<Event> events{Event::Scan(c.scanned)};
        // Only a chosen pallet leads on to the code screen, so only then are the two labels put in
        // the script. The final "." then closes the code screen; after a refusal it leaves the
        // pallet list.
        if (c.opened[0]) events.insert(events.end(), {Event::Scan("L01"), Event::Scan("K100")});
        events.push_back(Event::Key("."));
        UseTerminal(events);
        packer::fm2__MainMenuAction(c.code, screens);
        EXPECT_EQ(opened, c.opened[0] ? Texts{c.opened} : Texts{}) << c.what;
        // A refused label sounds exactly once and an accepted one not at all, so a refusal can't
        // pass in silence.
        EXPECT_EQ(Traced("tone \"ringout.wav\"").size(), c.opened[0] ? 0u : 1u) << c.what;
    }
}

using PackDate = LineAndBlockCode;

// From 28 February 2026, not a leap year, NPD gives 1 March, npd 2 March, NPD 3 March and LPD 2
// March again. The lower-case code must work like the others.
TEST_F(PackDate, MovesADayAtATimeAndShowsAsDayMonthYear) {
    session_run::SessionPackDate = DateValue::FromParts(2026, 2, 28);
    EXPECT_EQ(FormatDayMonthYear(session_run::SessionPackDate), "28-Feb-2026");
    for (const char* code : {"NPD", "npd", "NPD", "LPD"}) EXPECT_TRUE(session_run::PackDateAction(code)) << code;
    EXPECT_EQ(FormatDayMonthYear(session_run::SessionPackDate), "02-Mar-2026");
    // False tells the menu that the code is not one of the pack date's, so that it can be handled
    // elsewhere; the date must not move.
    EXPECT_FALSE(session_run::PackDateAction("PRINT"));
    EXPECT_EQ(FormatDayMonthYear(session_run::SessionPackDate), "02-Mar-2026");
    EXPECT_TRUE(Printed("Pack Date: 02-Mar-2026"));
}

}  // namespace
}  // namespace ostrel::testing
