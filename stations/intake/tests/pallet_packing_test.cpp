// The pallet packing screen: pallet labels with and without a batch, raw-bin labels that
// choose the batch, and the ways the screen ends.

#include "stations/intake/tests/pallet_fixture.h"

namespace ostrel::testing {
namespace {

// Exercises frmScanPackedPallet through its two results: the pallet it returns and the active
// batch, which it may replace or drop through the reference it is given. With a batch, a pallet
// label can create a pallet or reopen an unfinished one, and the line's details are checked
// against the batch; without one, a pallet on file is simply returned. Raw-bin labels return no
// pallet but settle which batch is active, and the derived fixture adds the bins for that. The
// tests compare the screen's prints with the rows left in the database, since a message alone does
// not prove a write.
class PalletPackingScreen : public PalletTest {
protected:
    // The batch goes through by reference, so the caller's optional shows afterwards what the
    // screen did to it.
    std::optional<clsPackedPallet> Pack(std::optional<clsBatch>& batch, std::vector<Event> events) {
        UseTerminal(std::move(events), 24, 16);
        return intake::frmScanPackedPallet(batch);
    }
    std::string Items(int pallet) const { return Count("tblItems WHERE OtherCode = '" + PalletNumber(pallet) + "'"); }
};

// Line 01 and 02 are Gala like both batches; line 03 is Fuji.
TEST_F(PalletPackingScreen, APalletLabelWithABatch) {
    // The order of these four calls fixes the numbers 801 to 804 that the table below scans. Only
    // the first holds cartons and is finalised; another pallet made before it would shift them
    // all.
    const clsPackedPallet finalised = Pallet({{kBatchA, "01", 60}}, true);  // 801
    Pallet({});                                                             // 802
    Pallet({});                                                             // 803
    Pallet({});                                                             // 804
    struct Case {
        const char* what;
        int pallet;
        std::vector<Event> events;
        const char* returnedLine;  // nullptr: none returned
        size_t mismatch;
        // Counts prints, not inserts. Pallet 853 is announced twice because its screen is drawn
        // again after the mismatch, while tblItems still holds it once.
        size_t created;
        size_t refusedFinalised;
    };
    const Case cases[] = {
        {"new, matching, Enter", 851, {Event::Scan(Label("01", 851)), Event::Enter()}, "01", 0, 1, 0},
        {"new, matching, any key but 1 and 2", 852, {Event::Scan(Label("02", 852)), Event::Key("x")}, "02", 0, 1, 0},
        {"new, not matching",
         853,
         {Event::Scan(Label("03", 853)), Event::Key("x"), Event::Enter(), Event::Key("x"), Event::Key("2"),
          Event::Key(".")},
         nullptr,
         2,
         2,
         0},
        {"new, 2", 854, {Event::Scan(Label("01", 854)), Event::Key("2"), Event::Key(".")}, nullptr, 0, 1, 0},
        {"finalised", 801, {Event::Scan(Label("01", 801)), Event::Key("x"), Event::Key(".")}, nullptr, 0, 0, 1},
        {"open, matching, typed", 802, {Event::Key("1"), Event::Text(Label("01", 802)), Event::Enter()}, "01", 0, 0, 0},
        {"open, another line",
         803,
         {Event::Scan(Label("03", 803)), Event::Key("x"), Event::Key("1"), Event::Scan("L02"), Event::Enter()},
         "02",
         1,
         0,
         0},
        {"open, 2", 804, {Event::Scan(Label("01", 804)), Event::Key("2"), Event::Key(".")}, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Made anew for each case because the screen may change it.
        std::optional<clsBatch> batch = Batch(kBatchB);

        const std::optional<clsPackedPallet> pallet = Pack(batch, c.events);

        // Stops the test on a mismatch, so returnedLine is known to be set inside the block below.
        ASSERT_EQ(pallet.has_value(), c.returnedLine != nullptr) << c.what;
        if (pallet) {
            EXPECT_EQ(pallet->LineNumberDetails.LineNumber, c.returnedLine) << c.what;
            EXPECT_TRUE(pallet->DoesExist) << c.what;
            // Id turns the numeric id into whole digits, the form in which the database returns it
            // as text.
            EXPECT_EQ(Id(pallet->PalletID),
                      Column("SELECT ItemXID FROM tblItems WHERE OtherCode = '" + PalletNumber(c.pallet) + "'")[0])
                << c.what;
        }
        EXPECT_EQ(Items(c.pallet), "1") << c.what << ": the pallet stands, new or not";
        ASSERT_TRUE(batch.has_value()) << c.what;
        EXPECT_EQ(batch->BatchID, kBatchB) << c.what;
        EXPECT_EQ(TimesPrinted(7, 9, "Line details mismatch"), c.mismatch) << c.what;
        EXPECT_EQ(TimesPrinted(6, 9, "Pallet has been created."), c.created) << c.what;
        EXPECT_EQ(TimesPrinted(7, 9, "You cannot add cartons to"), c.refusedFinalised) << c.what;
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.what;
    }
    // The refused scan of 801 added nothing: still one entry of 60 cartons, packed 60, with the
    // finalised type PMF.
    EXPECT_EQ(Quantities(finalised.PalletID, kBatchA), (Texts{"60 60 PMF"}));
}

TEST_F(PalletPackingScreen, ShowsTheActiveBatchAtTheFootOfTheScreen) {
    std::optional<clsBatch> batch = Batch(kBatchA);

    Pack(batch, {Event::Key(".")});

    // Trailing blanks of each row are cut and empty rows at the foot dropped, but empty rows in
    // between stay, so the position in this list is the screen row. The rule on row 11 is as wide
    // as the terminal, 24 columns.
    const Texts expected = {"[Scan Pallet]",
                            "",
                            "Scan pallet to pack or",
                            "raw bin to select batch",
                            "1 - Manual Entry",
                            "2 - Finalise Batch Now",
                            ". - Cancel",
                            "",
                            "",
                            "",
                            "",
                            std::string(24, '_'),
                            "Active Batch: BT00001",
                            "Grower: TAMSIN  Block: -",
                            "Bins:1  Var: GALA"};
    EXPECT_EQ(FirstScreenWaitedOn(), expected);
}

// "2 - Finalise Batch Now": Enter alone at "enter reject" leaves the batch alone; any text
// asks the batch to finalise, and a batch that cannot be finalised keeps the screen open.
TEST_F(PalletPackingScreen, FinaliseBatchNowTakesAnyTextButEnterAlone) {
    // A batch that counts no raw bin is refused, so the screen goes on after the answer. Its
    // count is set apart from its bins for that.
    // Written behind the database's back: it keeps the count with the bins otherwise.
    Exec("SELECT SetStoredTotalsTriggers(false); UPDATE tblBatches SET _TotalUnitCount = 0 WHERE BatchXID = " +
         std::string(kBatchA) + "; SELECT SetStoredTotalsTriggers(true)");
    // The count stays at odds with the batch's bins to the end of the test, so this rule has to be
    // exempted here.
    allowedDataRules.insert("batch_totals_equal_its_bins");
    std::optional<clsBatch> batch = Batch(kBatchA);

    // Two rounds: "2" with Enter alone goes straight back to the screen, and "2" with the text "3"
    // tries to finalise and is refused. The "x" clears the refusal and "." leaves.
    EXPECT_FALSE(Pack(batch, {Event::Key("2"), Event::Enter(), Event::Key("2"), Event::Text("3"), Event::Key("x"),
                              Event::Key(".")})
                     .has_value());

    EXPECT_EQ(Traced("print 0 4 9 \"enter reject\"").size(), 2u);
    EXPECT_EQ(Traced("prompt 18 3 5 17").size(), 2u);
    EXPECT_EQ(Traced("print 0 7 9 \"Cannot finalise batch:\"").size(), 1u) << "asked once only";
    // The refusal left the stored status as it was.
    EXPECT_EQ(Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = 100501"), (Texts{"P"}));
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(batch->BatchID, kBatchA);
    // Drawn on opening, after Enter alone and after the refusal.
    EXPECT_EQ(TimesPrinted(0, 5, "[Scan Pallet]"), 3u);
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
}

// Menu 9: no batch, no header; any pallet on file comes back as it is, finalised or not.
TEST_F(PalletPackingScreen, WithoutABatchAPalletOnFileIsReturnedForItsCard) {
    Pallet({{kBatchA, "01", 60}}, true);  // 801
    std::optional<clsBatch> none;

    // Four inputs come before the one that succeeds or ends the wait: an unknown pallet and its
    // key, a "2" that does nothing without a batch, and a carton label with its key. The last scan
    // names a finalised pallet and is returned at once, with no Enter.
    const std::optional<clsPackedPallet> pallet =
        Pack(none, {Event::Scan(Label("01", 999)), Event::Key("x"), Event::Key("2"), Event::Scan("C0112345678"),
                    Event::Key("x"), Event::Scan(Label("03", 801))});

    ASSERT_TRUE(pallet.has_value());
    EXPECT_EQ(pallet->PalletNumber, PalletNumber(801));
    EXPECT_EQ(pallet->LineNumberDetails.LineNumber, "03");
    EXPECT_TRUE(pallet->IsFinalised);
    EXPECT_EQ(TimesPrinted(9, 9, "Pallet details not found!"), 1u);
    EXPECT_EQ(TimesPrinted(8, 9, "Invalid barcode"), 1u);
    // Drawn on opening and again after the unknown pallet, the "2" and the carton label.
    EXPECT_EQ(TimesPrinted(5, 17, ". - Cancel"), 4u);
    EXPECT_EQ(Traced("print 0 5 1 \"2 - Finalise Batch Now\"").size(), 0u);
    EXPECT_EQ(Items(999), "0") << "nothing is created without a batch";
    EXPECT_FALSE(none.has_value());
}

// A pallet that could not be written is not announced, prompted for or returned.
TEST_F(PalletPackingScreen, APalletThatCouldNotBeCreatedIsNotReturned) {
    // The trigger makes every insert into tblItems fail, so a fixture pallet, which needs such an
    // insert, would have to be made before this statement.
    Exec(R"(
CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'refused for the test'; END $$;
CREATE TRIGGER refuse_item BEFORE INSERT ON tblItems FOR EACH ROW EXECUTE FUNCTION refuse_row();
)");
    std::optional<clsBatch> batch = Batch(kBatchA);

    // No key stands between the scan and ".", so the script also fixes that the failed creation
    // does not wait for one.
    const std::optional<clsPackedPallet> pallet = Pack(batch, {Event::Scan(Label("01", 861)), Event::Key(".")});

    EXPECT_FALSE(pallet.has_value());
    EXPECT_EQ(Items(861), "0");
    EXPECT_EQ(TimesPrinted(6, 9, "Pallet has been created."), 0u);
    EXPECT_EQ(Traced("print 0 9 25 \"ENTER - Continue\"").size(), 0u);
    // The failure is recorded in the error log under the method that attempted the insert, once.
    EXPECT_EQ(Count("tblCodeErrorLog WHERE ErrorText LIKE '%clsPackedPallet.CreatePallet()%'"), "1");
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
}

// Each wait of the screen ends on a lost terminal without a pallet.
TEST_F(PalletPackingScreen, ALostTerminalEndsTheScreenWherever) {
    Pallet({});  // 801
    // In order, the terminal is lost at the opening prompt, while typing a label, at "enter
    // reject", at an open pallet's options, at the mismatch message, at the line scan reached from
    // the pallet, and at the message for a bin not on file.
    const std::vector<std::vector<Event>> waits = {
        {Event::Lost(1)},
        {Event::Key("1"), Event::Lost(1)},
        {Event::Key("2"), Event::Lost(1)},
        {Event::Scan(Label("01", 801)), Event::Lost(1)},
        {Event::Scan(Label("03", 801)), Event::Lost(1)},
        {Event::Scan(Label("01", 801)), Event::Key("1"), Event::Lost(1)},
        {Event::Scan("X101101009999"), Event::Lost(1)},
    };
    for (const std::vector<Event>& events : waits) {
        std::optional<clsBatch> batch = Batch(kBatchA);

        EXPECT_FALSE(Pack(batch, events).has_value()) << rfterm::Describe(events.front());
        // Losing the terminal at "enter reject" must not be taken for an answer that finalises the
        // batch.
        EXPECT_EQ(Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = 100501"), (Texts{"P"}));
        // One redraw after the loss is allowed. More would mean the screen keeps looping on a
        // terminal that can no longer answer.
        EXPECT_LE(Traced("print 0 0 5 \"[Scan Pallet]\"").size(), 2u);
    }
}

// Raw bins of receival RCV09001 (one in batch B, one in none, so B is the receival's open
// batch) and of RCV09002 (in none, without an open batch).
class RawBinScan : public PalletPackingScreen {
protected:
    // The base set-up must run first, as it inserts batch 104502, which the rows below refer to.
    // The stored lists and counts are written by hand to agree with the bins: RCV09001 has 009001
    // in BT09002 and 009002 in none, hence 'Unassigned (1), BT09002 (1)', and the batch counts one
    // bin.
    void SetUp() override {
        PalletPackingScreen::SetUp();
        Exec(R"(
INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, ReceivalNumStreamID, FromEntityID,
        ToStoreLocationID, ToStoreOnSiteLocationID, ReceivalPackStatusStr) VALUES
    (104901, 100001, 'RCV09001', 104, 100011, 100102, 100102, 'P'),
    (104902, 100001, 'RCV09002', 104, 100011, 100102, 100102, 'P');
INSERT INTO tblNumberStreamAlloc VALUES (104, 'RCV09001', '9999-12-31'), (104, 'RCV09002', '9999-12-31');
INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (104611, 104611, 10, ' ', '009001', 2, 0, 0, 103, 'RWU', 100001, 350),
    (104612, 104612, 10, ' ', '009002', 2, 0, 0, 103, 'RWU', 100001, 360),
    (104613, 104613, 10, ' ', '009003', 2, 0, 0, 103, 'RWU', 100001, 370);
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, ItemTypeID, BatchXID, ReceivalXID,
        ProductTypeStr, BlockLocationID, BlockNum, PackCount, ProdWeight, MeasureID, PackWeightModeStr) VALUES
    (104711, 100001, 101, 1101, 10, NULL, 104901, 'RWU', 1, '1', 1, 350, 100, 'E'),
    (104712, 100001, 101, 1101, 10, NULL, 104901, 'RWU', 1, '1', 1, 360, 100, 'E'),
    (104713, 100001, 101, 1101, 10, NULL, 104902, 'RWU', 1, '1', 1, 370, 100, 'E');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (104811, 1), (104812, 1), (104813, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (104811, 104711), (104812, 104712), (104813, 104713);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (104811, 104611), (104812, 104612), (104813, 104613);
INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (104811, 104901), (104812, 104901), (104813, 104902);
INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (104811, 104502);
UPDATE tblReceivals SET _DocketBatchList = 'Unassigned (1), BT09002 (1)' WHERE ReceivalXID = 104901;
UPDATE tblReceivals SET _DocketBatchList = 'Unassigned (1)' WHERE ReceivalXID = 104902;
UPDATE tblBatches SET _TotalUnitCount = 1, _BatchDocketList = 'RCV09001 (1)' WHERE BatchXID = 104502;
SELECT CatchUpAutoIDs();
)");
    }
};

TEST_F(RawBinScan, ARawBinLabelChoosesTheActiveBatch) {
    struct Case {
        const char* what;
        const char* active;  // nullptr: none
        // The last six digits of the label, matched against OtherCode: "009002" is scanned as
        // X101101009002.
        const char* bin;
        std::vector<Event> after;  // the events after the scan, up to the screen's "."
        const char* activeAfter;   // nullptr: none; "new": a batch made for the bin
        const char* message;
        const char* binBatch;  // the batch the bin's summary ends in; nullptr: none
    };
    // Bin 009002 shows how the active batch matters. With B active it joins B unasked, since B is
    // its receival's open batch. With A active the screen asks: "1" puts it in B, "2" makes a new
    // batch for it, and another key or a scan leaves the bin out and no batch active. Bin 009003
    // has no open batch to offer, so a new one is made without asking.
    const Case cases[] = {
        {"not on file", kBatchA, "009999", {Event::Key("x")}, kBatchA, "Bin not found", nullptr},
        {"in an open batch", kBatchA, "009001", {}, kBatchB, nullptr, kBatchB},
        {"of the active batch's receival", kBatchB, "009002", {}, kBatchB, nullptr, kBatchB},
        {"no open batch", kBatchA, "009003", {Event::Key("x")}, "new", "and added bin", "new"},
        {"open batch, 1", kBatchA, "009002", {Event::Key("1"), Event::Key("2")}, kBatchB, "batch BT09002", kBatchB},
        {"open batch, 2", kBatchA, "009002", {Event::Key("2"), Event::Key("x")}, "new", "and added bin", "new"},
        {"open batch, other key", kBatchA, "009002", {Event::Key("x")}, nullptr, nullptr, nullptr},
        {"open batch, a scan", nullptr, "009002", {Event::Scan("L01")}, nullptr, nullptr, nullptr},
    };
    // Each case takes the bins back out of their batches behind the programs' back, leaving
    // the totals that named them.
    allowedDataRules.insert("batch_totals_equal_its_bins");
    allowedDataRules.insert("receival_batch_list_equals_its_bins");
    for (const Case& c : cases) {
        // Summaries 104812 and 104813 belong to bins 009002 and 009003. Without this, the case
        // that answers "2" would find 009002 already in B from the case before. Bin 009001 keeps
        // its place in B.
        Exec("DELETE FROM tblSummBatch WHERE SummaryXID IN (104812, 104813)");
        std::optional<clsBatch> batch;
        if (c.active) batch = Batch(c.active);
        std::vector<Event> events = {Event::Scan(std::string("X101101") + c.bin)};
        events.insert(events.end(), c.after.begin(), c.after.end());
        // A bin scan never yields a pallet here, so the screen goes on and needs this key to end.
        events.push_back(Event::Key("."));
        // Taken per case because batches made by earlier cases stay in the table.
        const int batchesBefore = std::stoi(Count("tblBatches"));

        EXPECT_FALSE(Pack(batch, events).has_value()) << c.what;

        const bool created = c.activeAfter && std::string(c.activeAfter) == "new";
        EXPECT_EQ(std::stoi(Count("tblBatches")), batchesBefore + (created ? 1 : 0)) << c.what;
        // Must stop the test on failure: the bin check at the end of the loop reads the batch's id
        // when a new one was expected.
        ASSERT_EQ(batch.has_value(), c.activeAfter != nullptr) << c.what;
        if (batch) {
            // A new batch's id is not known beforehand, so it is only required to be neither A nor
            // B.
            EXPECT_EQ(batch->BatchID == kBatchA || batch->BatchID == kBatchB, !created) << c.what;
            if (!created) {
                EXPECT_EQ(batch->BatchID, c.activeAfter) << c.what;
            }
        }
        if (c.message) {
            EXPECT_TRUE(Printed(c.message)) << c.what;
        }
        const Texts binBatch =
            Column(std::string("SELECT BatchXID FROM tblSummBatch JOIN tblSummItems USING (SummaryXID) "
                               "JOIN tblItems USING (ItemXID) WHERE OtherCode = '") +
                   c.bin + "'");
        if (!c.binBatch) {
            EXPECT_EQ(binBatch, Texts{}) << c.what;
        } else {
            // For a new batch the bin must sit in the very batch the screen handed back, not
            // merely in some batch.
            EXPECT_EQ(binBatch, (Texts{created ? batch->BatchID : std::string(c.binBatch)})) << c.what;
        }
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.what;
    }
}

TEST_F(RawBinScan, ABinInAFinalisedBatchDropsTheBatch) {
    // Bin 009001 lies in this batch, while the active one below is A, which stays open.
    Exec("UPDATE tblBatches SET BatchPackStatusStr = 'F' WHERE BatchXID = 104502");
    std::optional<clsBatch> batch = Batch(kBatchA);

    const std::optional<clsPackedPallet> pallet =
        Pack(batch, {Event::Scan("X101101009001"), Event::Key("x"), Event::Scan(Label("01", 1)), Event::Key(".")});

    // The scan drops the active batch even though it is not the finalised one.
    EXPECT_FALSE(batch.has_value());
    EXPECT_EQ(TimesPrinted(12, 9, "Bin in finalised batch!"), 1u);
    // Without a batch the screen serves as for a pallet card: the demo's pallet comes back.
    ASSERT_TRUE(pallet.has_value());
    EXPECT_EQ(pallet->PalletNumber, "P000001");
    // The "." is left over because the pallet label ended the screen before it was read.
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 1u);
}

}  // namespace
}  // namespace ostrel::testing
