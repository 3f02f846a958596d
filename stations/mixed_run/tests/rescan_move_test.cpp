// The rescan and the box move as the two external-label packers run them, one table of cases
// through both: the session-batch packer (employee box labels under the session's line and
// block code) and the mixed-batch packer (carton labels carrying their own). The demo's
// pallet P000108 holds cartons 9001 to 9003 of block 81, P000109 carton 9011 of block 82;
// cartons 9101 and up are not on file yet.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/values/helpers.h"
#include "stations/mixed_run/mixed_run.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/tests/work_fixture.h"
#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"

namespace ostrel::testing {
namespace {

// The same rescan and move scenarios run through both packers, with a Packer value supplying what
// differs: the label format, the two screens and the way "No Boxes !" is shown. A test sets the
// current pallet, and for a move the source pallet too, in the packer's globals, then scripts the
// terminal and calls the screen. Afterwards it compares the cartons, their summary links and the
// line quantities in the database with the case's expectations. Tables of cases cover the plain
// outcomes, while separate tests cover failed statements, emptied lines and a lost terminal.
struct Packer {
    const char* name;
    std::string (*label)(int serial);
    void (*rescan)();
    void (*move)();
    bool boxes;  // "No Boxes !" in an error box rather than printed
};

// Serial 9001 becomes "E12009001". This label has no line or block code, which is why SetUp fills
// in the session's.
const Packer kSessionRun{"SessionRun", [](int serial) { return "E12" + ZeroPadNumber(serial, 6); },
                         session_run::frm6_RescanPallet, session_run::frm7_MergePallet, false};
const Packer kMixedRun{"MixedRun", [](int serial) { return "C0181" + ZeroPadNumber(serial, 8); },
                       mixed_run::frm6_RescanPallet, mixed_run::frm7_MergePallet, true};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const Packer& p, std::ostream* out) { *out << p.name; }

class RescanMoveTest : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        LoadDemoRows({"14_mixed_run.sql"});
        // The session packer takes line, block and date from these globals. They match the line
        // and block in the mixed labels, so both packers should reach the same rows.
        session_run::SessionLineCode = "01";
        session_run::SessionBlockCode = "81";
        session_run::SessionPackDate = DateValue::FromParts(2026, 3, 9);
    }
    void TearDown() override {
        // The session values are globals and would otherwise carry over into the next test.
        session_run::ResetSessionState();
        PackerWorkTest::TearDown();
    }
    // The ID and the code must name the same pallet, so they are set together: 150201 goes with
    // P000100 and 150202 with P000108.
    void Current(const std::string& xid, const std::string& code) {
        packer::CurrentPalletXID = xid;
        packer::CurrentPalletCode = code;
    }
    std::vector<Event> Scans(const Packer& p, std::initializer_list<int> serials) const {
        std::vector<Event> out;
        for (int serial : serials) out.push_back(Event::Scan(p.label(serial)));
        return out;
    }
    // The pallet's cartons by serial, each with the number of its summary links.
    Texts OnPallet(const std::string& code) const {
        // "9001:1" is carton 9001 with one summary link, so a box that kept its row but lost its
        // link would show as "9001:0". The join on the label data means that a box without such
        // data is not listed.
        return Column(
            "SELECT d.CartonRef || ':' || (SELECT count(*) FROM tblSummItemsBase b WHERE b.ItemBaseXID = c.ItemXID) "
            "FROM tblItems p JOIN tblItems c ON c.ParentItemXID = p.ItemXID JOIN tblItemAddlPackData d ON d.ItemXID = "
            "c.ItemXID WHERE p.OtherCode = '" +
            code + "' ORDER BY d.CartonRef");
    }
    // Summaries and produce rows are added up, so a new line with one of each raises the result by
    // 2.
    int Lines() const { return std::stoi(Count("tblSummary")) + std::stoi(Count("tblProduce")); }
    // The quantity of P000108's line of block 81 and the pack count of its produce row.
    std::string Line108() const {
        // Both rows are picked by ID, so the result is one row or none. If either is missing the
        // answer is "gone"; the demo rows start at "3|3".
        const Texts line = Column(
            "SELECT s.Qty || '|' || p.PackCount FROM tblSummary s, tblProduce p WHERE s.SummaryXID = 150401 AND "
            "p.ProduceXID = 150301");
        return line.empty() ? "gone" : line[0];
    }
};

struct Case {
    const char* name;
    const char* pallet;  // the pallet rescanned (or moved to)
    // The events are built per packer, because the same serial gives a different label text for
    // each.
    std::function<std::vector<Event>(const Packer&)> events;
    Texts printed;     // shown, in any order
    Texts p101;        // P000108 afterwards
    int newLines = 0;  // summaries and produce rows written
    // P000108's line of block 81 afterwards: its quantity and its produce row's pack count.
    const char* line108 = "3|3";
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Event> Join(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The parameter is a pair of packer and case, so each scenario runs once for each packer.
class Rescan : public RescanMoveTest, public ::testing::WithParamInterface<std::tuple<Packer, Case>> {};

// This has to stand above the tables that copy it, since objects in one source file are
// initialised in the order they are written.
const Texts kAllThree{"9001:1", "9002:1", "9003:1"};

// A case that omits the last fields expects no new rows and an unchanged "3|3". The events stop on
// the rescan screen, and the test adds the keys that leave it.
const std::vector<Case> kRescans{
    {"AllRescannedIsOK",
     "108",
     [](const Packer& p) {
         // The boxes are scanned out of order to show that the check compares sets, not sequences.
         // "1" and Enter start the check and "x" leaves its message.
         return std::vector<Event>{Event::Scan(p.label(9003)),
                                   Event::Scan(p.label(9001)),
                                   Event::Scan(p.label(9002)),
                                   Event::Key("1"),
                                   Event::Enter(),
                                   Event::Key("x")};
     },
     {"Pallet Check OK", " 003 Boxes "},
     kAllThree},
    {"MissingBoxDeletedWithItsLink",
     "108",
     [](const Packer& p) {
         // Carton 9003 is left out. The "x" does not end the wait for "0"; then "0" and Enter
         // delete the box, which takes the line from 3|3 to 2|2.
         return std::vector<Event>{Event::Scan(p.label(9001)),
                                   Event::Scan(p.label(9002)),
                                   Event::Key("1"),
                                   Event::Enter(),
                                   Event::Key("x"),
                                   Event::Key("0"),
                                   Event::Enter()};
     },
     {"! Assigned boxes", "!  not scanned :", "0009003", "<Press '0'>", "Press <Enter> to ", "delete boxes"},
     {"9001:1", "9002:1"},
     0,
     "2|2"},
    {"MissingBoxKeptWhenDeclined",
     "108",
     [](const Packer& p) {
         // Two boxes are missing here, but "x" in place of Enter after the "0" declines the
         // deletion.
         return std::vector<Event>{Event::Scan(p.label(9001)), Event::Key("1"), Event::Enter(), Event::Key("0"),
                                   Event::Key("x")};
     },
     {"0009002", "0009003"},
     kAllThree},
    {"UnassignedBoxWrittenOnThePallet",
     "108",
     [](const Packer& p) {
         // 9101 is not on file. The second Enter confirms the assignment, which adds a summary and
         // a produce row and leaves the old line at 3|3.
         return Join(Join({}, {Event::Scan(p.label(9001)), Event::Scan(p.label(9002)), Event::Scan(p.label(9003)),
                               Event::Scan(p.label(9101))}),
                     {Event::Key("1"), Event::Enter(), Event::Enter()});
     },
     {"! Unassigned boxes :", "0009101 ()", "Conf Assign (Enter)?"},
     {"9001:1", "9002:1", "9003:1", "9101:1"},
     2},
    {"UnassignedBoxLeftWhenDeclined",
     "100",
     [](const Packer& p) {
         // The same unknown box is scanned on the empty pallet P000100, and "x" at the question
         // writes nothing.
         return std::vector<Event>{Event::Scan(p.label(9101)), Event::Key("1"), Event::Enter(), Event::Key("x")};
     },
     {"0009101 ()"},
     kAllThree},
    {"BoxOnAnotherPalletOnlyShown",
     "100",
     [](const Packer& p) {
         // Carton 9001 belongs to P000108 while P000100 is being checked. It is listed after the
         // check, but its pallet stays the same and no assignment is asked.
         return std::vector<Event>{Event::Scan(p.label(9001)), Event::Key("1"), Event::Enter(), Event::Key("0"),
                                   Event::Key("x")};
     },
     {"!! Cartons on ", "!! Other Pallet", "Pallet Check OK"},
     kAllThree},
    {"RepeatsAndOtherLabelsCountNothing",
     "108",
     [](const Packer& p) {
         // Six attempts leave a count of one: the repeat shows DUP, the scan of "L01" shows BAD,
         // the typed "X1" has a bad format and serial 9499 is not on file. "2" opens the typed
         // entry.
         return std::vector<Event>{Event::Scan(p.label(9001)),
                                   Event::Scan(p.label(9001)),
                                   Event::Scan("L01"),
                                   Event::Key("2"),
                                   Event::Text("X1"),
                                   Event::Key("x"),
                                   Event::Key("2"),
                                   Event::Text(UCase(p.label(9499))),
                                   Event::Key("x")};
     },
     {"             DUP", "             BAD", "Bad format", "Box number not found", " 001 Boxes "},
     kAllThree},
};

TEST_P(Rescan, Case) {
    const auto& [packer, c] = GetParam();
    // "108" gives the ID 150202 and the code P000108; the other value in the table, "100", gives
    // 150201 and P000100.
    Current(std::string("150") + (std::string(c.pallet) == "108" ? "202" : "201"), std::string("P000") + c.pallet);
    const int lines = Lines();
    // "." and the confirming Enter leave the rescan screen after the case's own events.
    auto& script = UseTerminal(Join(c.events(packer), {Event::Key("."), Event::Enter()}));
    packer.rescan();
    // An event left over would mean that the screen ended early or skipped a question the case
    // expects.
    EXPECT_EQ(script.Remaining(), 0u);
    for (const std::string& text : c.printed) EXPECT_TRUE(Printed(text)) << text;
    EXPECT_EQ(OnPallet("P000108"), c.p101);
    // The work rows of the check must be gone however the case ended, or the next check would
    // start with them.
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
    EXPECT_EQ(Lines(), lines + c.newLines) << "a line that keeps a box stays, with its produce row";
    EXPECT_EQ(Line108(), c.line108);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// For scenarios that need their own database changes or checks, so the packer is the sole
// parameter. Each starts on P000108 with its three cartons.
class EachPacker : public RescanMoveTest, public ::testing::WithParamInterface<Packer> {
protected:
    void SetUp() override {
        RescanMoveTest::SetUp();
        Current("150202", "P000108");
    }
};

TEST_P(EachPacker, NothingRescannedChecksNothing) {
    const Packer& p = GetParam();
    // The "x" answers the printed message in the session packer. In the mixed packer the box goes
    // away by itself, and the rescan screen gets that key.
    auto& script = UseTerminal({Event::Key("1"), Event::Enter(), Event::Key("x"), Event::Key("."), Event::Enter()});
    p.rescan();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(sleeps.size(), p.boxes ? 1u : 0u) << "the box stays two seconds; the printed lines wait for a key";
    if (p.boxes && !sleeps.empty()) {
        EXPECT_EQ(sleeps[0].milliseconds, 2000);
    }
    bool boxShown = false;
    for (const std::string& line : Traced("print "))
        boxShown = boxShown || line.find("No Boxes !") != std::string::npos;
    EXPECT_EQ(boxShown, p.boxes);
    // The two forms differ in spelling, "No Boxes !" and "No boxes!", so a search for one does not
    // find the other.
    EXPECT_EQ(Printed("No boxes!") && Printed("<press a key>"), !p.boxes);
    EXPECT_EQ(OnPallet("P000108"), kAllThree);
}

// The loader fails (its first statement here): the check stops before any list, so the
// recorded boxes are never offered for deletion, whatever is answered next.
TEST_P(EachPacker, AFailedLoadDeletesNothing) {
    const Packer& p = GetParam();
    // The trigger makes PostgreSQL refuse each insert into the work table, so the loader fails
    // before it has rows to compare.
    Exec(
        "CREATE FUNCTION refuse_work_rows() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'work rows "
        "refused'; END $$;"
        "CREATE TRIGGER refuse_work_rows BEFORE INSERT ON tblTempJAZPack FOR EACH ROW EXECUTE FUNCTION "
        "refuse_work_rows()");
    // After the check come "0" and Enter, the answers that would delete cartons 9002 and 9003 if
    // the list were offered.
    auto& script = UseTerminal({Event::Scan(p.label(9001)), Event::Key("1"), Event::Enter(), Event::Key("0"),
                                Event::Enter(), Event::Enter(), Event::Key("."), Event::Enter()});
    p.rescan();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(Printed("! Assigned boxes"));
    EXPECT_FALSE(Printed("Pallet Check OK"));
    EXPECT_EQ(OnPallet("P000108"), kAllThree);
    EXPECT_FALSE(LoggedTexts().empty()) << "the failed statement is reported";
}

// The boxes, their summary links and the quantities that count them go together or not at
// all: a removal that fails half-way keeps them all.
TEST_P(EachPacker, AFailedRemovalKeepsTheBoxesAndTheirLinks) {
    const Packer& p = GetParam();
    Exec(
        "CREATE FUNCTION refuse_removal() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kept'; END "
        "$$;");
    // Each round refuses a different step of the removal: deleting the boxes, lowering the
    // summary's quantity, and lowering the produce row's pack count. The untouched result of one
    // round is the start of the next.
    for (const char* refused : {"DELETE ON tblItems", "UPDATE ON tblSummary", "UPDATE ON tblProduce"}) {
        SCOPED_TRACE(refused);
        Exec(std::string("CREATE TRIGGER refuse_removal BEFORE ") + refused +
             " FOR EACH ROW EXECUTE FUNCTION refuse_removal()");
        auto& script = UseTerminal({Event::Scan(p.label(9001)), Event::Key("1"), Event::Enter(), Event::Key("0"),
                                    Event::Enter(), Event::Key("."), Event::Enter()});
        p.rescan();
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(OnPallet("P000108"), kAllThree);
        EXPECT_EQ(Line108(), "3|3");
        EXPECT_FALSE(LoggedTexts().empty()) << "the failed statement is reported";
        // The table is the last word of the phrase, so "UPDATE ON tblSummary" gives "tblSummary",
        // which DROP TRIGGER needs.
        const std::string table = std::string(refused).substr(std::string(refused).rfind(' ') + 1);
        // The trigger must go because the next round creates one of the same name and should meet
        // a single refusal. Emptying the log makes the next round's entry its own.
        Exec("DROP TRIGGER refuse_removal ON " + table + "; DELETE FROM tblCodeErrorLog");
    }
}

// Every box of a line is missing: the line goes with every row that names it (its place,
// batch, consignment, order and cost), and so does its produce row, which no line names then.
TEST_P(EachPacker, AnEmptiedLineGoesWithItsProduce) {
    const Packer& p = GetParam();
    // Summary 150401 is P000108's line. The cost 150903 is shared with 150402, the line of the
    // other pallet, so the removal has to take one link and leave the other.
    Exec(
        "INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (150401, 150101);"
        "INSERT INTO tblSummSales (SummaryXID, SaleXID) VALUES (150401, 150901);"
        "INSERT INTO tblSummOrders (SummaryXID, BuyerOrderProduceXID) VALUES (150401, 150902);"
        "INSERT INTO tblCosts (CostXID, CostCatStr) VALUES (150903, 'FRT');"
        "INSERT INTO tblSummCosts (CostXID, SummaryXID) VALUES (150903, 150401), (150903, 150402)");
    // 9101 is scanned because a check needs at least one box. All three recorded cartons are then
    // missing, "0" and Enter delete them, and "x" declines to assign 9101.
    auto& script = UseTerminal({Event::Scan(p.label(9101)), Event::Key("1"), Event::Enter(), Event::Key("0"),
                                Event::Enter(), Event::Key("x"), Event::Key("."), Event::Enter()});
    p.rescan();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Printed("0009003"));
    EXPECT_EQ(OnPallet("P000108"), Texts{});
    EXPECT_EQ(Line108(), "gone");
    for (const char* table : {"tblSummary", "tblSummProduce", "tblSummItems", "tblSummItemsBase", "tblSummLocation",
                              "tblSummBatch", "tblSummSales", "tblSummOrders", "tblSummCosts"})
        EXPECT_EQ(Count(std::string(table) + " WHERE SummaryXID = 150401"), "0") << table;
    EXPECT_EQ(Count("tblProduce WHERE ProduceXID = 150301"), "0");
    // Both rows of the other pallet's line must still be there with their counts, which shows that
    // the deletion was limited to the emptied line.
    EXPECT_EQ(Column("SELECT s.Qty || '|' || p.PackCount FROM tblSummary s, tblProduce p WHERE s.SummaryXID = "
                     "150402 AND p.ProduceXID = 150302"),
              Texts{"1|1"})
        << "the other pallet's line stays";
    EXPECT_EQ(Count("tblSummCosts WHERE SummaryXID = 150402"), "1");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A missing box without a code, or label data to name it by, still counts: the list is offered
// and the box removed.
TEST_P(EachPacker, AMissingBoxWithoutACodeIsStillOffered) {
    const Packer& p = GetParam();
    // Item 150213 loses its code and its label data, the two sources of a name for the list, so it
    // appears as "?".
    Exec(
        "UPDATE tblItems SET OtherCode = NULL WHERE ItemXID = 150213;"
        "DELETE FROM tblItemAddlPackData WHERE ItemXID = 150213");
    auto& script = UseTerminal({Event::Scan(p.label(9001)), Event::Key("1"), Event::Enter(), Event::Key("0"),
                                Event::Enter(), Event::Key("."), Event::Enter()});
    p.rescan();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Printed("0009002"));
    EXPECT_TRUE(Printed("?"));
    EXPECT_FALSE(Printed("Pallet Check OK"));
    EXPECT_EQ(OnPallet("P000108"), Texts{"9001:1"});
    // The line falls from 3 to 1, so both missing boxes were counted off. This covers the unnamed
    // one, which OnPallet cannot list without its label data.
    EXPECT_EQ(Line108(), "1|1");
}

// The terminal is lost while the missing boxes wait for "0": the wait ends, nothing goes.
TEST_P(EachPacker, ALostTerminalEndsTheWaitForZero) {
    const Packer& p = GetParam();
    // The terminal goes in place of the "0", so the wait has to end on the lost session as well as
    // on the key. RFSessionOK is false afterwards.
    UseTerminal({Event::Scan(p.label(9001)), Event::Key("1"), Event::Enter(), Event::Lost(18)});
    p.rescan();
    EXPECT_FALSE(packer::RFSessionOK);
    EXPECT_TRUE(Printed("<Press '0'>"));
    EXPECT_EQ(OnPallet("P000108"), kAllThree);
}

INSTANTIATE_TEST_SUITE_P(BothPackers, EachPacker, ::testing::Values(kSessionRun, kMixedRun),
                         [](const auto& info) { return std::string(info.param.name); });

// Joins packer and case into a name such as "SessionRun_AllRescannedIsOK". GoogleTest needs these
// names to be unique and free of spaces and punctuation.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Packer, Case>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Two packers times seven cases make 14 tests.
INSTANTIATE_TEST_SUITE_P(BothPackers, Rescan,
                         ::testing::Combine(::testing::Values(kSessionRun, kMixedRun), ::testing::ValuesIn(kRescans)),
                         CaseName);

// p100 is what P000100, the destination, holds afterwards, and p101 is what remains on the source
// P000108.
struct MoveCase {
    const char* name;
    std::function<std::vector<Event>(const Packer&)> events;
    Texts printed;
    Texts p100;  // the destination afterwards
    Texts p101;  // the source afterwards
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class Move : public RescanMoveTest, public ::testing::WithParamInterface<std::tuple<Packer, MoveCase>> {};

// These event lists run until the move screen has ended, so the test adds no leaving keys, unlike
// the rescan.
const std::vector<MoveCase> kMoves{
    {"PartOfThePallet",
     [](const Packer& p) {
         // With boxes scanned, "1" is offered as "Transfer" and Enter moves those boxes; 9003
         // stays behind with its link.
         return std::vector<Event>{Event::Scan(p.label(9001)), Event::Scan(p.label(9002)), Event::Key("1"),
                                   Event::Enter()};
     },
     {"1 - Transfer    ", " 002 Boxes "},
     {"9001:1", "9002:1"},
     {"9003:1"}},
    {"WholePallet",
     [](const Packer&) {
         // With nothing scanned, "1" stands for the whole pallet. No label is needed, so the
         // packer parameter has no name.
         return std::vector<Event>{Event::Key("1"), Event::Enter()};
     },
     {"1 - Whole Pallet", "Conf Transfer ?"},
     kAllThree,
     {}},
    {"ABoxOnAThirdPalletMovesNothing",
     [](const Packer& p) {
         // Carton 9011 is of block 82, so its mixed label is "C018200009011", while p.label gives
         // the session form "E12009011". Scanning both lets one list serve the two packers. The
         // stray box also holds back 9001.
         return std::vector<Event>{Event::Scan(p.label(9001)),
                                   Event::Scan("C0182" + ZeroPadNumber(9011, 8)),
                                   Event::Scan(p.label(9011)),
                                   Event::Key("1"),
                                   Event::Enter(),
                                   Event::Key("x")};
     },
     {"! Problem detected", "! Rescan Pallet !", "<Press a Key>"},
     {},
     kAllThree},
    {"ABoxOnNoPalletMovesNothing",
     [](const Packer& p) {
         // 9101 is on no pallet, and its presence keeps 9003 from moving too: the transfer takes
         // the whole list or nothing.
         return std::vector<Event>{Event::Scan(p.label(9003)), Event::Scan(p.label(9101)), Event::Key("1"),
                                   Event::Enter(), Event::Key("x")};
     },
     {"! Problem detected"},
     {},
     kAllThree},
    {"TypedBoxes",
     [](const Packer& p) {
         // Four typed entries follow one another: a good label, a bad format, a serial not on file
         // and an empty entry. "x" leaves each refusal, and just 9002 counts and moves.
         return std::vector<Event>{Event::Key("2"),
                                   Event::Text(p.label(9002)),
                                   Event::Key("2"),
                                   Event::Text("X1"),
                                   Event::Key("x"),
                                   Event::Key("2"),
                                   Event::Text(p.label(9499)),
                                   Event::Key("x"),
                                   Event::Key("2"),
                                   Event::Enter(),
                                   Event::Key("x"),
                                   Event::Key("1"),
                                   Event::Enter()};
     },
     {"Bad format", "Box number not found", " 001 Boxes "},
     {"9002:1"},
     {"9001:1", "9003:1"}},
    {"CancelledMovesNothing",
     [](const Packer& p) {
         // The first "x" declines the transfer and the second declines the cancel question, so the
         // screen goes on until "." is confirmed with Enter.
         return std::vector<Event>{Event::Scan(p.label(9001)),
                                   Event::Key("1"),
                                   Event::Key("x"),
                                   Event::Key("."),
                                   Event::Key("x"),
                                   Event::Key("."),
                                   Event::Enter()};
     },
     {"Conf Cancel (Enter)?"},
     {},
     kAllThree},
};

TEST_P(Move, Case) {
    const auto& [packer, c] = GetParam();
    Current("150201", "P000100");
    // The case's packer is in scope here as a variable, but a name before "::" is looked up among
    // namespaces and types, so this still reaches the namespace.
    packer::SourcePalletXID = "150202";
    packer::SourcePalletCode = "P000108";
    auto& script = UseTerminal(c.events(packer));
    packer.move();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Printed("[P000108 >> P000100]"));
    for (const std::string& text : c.printed) EXPECT_TRUE(Printed(text)) << text;
    EXPECT_EQ(OnPallet("P000100"), c.p100);
    EXPECT_EQ(OnPallet("P000108"), c.p101);
    // The third pallet keeps its carton in each case, including the one in which that carton was
    // scanned.
    EXPECT_EQ(OnPallet("P000109"), Texts{"9011:1"});
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
}

std::string MoveName(const ::testing::TestParamInfo<std::tuple<Packer, MoveCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Two packers times six cases make 12 tests, named in the same way as the rescans.
INSTANTIATE_TEST_SUITE_P(BothPackers, Move,
                         ::testing::Combine(::testing::Values(kSessionRun, kMixedRun), ::testing::ValuesIn(kMoves)),
                         MoveName);

}  // namespace
}  // namespace ostrel::testing
