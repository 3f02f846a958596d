// Building batches: a new batch from a raw bin, and raw-bin scanning into a batch with its
// admission rule, its finish and the batch weight kept in step, on the demo's batches.

#include "domain/batch.h"
#include "stations/intake/screens.h"
#include "stations/intake/tests/batch_fixture.h"

namespace ostrel::testing {
namespace {

// One line expected at column 0. PrintedAs compares the whole text, so a longer line that merely
// contains it does not match.
struct Shown {
    int row;
    int attribute;
    const char* text;
};

// One call of the new-batch screen and what it leads to.
struct NewBatchCase {
    const char* name;
    // Read in order, so a refusal that waits for a key needs its own Key("x") before the next scan
    // or the closing ".".
    std::vector<Event> events;
    const char* returned;  // reference of the batch returned, "" for none
    // Each line must appear at least once. Their order is not checked, and other printed lines do
    // not fail the case.
    std::vector<Shown> shown;
    // Held as text because BatchCount returns the count as text: "6" when nothing was created, "7"
    // after one new batch.
    const char* batches;  // batch rows afterwards (the demo holds 6)
    // A refused scan is no error and leaves this at 0. The two cases that expect 1 damage the data
    // so that the receival cannot load or the batch cannot be written.
    size_t logged = 0;    // error log rows written
    // SQL run before the screen opens, to cut the bin off from its receival, clear the receival's
    // FromEntityID or block new batch rows.
    const char* setup = "";
};

// GoogleTest prints a failing parameter through this operator, so the report shows the case name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const NewBatchCase& c) { return out << c.name; }

// SetUp runs again for each case, which is why two cases can both expect the new batch to be
// BT00002 and the others can still count 6.
class NewBatchByScan : public BatchScreens, public ::testing::WithParamInterface<NewBatchCase> {};

TEST_P(NewBatchByScan, GivesTheBatchItCreated) {
    const NewBatchCase& c = GetParam();
    // The setup has to run before the screen call, and a case without one sends no statement to
    // the database.
    if (*c.setup) Exec(c.setup);
    // A bin cut off from its receival breaks that rule on purpose.
    if (std::string(c.setup).find("tblSummReceivals") != std::string::npos)
        allowedDataRules.insert("raw_produce_on_its_receival");
    UseTerminal(c.events);

    const std::optional<clsBatch> batch = intake::frmNewBatch();

    // "" stands for no batch on both sides, so this one comparison covers the cases that create a
    // batch and those that end with none.
    EXPECT_EQ(batch ? batch->BatchRef : "", c.returned);
    for (const Shown& s : c.shown) EXPECT_TRUE(PrintedAs(s.row, s.attribute, s.text)) << s.text;
    EXPECT_EQ(BatchCount(), c.batches);
    // A leftover event means that the screen returned earlier than the case scripts it.
    EXPECT_EQ(EventsLeft(), 0u) << "every answer is read, no more";
    EXPECT_EQ(LoggedTexts().size(), c.logged);
}

// Shared by the refusals printed with attribute 9 from row 7 on. The invalid-barcode and
// bin-not-found refusals prompt with attribute 17, so their cases spell the line out.
const Shown kPressAfterRefusal{9, 25, "Press any key to continue..."};

// Bin 003304 (receival RCV03103) is in no batch; 003301 is in BT03001.
INSTANTIATE_TEST_SUITE_P(
    OneScan, NewBatchByScan,
    ::testing::Values(NewBatchCase{"FinishAtOnce", {Event::Key(".")}, "", {{5, 17, ". - Finish"}}, "6"},
                      NewBatchCase{"NewBatchWithTheBin",
                                   {Event::Scan("XB01201003304"), Event::Key("x")},
                                   "BT00002",
                                   {{5, 25, "Bin Number: 003304"},
                                    {0, 5, "[Create New Batch]"},
                                    {2, 1, "New Batch Created!"},
                                    {3, 1, "Receival:RCV03103"},
                                    {4, 1, "New Batch: BT00002"},
                                    {6, 17, "Press any key to continue..."}},
                                   "7"},
                      NewBatchCase{"TypedBinIsAScan",
                                   {Event::Key("1"), Event::Text("XB01201003304"), Event::Key("x")},
                                   "BT00002",
                                   {{4, 25, "->"}, {4, 1, "New Batch: BT00002"}},
                                   "7"},
                      NewBatchCase{
                          "TypedEnterAloneIsNoScan", {Event::Key("1"), Event::Text(""), Event::Key(".")}, "", {}, "6"},
                      NewBatchCase{"InvalidBarcode",
                                   {Event::Scan("Y05000001"), Event::Key("x"), Event::Key(".")},
                                   "",
                                   {{8, 1, "Invalid barcode"}, {9, 17, "Press any key to continue..."}},
                                   "6"},
                      NewBatchCase{"BinNotFound",
                                   {Event::Scan("XB01201999999"), Event::Key("x"), Event::Key(".")},
                                   "",
                                   {{7, 17, "Bin not found"}, {8, 17, "Press any key to continue..."}},
                                   "6"},
                      NewBatchCase{"BinAlreadyInABatch",
                                   {Event::Scan("XA01101003301"), Event::Key("x"), Event::Key(".")},
                                   "",
                                   {{7, 9, "Bin already in "}, {8, 9, "batch BT03001"}, kPressAfterRefusal},
                                   "6"},
                      NewBatchCase{"BinOfNoReceival",
                                   {Event::Scan("XB01201003304"), Event::Key("x"), Event::Key(".")},
                                   "",
                                   {{7, 9, "Bin not in a receival!"}, kPressAfterRefusal},
                                   "6",
                                   0,
                                   "DELETE FROM tblSummReceivals WHERE SummaryXID = 3403; "
                                   "UPDATE tblReceivals SET _DocketBatchList = '' WHERE ReceivalXID = 3103"},
                      NewBatchCase{"ReceivalThatCannotLoadEndsTheScreen",
                                   {Event::Scan("XB01201003304"), Event::Key("x")},
                                   "",
                                   {{7, 9, "error loading receival"}, kPressAfterRefusal},
                                   "6",
                                   1,
                                   "UPDATE tblReceivals SET FromEntityID = NULL WHERE ReceivalXID = 3103"},
                      NewBatchCase{"BatchThatCannotBeWrittenEndsTheScreenWithNone",
                                   {Event::Scan("XB01201003304"), Event::Key("x")},
                                   "",
                                   {{7, 9, "error creating batch"}, kPressAfterRefusal},
                                   "6",
                                   1,
                                   "ALTER TABLE tblBatches ADD CONSTRAINT no_new_batches CHECK (BatchXID <= 100501)"},
                      NewBatchCase{"LostWaitingForAScan", {Event::Lost(18)}, "", {}, "6"},
                      NewBatchCase{"LostInTheTypedEntry", {Event::Key("1"), Event::Lost(18)}, "", {}, "6"},
                      NewBatchCase{"QuoteInTheScan",
                                   {Event::Scan("XB012'''''''''"), Event::Key("x"), Event::Key(".")},
                                   "",
                                   {{8, 1, "Invalid barcode"}},
                                   "6"},
                      NewBatchCase{"RandomBytes",
                                   {Event::Scan("X\x02\xc3\x28\xff'\"\\003304"), Event::Key("x"), Event::Key(".")},
                                   "",
                                   {{8, 1, "Invalid barcode"}},
                                   "6"}),
    [](const ::testing::TestParamInfo<NewBatchCase>& info) { return std::string(info.param.name); });

// Goes past the reference and the count to the stored row: the bin must be linked to the new
// batch, and the batch must carry grower, variety and block.
TEST_F(BatchScreens, ANewBatchHoldsTheBinAndTakesItsReceivalsDetails) {
    UseTerminal({Event::Scan("XB01201003304"), Event::Key("x")});

    intake::frmNewBatch();

    EXPECT_EQ(BatchOfBin("003304"), "BT00002");
    // The four columns are joined into one text, so a single comparison checks them together and
    // also that exactly one row has this reference.
    EXPECT_EQ(Column("SELECT GrowerEntityID || ' ' || VarietyID || ' ' || BlockNum || ' ' || BatchPackStatusStr "
                     "FROM tblBatches WHERE BatchRef = 'BT00002'"),
              Texts{"100012 1102 B P"});
    // The prefix selects column 0, row 0, attribute 5, the title line. Both titles must appear
    // once and in this order, the second when the batch is created.
    EXPECT_EQ(Traced("print 0 0 5 "), (Texts{"print 0 0 5 \"[New Batch]\"", "print 0 0 5 \"[Create New Batch]\""}));
}

// Runs the scanning screen on a batch loaded from the database, mostly BT03001, and then checks
// the stored rows as well as the transcript.
class ScanIntoBatch : public BatchScreens {
protected:
    clsBatch Batch(double id) {
        clsBatch batch;
        batch.LoadBatch(id);
        return batch;
    }
    // Scans the bins into BT03001 and leaves with "." and ".".
    void ScanInto(std::vector<Event> events) {
        // The key "." ends scanning and opens the finish choice, and the text "." answers that
        // choice with the main menu. Both are needed to leave the screen.
        events.push_back(Event::Key("."));
        events.push_back(Event::Text("."));
        UseTerminal(events);
        // The object is local to the helper, so a test that looks at the batch object after the
        // screen has to load its own and call the screen directly.
        clsBatch batch = Batch(3001);
        intake::frmScanBatchBin(batch);
    }
    // Reads the column and not the object, which proves that the weight was written.
    std::string RawWeight(int id) const {
        return One("SELECT RawBatchWeight FROM tblBatches WHERE BatchXID = " + std::to_string(id));
    }
};

// BT03001 packs Tamsin's Gala from block A. Bin 003303 of another Tamsin receival is in no
// batch; each case gives its produce and receival other details.
TEST_F(ScanIntoBatch, OnlyBinsOfTheBatchsGrowerVarietyAndBlockAreAdded) {
    struct Case {
        const char* grower;
        const char* variety;
        const char* block;
        bool admitted;
    };
    // Each refused case changes one thing only: the block, the grower, the variety, then a longer
    // block. Block "a" is admitted for "A", so letter case does not count, while "A1" is refused,
    // so a shared beginning is not enough.
    for (const Case& c : {Case{"100011", "1101", "A", true}, Case{"100011", "1101", "a", true},
                          Case{"100011", "1101", "B", false}, Case{"100012", "1101", "A", false},
                          Case{"100011", "1102", "A", false}, Case{"100011", "1101", "A1", false}}) {
        // The bin back out of the batch, with the totals that name the two as they were.
        Exec(std::string("DELETE FROM tblSummBatch WHERE SummaryXID = 3402;") +
             "UPDATE tblBatches SET _TotalUnitCount = 2, _BatchDocketList = 'RCV03101 (2)', "
             "_BatchDocketWithDateList = NULL WHERE BatchXID = 3001;" +
             "UPDATE tblReceivals SET _DocketBatchList = 'Unassigned (1)' WHERE ReceivalXID = 3102;" +
             "UPDATE tblReceivals SET FromEntityID = " + c.grower + " WHERE ReceivalXID = 3102;" +
             "UPDATE tblProduce SET VarietyID = " + c.variety + ", BlockNum = '" + c.block +
             "' WHERE ProduceXID = 3202");
        // The label's second letter is in lower case here, and the bin must still be read as
        // 003303.
        std::vector<Event> events = {Event::Scan("Xa01101003303")};
        // Only a refusal waits for a key. Without this event the wait would take the "." that
        // ScanInto adds to end scanning.
        if (!c.admitted) events.push_back(Event::Key("x"));
        ScanInto(events);

        // Six rounds share these checks, so the label tells in a failure which grower, variety and
        // block were tried.
        const std::string label = std::string(c.grower) + " " + c.variety + " " + c.block;
        EXPECT_EQ(BatchOfBin("003303"), c.admitted ? "BT03001" : "<null>") << label;
        // Comparing with the negated flag checks both ways: the refusal must be shown for a
        // refused bin and must be absent for an admitted one.
        EXPECT_EQ(PrintedAs(5, 9, "Can only add bins to batch"), !c.admitted) << label;
        EXPECT_EQ(PrintedAs(6, 9, "same grower/variety/block"), !c.admitted) << label;
        // The bin number is shown in both outcomes.
        EXPECT_TRUE(PrintedAs(5, 17, "Bin Number: 003303")) << label;
        EXPECT_EQ(EventsLeft(), 0u) << label;
    }
    // Checked once after all the rounds: refusing a bin by the rule is not logged as an error.
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(ScanIntoBatch, ABinIsAddedOnceAndABinOfAnotherBatchIsNeverMoved) {
    // Four bins in turn: 003303 scanned and added, the same bin typed after "1", 003305 of batch
    // BT03003 refused and acknowledged with "x", and 003301, which is in BT03001 already. The
    // repeats script no key because they are passed over without a refusal.
    ScanInto({Event::Scan("XA01101003303"), Event::Key("1"), Event::Text("XA01101003303"), Event::Scan("XB01201003305"),
              Event::Key("x"), Event::Scan("XA01101003301")});

    EXPECT_EQ(BatchOfBin("003303"), "BT03001");
    // The second entry of 003303 must not add another row for the same summary.
    EXPECT_EQ(One("SELECT count(*) FROM tblSummBatch WHERE SummaryXID = 3402"), "1");
    EXPECT_EQ(BatchOfBin("003305"), "BT03003");
    EXPECT_TRUE(PrintedAs(5, 9, "Bin already in "));
    EXPECT_TRUE(PrintedAs(6, 9, "batch BT03003"));
    // The whole list is compared, so a second prompt, as a refused repeat would give, fails here.
    EXPECT_EQ(PrintedAt(7, 17), (Texts{"Press any key to continue..."})) << "one refusal only";
    EXPECT_EQ(Traced("print 0 0 5 "), Texts{"print 0 0 5 \"[Scan Bins - Batch BT03001]\""});
    // The prompt of TakeTypedScan: 18 characters at column 3 of row 2 with attribute 17, opened
    // once by the key "1".
    EXPECT_EQ(Traced("prompt 18 3 2 17").size(), 1u);
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(ScanIntoBatch, RefusedScansWriteNothing) {
    // Five scans, of which four are refused and followed by a key. The long label has 5 + 189 + 6
    // = 200 characters and is accepted, so it has none. The explicit length 8 keeps the zero byte
    // in the last label, where a plain literal would end after "XA011".
    ScanInto({Event::Scan("XA01101999999"), Event::Key("x"), Event::Scan("Z01000001"), Event::Key("x"),
              Event::Scan("XA011'''''''''"), Event::Key("x"), Event::Scan("XA011" + std::string(189, '7') + "003303"),
              Event::Scan(std::string("XA011\x00\x01\xfe", 8) + "003304"), Event::Key("x")});

    // Quotes where the line's digits stand make no label of the layout's form.
    EXPECT_EQ(PrintedAt(5, 17), (Texts{"Bin Number: 999999", "Bin not found", "Bin Number: 003303"}));
    // One each for the unknown "Z" code, the quotes and the control bytes. The bin that is not on
    // file has its own message on the same row with attribute 17.
    EXPECT_EQ(PrintedAt(5, 1), (Texts{"Invalid barcode", "Invalid barcode", "Invalid barcode"}));
    EXPECT_EQ(BatchOfBin("003303"), "BT03001") << "a long label names its bin by its last six characters";
    EXPECT_EQ(BatchOfBin("003304"), "<null>");
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(ScanIntoBatch, FinishOffersValidationOrTheMenuAndAnyOtherAnswerScansOn) {
    // The first "." is answered with "x", which is no choice, so scanning goes on. The second is
    // answered with "1" and opens validation, and the last key is read after that.
    UseTerminal({Event::Key("."), Event::Text("x"), Event::Key("."), Event::Text("1"), Event::Key("x")});
    clsBatch batch = Batch(3001);

    intake::frmScanBatchBin(batch);

    EXPECT_EQ(PrintedAt(12, 17), (Texts{"1 - Validate Batch", "1 - Validate Batch"}));
    EXPECT_EQ(PrintedAt(13, 17), (Texts{". - Main Menu", ". - Main Menu"}));
    // Two finish prompts, one for each ".", reading one character at column 20 of row 15.
    EXPECT_EQ(Traced("prompt 1 20 15 17").size(), 2u);
    EXPECT_EQ(Traced("print 0 0 5 \"[Validate Batch - BT03001]\"").size(), 1u);
    EXPECT_EQ(EventsLeft(), 0u);
    // Leaving by choice must not look like a lost terminal, which would end the menu too.
    EXPECT_TRUE(intake::RFSessionOK);
}

// The batch's raw weight follows its bins however the screen is left: by the operator, by a
// lost terminal, or by an error.
TEST_F(ScanIntoBatch, LeavingRecomputesTheRawWeight) {
    // Zeroed first, so that the 780 below can only come from a recalculation on leaving, even with
    // no bin scanned.
    Exec("UPDATE tblBatches SET RawBatchWeight = 0 WHERE BatchXID = 3001");
    ScanInto({});
    EXPECT_EQ(RawWeight(3001), "780");

    ScanInto({Event::Scan("XA01101003303")});
    // Bin 003303 brings 410: 780 + 410 = 1190.
    EXPECT_EQ(RawWeight(3001), "1190");

    Exec("UPDATE tblItems SET ItemWeight = 500 WHERE ItemXID = 3303");
    // The terminal is lost inside the typed entry. ScanInto does not fit here, as it would add
    // closing answers and hide the batch object.
    UseTerminal({Event::Key("1"), Event::Lost(18)});
    clsBatch batch = Batch(3001);
    intake::frmScanBatchBin(batch);
    EXPECT_FALSE(intake::RFSessionOK);
    // The bin now weighs 500 instead of 410, so 780 + 500 = 1280 shows that the weights were read
    // afresh after the loss.
    EXPECT_EQ(RawWeight(3001), "1280");
    // The caller's object must follow the stored weight and not keep the one it was loaded with.
    EXPECT_EQ(batch.RawBatchWeight, 1280.0f);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(ScanIntoBatch, AnErrorEndsTheScreenAndStillRecomputesTheRawWeight) {
    // A raw-bin number stream that is not a number: the bin cannot even be looked up.
    Exec(
        "UPDATE tblBatches SET RawBatchWeight = 0 WHERE BatchXID = 3001;"
        "UPDATE tblOwnerEntitySysDefaults SET DefBinRcvNS = NULL");
    // SetUp logged in before this row was changed, so the login is repeated after it.
    ASSERT_EQ(Do_Login("demo", "unchecked", true), "");
    // No closing "." is scripted, because the error itself ends the screen.
    UseTerminal({Event::Scan("XA01101003303"), Event::Key("x")});
    clsBatch batch = Batch(3001);

    intake::frmScanBatchBin(batch);

    const Texts logged = LoggedTexts();
    // An assertion that stops the test, since the next line indexes the first row.
    ASSERT_EQ(logged.size(), 1u);
    // rfind from position 0 tests the beginning only, so the error text after the tag may vary.
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[frmScanBatchBin] ", 0), 0u) << logged[0];
    // Back from 0 to 780: the weight was recomputed, and the bin that failed is not in it.
    EXPECT_EQ(RawWeight(3001), "780");
}

TEST_F(ScanIntoBatch, ALostTerminalEndsEachWait) {
    // The loss comes at each of the three waits in turn: for a scan, in the typed entry and at the
    // finish choice.
    for (const std::vector<Event>& events :
         {std::vector<Event>{Event::Lost(18)}, std::vector<Event>{Event::Key("1"), Event::Lost(18)},
          std::vector<Event>{Event::Key("."), Event::Lost(18)}}) {
        // The round before left it false, and the screen opens no scanning in that state.
        intake::RFSessionOK = true;
        UseTerminal(events);
        clsBatch batch = Batch(3001);
        intake::frmScanBatchBin(batch);
        EXPECT_FALSE(intake::RFSessionOK);
        EXPECT_EQ(Traced("-> lost").size(), 1u) << "no read after the loss";
    }
    // A session already lost opens no scanning at all.
    UseTerminal({Event::Key(".")});
    clsBatch batch = Batch(3001);
    // RFSessionOK is still false from the last round and is left so on purpose. The one scripted
    // key must stay unread.
    intake::frmScanBatchBin(batch);
    EXPECT_EQ(EventsLeft(), 1u);
}

}  // namespace
}  // namespace ostrel::testing
