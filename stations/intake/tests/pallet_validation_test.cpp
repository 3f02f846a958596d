// Pallet validation: the carton count against the pallet's maximum, the tone of a full
// pallet, and what each key finalises.

#include "stations/intake/tests/pallet_fixture.h"

namespace ostrel::testing {
namespace {

using PalletValidation = PalletTest;

// Checks frmValidatePallet, which weighs a pallet's carton count against its maximum, offers the
// ways on and reports back whether packing may continue. Each test builds its pallet through the
// fixture, runs the screen on scripted keys and then reads the stored product type, PMF once
// finalised and PMU before, to see what a key really did. The pallet is passed by reference and
// can come back with another line, after a nested entry that runs this same validation again.
TEST_F(PalletValidation, EachKeyFinalisesOnlyWhereItShould) {
    // A pallet per case, from P000901 up.
    lastPallet_ = 900;
    struct Case {
        const char* what;
        const char* line;  // 01: 60 cartons to a pallet; 09: no maximum on file
        float cartons;
        std::vector<Event> keys;
        const char* status;
        const char* maximum;
        size_t tones;
        bool finalised;
        // False only for "2", the request to re-enter the carton count; a lost terminal gives
        // true.
        bool result;
    };
    // Enter finalises only at exactly the maximum: 60 of 60 does, 59 and 61 do not, while "1"
    // finalises at whatever count. The tone sounds on each drawing of a full pallet, so a redraw
    // makes it 2. With no maximum on file even 500 cartons read as not yet full.
    const Case cases[] = {
        {"full, Enter", "01", 60, {Event::Enter()}, "The pallet is full!", "60", 1, true, true},
        {"full, redrawn", "01", 60, {Event::Key("x"), Event::Key(".")}, "The pallet is full!", "60", 2, false, true},
        {"full, 1", "01", 60, {Event::Key("1")}, "The pallet is full!", "60", 1, true, true},
        {"overpacked, Enter", "01", 61, {Event::Enter()}, "The pallet is overpacked!", "60", 0, false, true},
        {"overpacked, 1", "01", 61, {Event::Key("1")}, "The pallet is overpacked!", "60", 0, true, true},
        {"under, Enter", "01", 59, {Event::Enter()}, "Pallet not yet full.", "60", 0, false, true},
        {"under, 2", "01", 59, {Event::Key("2")}, "Pallet not yet full.", "60", 0, false, false},
        {"no maximum, Enter", "09", 59, {Event::Enter()}, "Pallet not yet full.", "-", 0, false, true},
        {"no maximum, 1", "09", 500, {Event::Key("1")}, "Pallet not yet full.", "-", 0, true, true},
        {"3 then no line",
         "01",
         60,
         {Event::Key("3"), Event::Key("."), Event::Key(".")},
         "The pallet is full!",
         "60",
         2,
         false,
         true},
        {"lost", "01", 60, {Event::Lost(1)}, "The pallet is full!", "60", 1, false, true},
    };
    for (const Case& c : cases) {
        clsPackedPallet pallet = Pallet({{kBatchA, c.line, c.cartons}});
        clsBatch batchA = Batch(kBatchA);
        UseTerminal(c.keys, 30, 16);

        const bool result = intake::frmValidatePallet(pallet, batchA);

        EXPECT_EQ(result, c.result) << c.what;
        // At least once, since a redraw prints the status again.
        EXPECT_GE(TimesPrinted(6, 1, c.status), 1u) << c.what;
        EXPECT_GE(TimesPrinted(3, 1, std::string("Max. Carton Count:    ") + c.maximum), 1u) << c.what;
        EXPECT_EQ(Traced("tone \"Alarm3.wav\"").size(), c.tones) << c.what;
        // The entry reads like "60 60 PMU"; its last three characters are the product type.
        EXPECT_EQ(Quantities(pallet.PalletID, kBatchA)[0].substr(Quantities(pallet.PalletID, kBatchA)[0].size() - 3),
                  c.finalised ? "PMF" : "PMU")
            << c.what;
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.what;
    }
}

TEST_F(PalletValidation, ShowsTheCountsAndOptions) {
    // The count covers the whole pallet, not just the batch passed in: 12 of A and 8 of B show as
    // 20.
    clsPackedPallet pallet = Pallet({{kBatchA, "01", 12}, {kBatchB, "01", 8}});
    clsBatch batchA = Batch(kBatchA);
    UseTerminal({Event::Key(".")}, 30, 16);

    intake::frmValidatePallet(pallet, batchA);

    const Texts expected = {"[Validate Pallet]",
                            "",
                            "Current Carton Count: 20",
                            "Max. Carton Count:    60",
                            "Current Line Number:  01",
                            "",
                            "Pallet not yet full.",
                            "",
                            "Options:",
                            "1 - Finalise pallet now",
                            "2 - Re-enter carton count...",
                            "3 - Enter another line number",
                            ". - Continue scanning..."};
    EXPECT_EQ(FirstScreenWaitedOn(), expected);
    EXPECT_EQ(rfterm::ScreenRow(0), std::string(30, ' ')) << "the screen is cleared on leaving";
}

// "3" packs cartons of another line on the same pallet: the nested entry writes them for the
// batch and runs its own validation; this one then ends.
TEST_F(PalletValidation, AnotherLineNumberIsEnteredForTheSameBatch) {
    clsPackedPallet pallet = Pallet({{kBatchA, "01", 12}});
    clsBatch batchA = Batch(kBatchA);
    UseTerminal({Event::Key("3"), Event::Scan("L02"), Event::Text("5"), Event::Key(".")}, 30, 16);

    EXPECT_TRUE(intake::frmValidatePallet(pallet, batchA));

    // The new cartons form an entry of their own beside the first 12, which together give the 17
    // shown.
    EXPECT_EQ(Quantities(pallet.PalletID, kBatchA), (Texts{"12 12 PMU", "5 5 PMU"}));
    EXPECT_EQ(pallet.LineNumberDetails.LineNumber, "02");
    EXPECT_EQ(TimesPrinted(2, 1, "Current Carton Count: 17"), 1u);
    // One title for each validation: the outer one is not drawn again after the nested one ends.
    EXPECT_EQ(TimesPrinted(0, 5, "[Validate Pallet]"), 2u);
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
}

}  // namespace
}  // namespace ostrel::testing
