// Raw-bin scanning into a receival, on the demo rows: the open receival RCV00002 of Vellory
// Farms (block 2, line 06, bins 000101 of 380 and 000102 unweighed) and a new receival
// without bins. Barcodes: X, block, grower, line, bin number.

#include <random>

#include "domain/batch.h"
#include "domain/raw_receival.h"
#include "platform/rfterm/testing.h"
#include "stations/intake/screens.h"
#include "stations/intake/tests/receival_fixture.h"

namespace ostrel::testing {
namespace {

// The tests drive the scanning screen with scripted events and then compare two things: what the
// operator was told, through Messages, and what was written, through State for one receival and
// RawRows for the whole table. State follows the links between rows, so a row stored without its
// links shows up in RawRows only.
class ReceivalScan : public ReceivalScreens {
protected:
    void SetUp() override {
        ReceivalScreens::SetUp();
        // The counts are taken after the demo rows are loaded, so RawRows reports differences and
        // does not depend on how many rows the demo holds.
        rawBins_ = RawCount("tblItems WHERE ItemStatusStr = 'RWU'");
        produce_ = RawCount("tblProduce");
    }

    clsRawReceival OpenReceival() {
        clsRawReceival receival;
        // An ASSERT macro cannot stand in a function that returns a value, because it returns
        // without one. A failed load is reported here and the test runs on.
        EXPECT_TRUE(receival.LoadReceival(kOpenReceival));
        return receival;
    }
    clsRawReceival NewReceival() {
        clsRawReceival receival;
        receival.ToStoreLocationID = 100102;
        receival.ToStoreOnSiteLocationID = 100102;
        EXPECT_TRUE(receival.CreateReceival());
        return receival;
    }

    // The receival's sender, its produce (bins/weight/summary bins) and its bins (number:weight).
    Texts State(double receivalID) const {
        const std::string id = std::to_string(static_cast<long long>(receivalID));
        Texts state = Column("SELECT 'from ' || FromEntityID FROM tblReceivals WHERE ReceivalXID = " + id);
        // A produce row is reached through its summary, so the text sets the produce's own count
        // beside the summary's quantity: "3/780.5/3" means that both say 3 bins. The query asks
        // for no order, which is enough while a receival has one produce row.
        for (const std::string& row :
             Column("SELECT p.PackCount || '/' || p.ProdWeight || '/' || s.Qty FROM tblProduce p JOIN tblSummProduce "
                    "sp USING (ProduceXID) JOIN tblSummary s USING (SummaryXID) JOIN tblSummReceivals sr USING "
                    "(SummaryXID) WHERE sr.ReceivalXID = " +
                    id))
            state.push_back("produce " + row);
        // Sorting by bin number gives the lists a fixed order to be compared in.
        for (const std::string& row :
             Column("SELECT i.OtherCode || ':' || i.ItemWeight FROM tblItems i JOIN tblSummItems si USING (ItemXID) "
                    "JOIN tblSummReceivals sr USING (SummaryXID) WHERE sr.ReceivalXID = " +
                    id + " ORDER BY i.OtherCode"))
            state.push_back("bin " + row);
        return state;
    }
    // The raw bins and produce rows added since the test began, whatever their receival.
    std::string RawRows() const {
        // A scan that adds a bin to produce already there gives "+1/+0", the first bin of a
        // receival "+1/+1" and a refused one "+0/+0".
        return "+" + std::to_string(RawCount("tblItems WHERE ItemStatusStr = 'RWU'") - rawBins_) + "/+" +
               std::to_string(RawCount("tblProduce") - produce_);
    }
    int RawCount(const std::string& fromWhere) const { return std::stoi(Count(fromWhere)); }

    // What the screen told the operator about the scan, in order.
    Texts Messages() const {
        // These prompts and menu lines are part of the screen's routine and say nothing about the
        // scan, so they are left out by their exact text.
        static const char* const routine[] = {"Press any key to continue...", "1 - Validate Receival", ". - Main Menu",
                                              "1 - Manual Entry", ". - Finish"};
        Texts out;
        for (const std::string& line : rfterm::TranscriptLines()) {
            if (line.rfind("print 0 ", 0) != 0) continue;
            // For the line print 0 7 17 "Bin found - updating." the row is read from the ninth
            // character on, which gives 7, and the text is what stands between the two quotes.
            const size_t quote = line.find('"');
            const std::string text = line.substr(quote + 1, line.size() - quote - 2);
            const int row = std::stoi(line.substr(8));
            // Rows above 5 hold the title and the menu. The bin number and the weights are dropped
            // too, which leaves the messages.
            if (row < 5 || text.empty() || text.rfind("Bin Number: ", 0) == 0 ||
                text.rfind("Current Bin Weight: ", 0) == 0 || text == "New Bin Weight:")
                continue;
            if (std::find(std::begin(routine), std::end(routine), text) != std::end(routine)) continue;
            out.push_back(text);
        }
        return out;
    }

    // Scans into the receival: the events after the scan, then "." and "." to leave.
    void Scan(clsRawReceival& receival, const std::string& barcode, std::vector<Event> answers) {
        // The screen reads its events strictly in order: the scan, the answers to what it asks, a
        // dot that ends scanning and a dot that leaves the finish menu. With an answer too few, a
        // closing dot would be taken as the reply to a message.
        answers.insert(answers.begin(), Event::Scan(barcode));
        answers.push_back(Event::Key("."));
        answers.push_back(Event::Key("."));
        UseTerminal(std::move(answers), 30, 16);
        intake::frmScanBinNumber(receival);
    }

private:
    int rawBins_ = 0;
    int produce_ = 0;
};

// One scan of each outcome: what the operator is told and what stands written afterwards.
struct ScanCase {
    const char* name;
    bool openReceival;  // else a new receival without bins
    const char* barcode;
    std::vector<Event> answers;  // the weight, then a key for each message
    Texts messages;
    // Left empty, it stands for the state read before the scan, which must then be unchanged.
    Texts state;          // of the receival; "" rows of the new one's sender and produce are filled below
    const char* rawRows;  // raw bins / produce rows on file afterwards
};

// GoogleTest finds this function by the type of its argument and prints the case's name in a
// failure, where it would otherwise print the bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

// The base is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in the Test class a second time.
class ScanOutcome : public ReceivalScan, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanOutcome, TellsAndWritesAsTheTableSays) {
    const ScanCase& c = GetParam();
    clsRawReceival receival = c.openReceival ? OpenReceival() : NewReceival();
    // The state must be read before the scan, as it is what the refused cases are compared with.
    const Texts before = State(receival.ReceivalID);

    Scan(receival, c.barcode, c.answers);

    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(EventsLeft(), 0u) << "one key for each message";
    EXPECT_EQ(State(receival.ReceivalID), c.state.empty() ? before : c.state);
    EXPECT_EQ(RawRows(), c.rawRows);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// An empty text is Enter pressed alone. At the weight prompt it keeps a known bin's weight and
// stores a new bin with 0.
const Event kEnter = Event::Text("");
const Event kKey = Event::Key("x");
const Texts kUnchanged;  // the state from before the scan

INSTANTIATE_TEST_SUITE_P(
    RawBinScan, ScanOutcome,
    ::testing::Values(
        ScanCase{"NotARawBinLabel", true, "Z01000001", {kKey}, {"Invalid barcode"}, kUnchanged, "+0/+0"},
        ScanCase{"LineCodeNotFound", false, "X101199000201", {kKey}, {"Line code not found !"}, kUnchanged, "+0/+0"},
        ScanCase{"FirstBinEnterAlone",
                 false,
                 "X101106000201",
                 {kEnter},
                 {"Bin not found - adding."},
                 {"from 100011", "produce 1/0/1", "bin 000201:0"},
                 "+1/+1"},
        ScanCase{"FirstBinWeighed",
                 false,
                 "X101106000201",
                 {Event::Text("412")},
                 {"Bin not found - adding."},
                 {"from 100011", "produce 1/412/1", "bin 000201:412"},
                 "+1/+1"},
        ScanCase{"LineDetailsMismatch", true, "X201201000103", {kKey}, {"Line details mismatch"}, kUnchanged, "+0/+0"},
        ScanCase{"BlockNumberMismatch", true, "X301206000103", {kKey}, {"Block number mismatch"}, kUnchanged, "+0/+0"},
        ScanCase{"AnotherBinWeighed",
                 true,
                 "X201206000103",
                 {Event::Text("400.5")},
                 {"Bin not found - adding."},
                 {"from 100012", "produce 3/780.5/3", "bin 000101:380", "bin 000102:0", "bin 000103:400.5"},
                 "+1/+0"},
        ScanCase{"AnotherBinEnterAlone",
                 true,
                 "X201206000103",
                 {kEnter},
                 {"Bin not found - adding."},
                 {"from 100012", "produce 3/380/3", "bin 000101:380", "bin 000102:0", "bin 000103:0"},
                 "+1/+0"},
        ScanCase{"BinOnFileEnterAlone",
                 true,
                 "X201206000101",
                 {kEnter},
                 {"Bin found - updating."},
                 {"from 100012", "produce 2/380/2", "bin 000101:380", "bin 000102:0"},
                 "+0/+0"},
        ScanCase{"BinOnFileReweighed",
                 true,
                 "X201206000101",
                 {Event::Text("420")},
                 {"Bin found - updating."},
                 {"from 100012", "produce 2/420/2", "bin 000101:420", "bin 000102:0"},
                 "+0/+0"},
        // A bin weighed into another receival is refused, not re-weighed into this one.
        ScanCase{"BinOfAnotherReceival",
                 true,
                 "X201206000001",
                 {kKey},
                 {"Bin already in ", "receival RCV00001"},
                 kUnchanged,
                 "+0/+0"},
        ScanCase{"FirstBinOfAnotherReceival",
                 false,
                 "X101106000101",
                 {kKey},
                 {"Bin already in ", "receival RCV00002"},
                 kUnchanged,
                 "+0/+0"},
        // A weight that is no number writes nothing, not even a first bin's produce.
        ScanCase{"WeightNotANumber",
                 true,
                 "X201206000103",
                 {Event::Text("1-2"), kKey},
                 {"Bin not found - adding.", "Invalid entry! Try again."},
                 kUnchanged,
                 "+0/+0"},
        ScanCase{"FirstBinWeightNotANumber",
                 false,
                 "X101106000201",
                 {Event::Text("."), kKey},
                 {"Bin not found - adding.", "Invalid entry! Try again."},
                 kUnchanged,
                 "+0/+0"},
        // A scan at the weight prompt is no weight: the prompt refuses it aloud and waits on,
        // and Enter then keeps the bin's weight.
        ScanCase{"ANumberScannedForTheWeight",
                 true,
                 "X201206000101",
                 {Event::Scan("1E39"), kEnter},
                 {"Bin found - updating."},
                 kUnchanged,
                 "+0/+0"},
        ScanCase{"ALabelScannedForTheWeight",
                 true,
                 "X201206000101",
                 {Event::Scan("X201206000102"), kEnter},
                 {"Bin found - updating."},
                 kUnchanged,
                 "+0/+0"}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST_F(ReceivalScan, TheScreenShowsTheBinAndAsksForItsWeight) {
    clsRawReceival receival = OpenReceival();
    UseTerminal({Event::Scan("X201206000101")}, 30, 16);  // the terminal is lost at the weight

    intake::frmScanBinNumber(receival);

    // What stood on the screen when the weight was asked for.
    Texts printed;
    // Collecting stops at the first weight prompt, so later prints cannot hide a line that came
    // too late for the operator to see.
    for (const std::string& line : rfterm::TranscriptLines()) {
        if (line.rfind("prompt 6", 0) == 0) break;
        if (line.rfind("print ", 0) == 0) printed.push_back(line);
    }
    EXPECT_EQ(printed, (Texts{"print 0 0 5 \"[Scan Bins - RCV00002]\"", "print 0 2 1 \"1 - Manual Entry\"",
                              "print 0 3 17 \". - Finish\"", "print 0 15 1 \"\"", "print 0 4 8 \"\"",
                              "print 0 5 17 \"Bin Number: 000101\"", "print 0 7 17 \"Bin found - updating.\"",
                              "print 0 9 17 \"Current Bin Weight: 380\"", "print 0 10 17 \"New Bin Weight:\""}));
    // One prompt in the trace shows that the screen did not ask again after the terminal was lost.
    EXPECT_EQ(Traced("prompt 6"), (Texts{"prompt 6 20 10 273 \"\""}));
    // The bin had been found and shown by then, yet nothing is written until the weight is
    // answered, so 000101 keeps its 380.
    EXPECT_EQ(State(kOpenReceival), (Texts{"from 100012", "produce 2/380/2", "bin 000101:380", "bin 000102:0"}));
    EXPECT_FALSE(intake::RFSessionOK);
}

TEST_F(ReceivalScan, UnknownLineAndGrowerOfAnotherSenderGiveThreeMessages) {
    clsRawReceival receival = OpenReceival();
    Scan(receival, "X199999000103", {kKey, kKey, kKey});

    EXPECT_EQ(Messages(), (Texts{"Line code not found !", "Grower not found !", "Grower mismatch"}));
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_EQ(RawRows(), "+0/+0");
}

TEST_F(ReceivalScan, LaterBinsMustComeFromTheFirstBinsGrower) {
    clsRawReceival receival = NewReceival();
    // The first bin fixes the receival's sender as 100011, the grower 011 of the label.
    Scan(receival, "X101106000201", {Event::Text("300")});
    // Grower 012 is refused with one key, and scanning goes on in the same run. The next label
    // starts with a small x and is taken, which brings the produce to 300 + 310 = 610.
    UseTerminal({Event::Scan("X101206000202"), kKey, Event::Scan("x101106000202"), Event::Text("310"), Event::Key("."),
                 Event::Key(".")},
                30, 16);
    intake::frmScanBinNumber(receival);

    // The messages are those of the second run only, as its UseTerminal began a new transcript.
    EXPECT_EQ(Messages(), (Texts{"Grower mismatch", "Bin not found - adding."})) << "the prefix in either case";
    EXPECT_EQ(State(receival.ReceivalID),
              (Texts{"from 100011", "produce 2/610/2", "bin 000201:300", "bin 000202:310"}));
    // One row with block 1 shows that the second bin joined the first one's produce and did not
    // start another, and that the block came from the label.
    EXPECT_EQ(Column("SELECT BlockNum FROM tblProduce WHERE ReceivalXID = " +
                     std::to_string(static_cast<long long>(receival.ReceivalID))),
              (Texts{"1"}));
}

TEST_F(ReceivalScan, BlockNumbersMatchWhateverTheirLetterCase) {
    // The stored block is a small letter and the label below carries a capital one. Were the two
    // compared exactly, the scan would end in a block mismatch and add no bin.
    Exec("UPDATE tblProduce SET BlockNum = 'a' WHERE ProduceXID = 102201");
    clsRawReceival receival = OpenReceival();
    Scan(receival, "XA01206000103", {Event::Text("5")});

    EXPECT_EQ(Messages(), (Texts{"Bin not found - adding."}));
    EXPECT_EQ(RawRows(), "+1/+0");
}

TEST_F(ReceivalScan, KeyingTheBarcodeIsAScanAndEnterAloneIsNothing) {
    clsRawReceival receival = OpenReceival();
    // The first "1" opens the entry and Enter alone goes back with nothing looked up. The second
    // "1" takes a typed barcode, which then follows the path of a scan up to the weight of 7, so
    // the total becomes 380 + 7 = 387.
    UseTerminal({Event::Key("1"), kEnter, Event::Key("1"), Event::Text("X201206000103"), Event::Text("7"),
                 Event::Key("."), Event::Key(".")},
                30, 16);
    intake::frmScanBinNumber(receival);

    // Two entry prompts, each with its arrow, show that the empty entry returned to the menu and
    // that "1" had to be pressed again.
    EXPECT_EQ(Traced("prompt 18 3 2 17").size(), 2u);
    EXPECT_EQ(Traced("print 0 2 25 \"->\"").size(), 2u);
    EXPECT_EQ(Messages(), (Texts{"Bin not found - adding."}));
    EXPECT_EQ(State(kOpenReceival),
              (Texts{"from 100012", "produce 3/387/3", "bin 000101:380", "bin 000102:0", "bin 000103:7"}));
    EXPECT_EQ(EventsLeft(), 0u);
}

// The finish: "1" shows the validation and leaves; another answer goes back to scanning.
TEST_F(ReceivalScan, FinishOffersTheValidation) {
    clsRawReceival receival = OpenReceival();
    // The first dot opens the finish menu, and "x" goes back to scanning. The second dot opens the
    // menu again, "1" shows the validation, and the last key closes it without another dot.
    UseTerminal({Event::Key("."), Event::Key("x"), Event::Key("."), Event::Key("1"), kKey}, 30, 16);
    intake::frmScanBinNumber(receival);

    EXPECT_EQ(Traced("prompt 1 20 15 17").size(), 2u);
    EXPECT_EQ(Traced("print 0 0 5 \"[Validate Receival - RCV00002]\"").size(), 1u);
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_TRUE(intake::RFSessionOK);
}

// A receival linked to a batch before its first bin: the bin's produce joins the batch,
// which drops its place-holder link and takes the bin's weight.
TEST_F(ReceivalScan, TheFirstBinJoinsTheReceivalsBatch) {
    clsRawReceival receival = NewReceival();
    clsBatch batch;
    ASSERT_TRUE(batch.CreateBatch(&receival, nullptr));
    batch.CreateLinkToReceival(receival);
    // Asserted before the scan, so that the count of 0 further down means the link was removed and
    // not that it was missing from the start.
    ASSERT_EQ(Count("tblBatchesReceivals"), "1");

    Scan(receival, "X101106000201", {Event::Text("350")});

    EXPECT_EQ(Count("tblSummBatch WHERE BatchXID = " + batch.BatchID), "1");
    EXPECT_EQ(Count("tblBatchesReceivals"), "0");
    // With a single bin in the batch, its weight, grower and unit count must be exactly those of
    // the bin: 350, 100011 and 1.
    EXPECT_EQ(Column("SELECT RawBatchWeight || '/' || GrowerEntityID || '/' || _TotalUnitCount FROM tblBatches "
                     "WHERE BatchXID = " +
                     batch.BatchID),
              (Texts{"350/100011/1"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// Scans from a faulty or hostile scanner reach SQL only as quoted text: each is refused or
// looked up, nothing is written and no statement fails.
TEST_F(ReceivalScan, HostileScansWriteNothingAndBreakNoStatement) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The remainder
    // of 255 plus 1 stays between 1 and 255, which keeps out the zero byte that would end a C
    // string early.
    std::mt19937 random(20261214);
    std::string bytes = "X";
    while (bytes.size() < 40) bytes.push_back(static_cast<char>(1 + random() % 255));
    // Unlike the string above, this one is random from its first byte, so it exercises a scan that
    // does not begin with the label's prefix.
    std::string noPrefix;
    while (noPrefix.size() < 40) noPrefix.push_back(static_cast<char>(1 + random() % 255));
    // The scan has 4 + 190 + 6 = 200 characters against the 13 of a real label, with a normal
    // beginning and a normal bin number at its ends.
    const std::string longScan = "X101" + std::string(190, '9') + "000201";
    for (const std::string& scan : {std::string("X1011'6000201"), std::string("X1'1106000201"),
                                    std::string("X101'; DROP TABLE tblItems; --000201"), longScan, bytes, noPrefix}) {
        clsRawReceival receival = OpenReceival();
        // Up to three messages can follow a scan, so three keys are supplied. How many are used
        // differs from scan to scan, so the events left over are not checked.
        Scan(receival, scan, {kKey, kKey, kKey});
        EXPECT_FALSE(Messages().empty()) << scan;
        EXPECT_EQ(RawRows(), "+0/+0") << scan;
    }
    // Reading the bins again also proves that the table named in the DROP text is still there with
    // its rows.
    EXPECT_EQ(State(kOpenReceival), (Texts{"from 100012", "produce 2/380/2", "bin 000101:380", "bin 000102:0"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A lost terminal ends the screen wherever it waits, and nothing is written for the bin.
TEST_F(ReceivalScan, ALostTerminalEndsTheScreenWhereverItWaits) {
    struct Case {
        const char* where;
        std::vector<Event> events;
    };
    // The events go to the terminal as they stand, without the two dots that Scan adds, so the
    // loss is the last thing the screen gets to read.
    for (const Case& c :
         {Case{"at the scan", {Event::Lost(1)}}, Case{"at the manual entry", {Event::Key("1"), Event::Lost(1)}},
          Case{"at the weight", {Event::Scan("X201206000103"), Event::Lost(1)}},
          Case{"at a message", {Event::Scan("Z1"), Event::Lost(1)}},
          Case{"at the finish", {Event::Key("."), Event::Lost(1)}}}) {
        // The loss in the round before cleared the flag, so each round must set it again for its
        // own check to mean something.
        intake::RFSessionOK = true;
        clsRawReceival receival = OpenReceival();
        UseTerminal(c.events, 30, 16);
        intake::frmScanBinNumber(receival);
        EXPECT_FALSE(intake::RFSessionOK) << c.where;
        EXPECT_EQ(Traced("-> lost").size(), 1u) << c.where << ": no wait after the loss";
        EXPECT_EQ(RawRows(), "+0/+0") << c.where;
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel::testing
