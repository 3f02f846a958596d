// Batch selection: the list of batches offered for packing, and a scanned raw bin deciding
// the batch (its own, the receival's open batch, or a new one), on the demo's batches.

#include "stations/intake/screens.h"
#include "stations/intake/tests/batch_fixture.h"

namespace ostrel::testing {
namespace {

// One scan, as the operator answers it, and what it leads to.
struct ScanCase {
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique there and hold only letters, digits or underscores.
    const char* name;
    // Handed out in this order. A case must list exactly the events the screen reads, because a
    // leftover fails the test; a closing key often just acknowledges a message.
    std::vector<Event> events;
    const char* returned;  // reference of the batch returned, "" for none
    const char* shown;     // a text the screen prints, "" for none
    const char* bin;       // the scanned bin's number
    // Cases whose scan names no bin of the demo give 003301 here, to show that a known bin stayed
    // in BT03001.
    const char* binBatch;  // its batch afterwards, "<null>" for none
    const char* batches;   // batch rows afterwards (the demo holds 6)
    // SQL run before the scan; the default lets cases that use the demo as it stands leave it out.
    // The text is also searched for a table name to decide whether a data rule is relaxed, so
    // rewording it can change the test.
    const char* setup = "";
};

// GoogleTest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const ScanCase& c) { return out << c.name; }

class SelectBatchByScan : public BatchScreens, public ::testing::WithParamInterface<ScanCase> {};

// One body serves the whole table: prepare the data, play the script, then compare the returned
// batch, the bin's batch and the number of batch rows. For the free bin 003307, answer 1 gives
// BT03001 and leaves 6 rows, answer 2 gives BT00002 and 7 rows, and another key leaves the bin
// without a batch and the rows at 6.
TEST_P(SelectBatchByScan, DecidesTheBatch) {
    const ScanCase& c = GetParam();
    if (*c.setup) Exec(c.setup);
    // A bin cut off from its receival breaks that rule on purpose.
    if (std::string(c.setup).find("tblSummReceivals") != std::string::npos)
        allowedDataRules.insert("raw_produce_on_its_receival");
    UseTerminal(c.events);

    const std::optional<clsBatch> batch = intake::frmSelectBatch();

    // A missing batch is turned into the empty text, the table's mark for none, so both outcomes
    // fit one comparison.
    EXPECT_EQ(batch ? batch->BatchRef : "", c.returned);
    // An empty text means not checked, rather than nothing printed. Such cases lean on the
    // returned batch and on the event count below.
    if (*c.shown) {
        EXPECT_TRUE(Printed(c.shown)) << c.shown;
    }
    EXPECT_EQ(BatchOfBin(c.bin), c.binBatch);
    EXPECT_EQ(BatchCount(), c.batches);
    EXPECT_EQ(EventsLeft(), 0u) << "every answer is read, no more";
    EXPECT_TRUE(intake::RFSessionOK);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// Bins of the demo: 003301 in open batch BT03001; 003305 in finalised BT03003; 003304 of a
// receival without a batch; 003307 free, of BT03001's receival; 003308 free, of a receival
// whose batch BT03002 is in state R. A new batch is numbered BT00002.
INSTANTIATE_TEST_SUITE_P(
    DecisionTable, SelectBatchByScan,
    ::testing::Values(ScanCase{"BinNotFound",
                               {Event::Scan("XA01101999999"), Event::Key("x")},
                               "",
                               "Bin not found",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"BinInFinalisedBatch",
                               {Event::Scan("XB01201003305"), Event::Key("x")},
                               "",
                               "Bin in finalised batch!",
                               "003305",
                               "BT03003",
                               "6"},
                      ScanCase{"BinInOpenBatchGivesItWithoutPrompt",
                               {Event::Scan("XA01101003301")},
                               "BT03001",
                               "",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"FreeBinWithoutOpenBatchGetsANewBatch",
                               {Event::Scan("XB01201003304"), Event::Key("x")},
                               "BT00002",
                               "Created batch BT00002",
                               "003304",
                               "BT00002",
                               "7"},
                      ScanCase{"OpenBatchOneAddsTheBinThenTwoOnlyAcknowledges",
                               {Event::Scan("XA01101003307"), Event::Key("1"), Event::Key("2")},
                               "BT03001",
                               "Bin added to open",
                               "003307",
                               "BT03001",
                               "6"},
                      ScanCase{"OpenBatchTwoCreatesANewBatch",
                               {Event::Scan("XA01101003307"), Event::Key("2"), Event::Key("x")},
                               "BT00002",
                               "Created batch BT00002",
                               "003307",
                               "BT00002",
                               "7"},
                      ScanCase{"OpenBatchOtherKeyGivesNone",
                               {Event::Scan("XA01101003307"), Event::Key("x")},
                               "",
                               "has open batch BT03001",
                               "003307",
                               "<null>",
                               "6"},
                      ScanCase{"OpenBatchAScanGivesNone",
                               {Event::Scan("XA01101003307"), Event::Scan("XA01101003307")},
                               "",
                               "1 - Add bin to BT03001",
                               "003307",
                               "<null>",
                               "6"},
                      ScanCase{"BatchInStateRIsNoOpenBatch",
                               {Event::Scan("XC01301003308"), Event::Key("x")},
                               "BT00002",
                               "and added bin",
                               "003308",
                               "BT00002",
                               "7"},
                      ScanCase{"TypedBinIsAScan",
                               {Event::Key("1"), Event::Text("XA01101003301")},
                               "BT03001",
                               "",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"TypedEnterAloneIsNoScan",
                               {Event::Key("1"), Event::Text(""), Event::Key(".")},
                               "",
                               "",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"PalletLabelIsInvalid",
                               {Event::Scan("Z01000001"), Event::Key("x")},
                               "",
                               "Invalid barcode",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"BinOfNoReceivalIsRefused",
                               {Event::Scan("XB01201003304"), Event::Key("x")},
                               "",
                               "Bin not in a receival!",
                               "003304",
                               "<null>",
                               "6",
                               "DELETE FROM tblSummReceivals WHERE SummaryXID = 3403; "
                               "UPDATE tblReceivals SET _DocketBatchList = '' WHERE ReceivalXID = 3103"},
                      // Scans no label carries: refused before they reach the database.
                      ScanCase{"QuotesAreNoLabel",
                               {Event::Scan("XA011'''''''''"), Event::Key("x")},
                               "",
                               "Invalid barcode",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"TwoHundredCharacters",
                               {Event::Scan("XA011" + std::string(189, '9') + "000000"), Event::Key("x")},
                               "",
                               "Bin not found",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"RandomBytes",
                               {Event::Scan("XA011\x01\xff\xfe'\x80;--\x7f"
                                            "003301"),
                                Event::Key("x")},
                               "",
                               "Invalid barcode",
                               "003301",
                               "BT03001",
                               "6"},
                      ScanCase{"OldLabelSerialNotDigits",
                               {Event::Scan("BA01101'x;--a"), Event::Key("x")},
                               "",
                               "Invalid barcode",
                               "003301",
                               "BT03001",
                               "6"}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST_F(BatchScreens, ANewBatchForABinTakesItsReceivalsGrowerVarietyAndBlock) {
    UseTerminal({Event::Scan("XB01201003304"), Event::Key("x")});

    intake::frmSelectBatch();

    // The demo's highest batch key is 100501, so the filter finds just the row created here.
    // Joining with || gives null as soon as one column is null, so a value not taken over from the
    // receival fails the comparison.
    EXPECT_EQ(Column("SELECT BatchRef || ' ' || GrowerEntityID || ' ' || VarietyID || ' ' || BlockNum || ' ' || "
                     "BatchPackStatusStr FROM tblBatches WHERE BatchXID > 100501"),
              Texts{"BT00002 100012 1102 B P"});
    EXPECT_EQ(PrintedAt(11, 17), Texts{"Created batch BT00002"});
    EXPECT_EQ(PrintedAt(12, 17), Texts{"and added bin"});
    EXPECT_EQ(PrintedAt(13, 17), Texts{"Press any key to continue..."});
}

TEST_F(BatchScreens, TheOpenBatchPromptNamesTheReceivalAndTheBatch) {
    UseTerminal({Event::Scan("XA01101003307"), Event::Key("1"), Event::Key("x")});

    intake::frmSelectBatch();

    EXPECT_EQ(PrintedAt(11, 9), Texts{"Bin receival RCV03101"});
    // Row 12 is written twice in the same attribute, first by the question and then by the
    // confirmation that the bin was added. Both texts come back in the order they were printed.
    EXPECT_EQ(PrintedAt(12, 1), (Texts{"has open batch BT03001", "batch BT03001"}));
    EXPECT_EQ(PrintedAt(13, 1), Texts{"1 - Add bin to BT03001"});
    EXPECT_EQ(PrintedAt(14, 17), Texts{"2 - Create new batch"});
    EXPECT_EQ(PrintedAt(11, 1), Texts{"Bin added to open"});
    // The confirmation clears row 14, where the second option stood, by printing an empty text
    // over it.
    EXPECT_EQ(PrintedAt(14, 25), Texts{""});
}

TEST_F(BatchScreens, TheListShowsOnlyBatchesOfferedForPackingNewestFirst) {
    // Never listed: another owner's place-holder (owner 0), grower 6, a finalised batch.
    Exec(
        "INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityRef, EntityListName) "
        "VALUES (6, 100001, 0, 'SIX', 'Grower six');"
        "INSERT INTO tblBatches (BatchXID, OwnerEntityID, BatchRef, GrowerEntityID, BatchPackStatusStr, BlockNum) "
        "VALUES (3901, 0, 'BT09901', 100011, 'P', 'A'), (3902, 100001, 'BT09902', 6, 'P', 'A'), "
        "(3903, 100001, 'BT09903', 100011, 'E', 'D');"
        "SELECT CatchUpBatchCalcs();"
        "UPDATE tblBatches SET BatchPackStartDate = '2026-03-05 08:30' WHERE BatchXID = 3002;"
        "UPDATE tblBatches SET BatchPackStartDate = '2026-11-24' WHERE BatchXID = 3001;"
        "UPDATE tblBatches SET BatchPackStartDate = NULL WHERE BatchXID IN (100501, 3903)");
    UseTerminal({Event::Key(".")}, 24);

    EXPECT_EQ(intake::frmSelectBatch(), std::nullopt);

    const Texts screen = rfterm::ScreenRows();
    // Newest goes by the batch reference, not by date or key: BT03002 with a March start comes
    // before BT03001 with a November one, and BT00001 is last although its key 100501 is the
    // highest. BT09903 shows that state E is offered too. Dates appear as day/month without the
    // time, and a missing start leaves the column blank.
    const Texts expected = {"[Select or Scan Batch]  ", "+BT09903 TAMSI>D        ", "+BT03002 ORRIN C  5/3   ",
                            "+BT03001 TAMSI>A  24/11 ", "+BT00001 TAMSI>-        ", "                        "};
    for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(screen[r], expected[r]) << "row " << r;
    EXPECT_EQ(screen[11], "1 - manual barcode entry");
    EXPECT_EQ(Traced("print 0 0 5 "), Texts{"print 0 0 5 \"[Select or Scan Batch]\""});
}

// A stray key is no pick: it is refused with the tone, and so is the Enter after it; the next
// Enter picks the highlighted batch.
TEST_F(BatchScreens, APickedBatchIsLoadedAndACancelGivesNone) {
    // Function key 24 moves the highlight one entry down: Enter alone would take BT03002, the
    // first in the list, and after the move it takes BT03001.
    UseTerminal({Event::FKey("24"), Event::Key("z"), Event::Enter(), Event::Enter()});
    const std::optional<clsBatch> picked = intake::frmSelectBatch();
    // One tone for the z and one for the Enter that follows it; the second Enter is silent because
    // it picks.
    EXPECT_EQ(Traced("tone"), (Texts{"tone \"ringout.wav\"", "tone \"ringout.wav\""}));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->BatchRef, "BT03001");
    EXPECT_EQ(picked->GrowerEntityID, 100011);
    EXPECT_EQ(picked->BlockNumber, "A");
    EXPECT_EQ(EventsLeft(), 0u);

    UseTerminal({Event::FKey("24"), Event::Key(".")});
    EXPECT_EQ(intake::frmSelectBatch(), std::nullopt);
    EXPECT_EQ(BatchCount(), "6");
}

TEST_F(BatchScreens, EnterOnAnEmptyListIsNoPick) {
    Exec("UPDATE tblBatches SET BatchPackStatusStr = 'F'");
    // The last key is there to stay unread. Were the Enter taken as a pick, or the full stop
    // passed over, the count of one left event would not hold.
    UseTerminal({Event::Enter(), Event::Key("."), Event::Key("x")});

    EXPECT_EQ(intake::frmSelectBatch(), std::nullopt);
    EXPECT_EQ(EventsLeft(), 1u) << "the screen ended on the \".\"";
}

// The warning shows from 98 % packed on, and the batch is taken either way. BT03002 holds
// one 400 kg raw bin; its packed bin holds 8 units of a nominal weight set by each case.
TEST_F(BatchScreens, AFullyPackedBatchIsTakenWithAWarning) {
    struct Case {
        const char* binWeight;
        const char* unitKg;
        bool warned;
    };
    // Packed weight is units times nominal weight: 8 x 49 = 392 kg is 98 % of 400 and warns, while
    // 8 x 48.5 = 388 kg is 97 % and does not. A bin weight of 0 leaves nothing to take a
    // percentage of, and no warning is expected.
    for (const Case& c : {Case{"400", "49", true}, Case{"400", "48.5", false}, Case{"0", "49", false}}) {
        // All three values are written afresh in each pass, so no case depends on what an earlier
        // one left.
        Exec(std::string("UPDATE tblItems SET ItemWeight = ") + c.binWeight + " WHERE ItemXID = 3306;" +
             "UPDATE tblProduce SET PackCount = 8 WHERE ProduceXID = 3206;" +
             "UPDATE tblContainerEstWeight SET NominalUnitsContained = " + c.unitKg +
             " WHERE ItemTypeID = 100110 AND ProduceTypeID = 102");
        std::vector<Event> events = {Event::Enter()};
        // The key is scripted only when a warning should wait for it, so the event count below
        // also confirms that the warning held the screen until it was acknowledged.
        if (c.warned) events.push_back(Event::Key("x"));
        UseTerminal(events);
        const std::optional<clsBatch> picked = intake::frmSelectBatch();
        ASSERT_TRUE(picked.has_value()) << c.unitKg;
        EXPECT_EQ(picked->BatchRef, "BT03002");
        // A pick from the list prints the warning in attribute 9; the path through a scanned bin
        // further down uses attribute 1 on the same row.
        EXPECT_EQ(PrintedAt(12, 9), c.warned ? Texts{"Batch fully packed!"} : Texts{}) << c.binWeight << c.unitKg;
        EXPECT_EQ(PrintedAt(13, 25), c.warned ? Texts{"Press any key to continue..."} : Texts{});
        EXPECT_EQ(EventsLeft(), 0u);

        // The same batch through one of its bins warns in the scan's attributes.
        events = {Event::Scan("XC01301003306")};
        if (c.warned) events.push_back(Event::Key("x"));
        // Starts a new script and a new trace, so the texts checked below come from the scan and
        // not from the pick before it.
        UseTerminal(events);
        EXPECT_EQ(intake::frmSelectBatch()->BatchRef, "BT03002");
        EXPECT_EQ(PrintedAt(12, 1), c.warned ? Texts{"Batch fully packed!"} : Texts{});
        EXPECT_EQ(EventsLeft(), 0u);
    }
}

// A batch that cannot be created is reported, nothing is handed on, and the terminal
// session goes on: the menu is shown again.
TEST_F(BatchScreens, AFailedCreationKeepsTheSessionAndGivesNone) {
    // Makes the insert fail inside the database: a new batch gets a key above 100501, while the
    // six rows on file satisfy the check, as PostgreSQL demands before it accepts the constraint.
    Exec("ALTER TABLE tblBatches ADD CONSTRAINT no_new_batches CHECK (BatchXID <= 100501)");
    UseTerminal({Event::Scan("XB01201003304"), Event::Key("x")});

    EXPECT_EQ(intake::frmSelectBatch(), std::nullopt);

    // Unlike a lost terminal, which clears this flag, a database error leaves it set.
    EXPECT_TRUE(intake::RFSessionOK);
    EXPECT_EQ(PrintedAt(11, 9), Texts{"error creating batch"});
    EXPECT_EQ(PrintedAt(12, 25), Texts{"Press any key to continue..."});
    EXPECT_EQ(BatchCount(), "6");
    EXPECT_EQ(BatchOfBin("003304"), "<null>");
    EXPECT_EQ(EventsLeft(), 0u);
    const Texts logged = LoggedTexts();
    // Stops the test unless there is exactly one entry, because the next line indexes the list.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[CreateBatch()] ", 0), 0u) << logged[0];
}

TEST_F(BatchScreens, ALostTerminalEndsTheSelectionWithNone) {
    // The terminal is lost at three different waits: on the list after the highlight moved, at the
    // typed barcode entry opened by 1, and at the question about the open batch.
    for (const std::vector<Event>& events :
         {std::vector<Event>{Event::FKey("24"), Event::Lost(18)}, std::vector<Event>{Event::Key("1"), Event::Lost(18)},
          std::vector<Event>{Event::Scan("XA01101003307"), Event::Lost(18)}}) {
        // The flag outlives a call and the previous pass left it false, so it is set again before
        // each script.
        intake::RFSessionOK = true;
        UseTerminal(events);
        EXPECT_EQ(intake::frmSelectBatch(), std::nullopt);
        EXPECT_FALSE(intake::RFSessionOK);
        // This matters most for the third script, where 003307 was scanned and the question went
        // unanswered: the bin must neither join BT03001 nor get a new batch.
        EXPECT_EQ(BatchOfBin("003307"), "<null>");
        EXPECT_EQ(BatchCount(), "6");
    }
}

}  // namespace
}  // namespace ostrel::testing
