// Carton quantity entry: the typed total of a line becomes the active batch's share of it,
// written whole or not at all; what is no count is refused.

#include "stations/intake/batch_quantity.h"
#include "stations/intake/tests/pallet_fixture.h"

namespace ostrel::testing {
namespace {

using CartonQuantity = PalletTest;

// The pallet holds 10 cartons of line 01 from batch A; the operator packs batch B.
TEST_F(CartonQuantity, TheTypedTotalLeavesTheOtherBatchesCartonsAlone) {
    // belowZero does triple duty: it picks the event that ends the run, is the number of times the
    // refusal texts must appear, and decides whether the pallet validation is expected to open.
    struct Case {
        const char* what;
        float storedForB;  // 0: no entry of B yet
        const char* typed;
        const char* shown;
        const char* current;
        Texts afterB;
        size_t belowZero;
    };
    // B gets typed total minus line total plus what B already holds. With 10 of A and none of B,
    // 15 gives 5 and 8 gives -2, which is refused. With 5 of B the line stands at 15, so 12 gives
    // 15 - 5 = 10 for A and 2 left for B, and 10 gives 0, which removes B's entry.
    const Case cases[] = {
        {"a higher total goes to B", 0, "15", "Adding new entry...", "10", {"5 5 PMU"}, 0},
        {"the same total stores nothing", 0, "10", "Adding new entry...", "10", {}, 0},
        {"less than A holds is refused", 0, "8", "Adding new entry...", "10", {}, 1},
        {"a lower total takes from B", 5, "12", "Updating existing entry...", "15", {"2 2 PMU"}, 0},
        {"A's total alone removes B", 5, "10", "Updating existing entry...", "15", {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Cartons> contents = {{kBatchA, "01", 10}};
        // A zero means that B has no entry at all, not an entry of zero cartons; this is what
        // separates the "Adding" cases from the "Updating" ones.
        if (c.storedForB > 0) contents.push_back({kBatchB, "01", c.storedForB});
        clsPackedPallet pallet = Pallet(contents);
        clsBatch batchB = Batch(kBatchB);
        // Refused: the total is asked for again and Enter leaves; else the validation is left.
        UseTerminal({Event::Text(c.typed), c.belowZero ? Event::Enter() : Event::Key(".")}, 30, 16);

        intake::frmEnterCartonQuantity(pallet, batchB);

        // The two figures are the quantity on the produce row and on the summary, which must
        // agree. An empty list means that no entry of B is left, so a result of 0 may not leave a
        // zero row behind.
        EXPECT_EQ(Quantities(pallet.PalletID, kBatchB), c.afterB) << c.what;
        EXPECT_EQ(Quantities(pallet.PalletID, kBatchA), (Texts{"10 10 PMU"})) << c.what;
        EXPECT_GE(TimesPrinted(6, 1, c.shown), 1u) << c.what;
        EXPECT_GE(TimesPrinted(10, 1, std::string("Current Carton Quantity: ") + c.current), 1u) << c.what;
        EXPECT_EQ(TimesPrinted(7, 1, "Invalid entry! Try again."), c.belowZero) << c.what;
        EXPECT_EQ(TimesPrinted(8, 17, "Batch Qty must be > 0."), c.belowZero) << c.what;
        // Validation follows even when the total is unchanged and nothing was stored; a refused
        // total must not reach it.
        EXPECT_EQ(Traced("print 0 0 5 \"[Validate Pallet]\"").size(), c.belowZero ? 0u : 1u) << c.what;
        // An event left over would mean that the screen ended early, for instance by accepting the
        // total that should be refused.
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.what;
    }
}

TEST_F(CartonQuantity, OpensOnItsOwnScreenAndPromptsForSixDigits) {
    // Batch A already has its entry on this line, hence "Updating existing entry..." in the
    // expected rows.
    clsPackedPallet pallet = Pallet({{kBatchA, "01", 10}});
    clsBatch batchA = Batch(kBatchA);
    UseTerminal({Event::Enter()}, 30, 16);

    intake::frmEnterCartonQuantity(pallet, batchA);

    const Texts expected = {"[Enter Carton Quantity]",
                            "",
                            "Pallet Number: " + PalletNumber(lastPallet_),
                            "Batch Number:  BT00001",
                            "Line Number:   01",
                            "",
                            "Updating existing entry...",
                            "",
                            "",
                            "",
                            "Current Carton Quantity: 10",
                            "New Carton Quantity:"};
    const Texts screen = rfterm::ScreenRows();
    for (size_t r = 0; r < expected.size(); ++r) {
        // Cuts the padding on the right. On a blank row find_last_not_of gives npos, and npos + 1
        // wraps to 0, so the row becomes an empty string and matches the "" entries.
        const std::string row = screen[r].substr(0, screen[r].find_last_not_of(' ') + 1);
        EXPECT_EQ(row, expected[r]) << "row " << r;
    }
    EXPECT_EQ(Traced("prompt 6 21 11 305").size(), 1u);
    EXPECT_EQ(Quantities(pallet.PalletID, kBatchA), (Texts{"10 10 PMU"})) << "Enter alone writes nothing";
}

// What the prompt lets through but is no count of cartons: refused, the entry untouched.
TEST_F(CartonQuantity, AnEntryThatIsNoCountIsRefusedAndRemovesNothing) {
    // The first three are not plain digits. The last two are, but lie above 32767, the highest
    // total that BatchQuantity accepts.
    for (const char* typed : {"-", "-5", "1-2", "40000", "99999"}) {
        clsPackedPallet pallet = Pallet({{kBatchA, "01", 10}});
        clsBatch batchA = Batch(kBatchA);
        UseTerminal({Event::Text(typed), Event::Enter()}, 30, 16);

        intake::frmEnterCartonQuantity(pallet, batchA);

        EXPECT_EQ(Quantities(pallet.PalletID, kBatchA), (Texts{"10 10 PMU"})) << typed;
        EXPECT_EQ(TimesPrinted(7, 1, "Invalid entry! Try again."), 1u) << typed;
        // The second line belongs to a readable total that would put the batch below zero; here no
        // quantity was worked out, so just the general refusal is shown.
        EXPECT_EQ(TimesPrinted(8, 17, "Batch Qty must be > 0."), 0u) << typed;
        EXPECT_EQ(Traced("prompt 6 21 11 305").size(), 2u) << typed << ": asked again";
    }
}

// The refusal is shown with the next prompt: the title that redraws the screen clears it.
TEST_F(CartonQuantity, TheRefusalStandsOnTheScreenThatAsksAgain) {
    clsPackedPallet pallet = Pallet({{kBatchA, "01", 10}});
    clsBatch batchB = Batch(kBatchB);
    UseTerminal({Event::Text("8")}, 30, 16);
    rfterm::CurrentScript().Push(Event::Enter());

    intake::frmEnterCartonQuantity(pallet, batchB);

    const Texts lines = rfterm::TranscriptLines();
    // Searching from the end finds the last screen drawn, the one on which the count is asked
    // again. The first screen has no refusal on it yet.
    const auto secondPrompt =
        std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("screen", 0) == 0; });
    ASSERT_NE(secondPrompt, lines.rend());
    // base() of a reverse iterator points one element past the match, here at row 0, so
    // screenAt[7] is row 7. Character 0 of a row is the "|" border, which is why the texts are
    // compared from position 1.
    const auto screenAt = secondPrompt.base();  // the rows follow the "screen" line
    EXPECT_EQ(screenAt[7].substr(1, 25), "Invalid entry! Try again.");
    EXPECT_EQ(screenAt[8].substr(1, 22), "Batch Qty must be > 0.");
}

// A write that fails part-way leaves no produce, summary or link of it; the count is asked again.
TEST_F(CartonQuantity, AFailedWriteKeepsNoPartOfTheEntry) {
    // The empty pallet takes the path that adds an entry, the filled one the path that updates an
    // entry, so that a failure is provoked in both.
    clsPackedPallet pallet = Pallet({});
    clsPackedPallet filled = Pallet({{kBatchA, "01", 10}});
    // The triggers come after the pallets are set up, so that they hit the writes under test. The
    // one on tblSummLocation stops a new entry, the one on tblSummary a changed quantity.
    Exec(R"(
CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'refused for the test'; END $$;
CREATE TRIGGER refuse_location BEFORE INSERT ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION refuse_row();
CREATE TRIGGER refuse_quantity BEFORE UPDATE ON tblSummary FOR EACH ROW EXECUTE FUNCTION refuse_row();
)");
    const std::string before =
        Count("tblProduce") + " " + Count("tblSummary") + " " + Count("tblSummProduce") + " " + Count("tblSummItems");
    clsBatch batchA = Batch(kBatchA);

    UseTerminal({Event::Text("15"), Event::Enter()}, 30, 16);
    intake::frmEnterCartonQuantity(pallet, batchA);
    UseTerminal({Event::Text("25"), Event::Enter()}, 30, 16);
    intake::frmEnterCartonQuantity(filled, batchA);

    // Row counts reveal leftovers of the failed insert but not a half-done update, which changes
    // rows in place; the quantities of the filled pallet cover that.
    EXPECT_EQ(
        Count("tblProduce") + " " + Count("tblSummary") + " " + Count("tblSummProduce") + " " + Count("tblSummItems"),
        before);
    EXPECT_EQ(Quantities(pallet.PalletID, kBatchA), Texts{});
    EXPECT_EQ(Quantities(filled.PalletID, kBatchA), (Texts{"10 10 PMU"})) << "produce row and summary together";
    // The transcript starts afresh with UseTerminal, so this count and the next are for the filled
    // pallet's run: one prompt took 25, the second came after the failed write.
    EXPECT_EQ(Traced("print 0 0 5 \"[Validate Pallet]\"").size(), 0u) << "nothing stored, nothing to validate";
    EXPECT_EQ(Traced("prompt 6 21 11 305").size(), 2u);
}

TEST_F(CartonQuantity, ALostTerminalWritesNothing) {
    clsPackedPallet pallet = Pallet({{kBatchA, "01", 10}});
    clsBatch batchA = Batch(kBatchA);
    UseTerminal({Event::Lost(1)}, 30, 16);

    intake::frmEnterCartonQuantity(pallet, batchA);

    EXPECT_EQ(Quantities(pallet.PalletID, kBatchA), (Texts{"10 10 PMU"}));
    // A single prompt shows that the loss ends the entry instead of being taken for a bad count
    // and asked again, which could loop without end.
    EXPECT_EQ(Traced("prompt 6 21 11 305").size(), 1u);
}

// Checks the arithmetic alone, without the fixture's database or terminal.
TEST(BatchQuantity, TheBatchTakesTheDifferenceOfTheTotals) {
    using intake::BatchQuantity;
    using intake::EntryRefusal;
    struct Case {
        const char* typed;
        int16_t lineTotal;
        float batchShare;
        float quantity;
        EntryRefusal refusal;
    };
    // The quantity is typed - lineTotal + batchShare: 12 - 15 + 5 = 2. Blanks around the digits
    // are accepted, and 0 is a valid total when the batch holds the whole line (0 - 4 + 4 = 0).
    // 32767 is the largest int16_t, so 32768 is refused as no count.
    for (const Case& c : {Case{"15", 10, 0, 5, EntryRefusal::None}, Case{"10", 10, 0, 0, EntryRefusal::None},
                          Case{"8", 10, 0, -2, EntryRefusal::BatchBelowZero}, Case{"12", 15, 5, 2, EntryRefusal::None},
                          Case{"10", 15, 5, 0, EntryRefusal::None}, Case{" 7 ", 0, 0, 7, EntryRefusal::None},
                          Case{"0", 4, 4, 0, EntryRefusal::None}, Case{"32767", 0, 0, 32767, EntryRefusal::None},
                          Case{"32768", 0, 0, 0, EntryRefusal::NotACount}, Case{"", 0, 0, 0, EntryRefusal::NotACount},
                          Case{"1.5", 0, 0, 0, EntryRefusal::NotACount}, Case{"-1", 0, 0, 0, EntryRefusal::NotACount},
                          Case{"1e3", 0, 0, 0, EntryRefusal::NotACount}}) {
        const intake::CartonEntry entry = BatchQuantity(c.typed, c.lineTotal, c.batchShare);
        EXPECT_EQ(entry.refusal, c.refusal) << "'" << c.typed << "'";
        // Without a count the quantity is left unchecked, so nothing should rely on it. For
        // BatchBelowZero it is still the computed figure, -2 for a typed 8.
        if (c.refusal != EntryRefusal::NotACount) {
            EXPECT_EQ(entry.batchQuantity, c.quantity) << c.typed;
        }
    }
}

}  // namespace
}  // namespace ostrel::testing
