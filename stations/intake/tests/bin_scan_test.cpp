// The bin packing screen on the demo rows: which labels it takes, the bin it hands over, and
// that it ends when the terminal is lost.

#include <algorithm>

#include "stations/intake/tests/bin_fixture.h"

namespace ostrel::testing {
namespace {

class BinScan : public BinPackingTest {
protected:
    // Runs the screen for BT00001; the bin's number and line, or "none".
    std::string ScanWith(std::vector<Event> events) {
        clsBatch batch = Batch(kBatchA);
        UseTerminal(std::move(events));
        const std::optional<clsPackedBin> bin = intake::frmScanPackedBin(batch);
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
        return bin ? bin->BinNumber + " " + bin->LineNumberDetails.LineNumber : "none";
    }
    std::string BatchState() const {
        return Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = 100501")[0];
    }
};

TEST_F(BinScan, ShowsTheActiveBatchAtTheFoot) {
    ScanWith({Event::Key(".")});
    const Texts expected = {"screen",
                            "|[Scan Bin]          |",
                            "|                    |",
                            "|Scan the bin barcod>|",
                            "|                    |",
                            "|1 - Manual Entry    |",
                            "|2 - Finalise Batch >|",
                            "|. - Cancel          |",
                            "|                    |",
                            "|                    |",
                            "|                    |",
                            "|                    |",
                            "|____________________|",
                            "|Active Batch: BT000>|",
                            "|Grower: 011  Block:>|",
                            "|Bins:1  Var: GALA   |",
                            "|                    |"};
    const Texts& lines = rfterm::TranscriptLines();
    const auto first = std::find(lines.begin(), lines.end(), "screen");
    ASSERT_GE(lines.end() - first, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(Texts(first, first + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(Traced("print 0 2 1 \"Scan the bin barcode...\"").size(), 1u);
    EXPECT_EQ(Traced("print 0 6 17 \". - Cancel\"").size(), 1u);
}

TEST_F(BinScan, TakesPackedBinLabelsOnly) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        const char* result;
        Texts printed;
        const char* traced = "";  // a print line of the transcript, attributes and all
    };
    const Case cases[] = {
        {"a pallet label", {Event::Scan("Z01000001"), Event::Key("x"), Event::Key(".")}, "none", {"Invalid barcode"}},
        {"a raw-bin label",
         {Event::Scan("X101101000001"), Event::Key("x"), Event::Key(".")},
         "none",
         {"Invalid barcode"}},
        {"a line-code label", {Event::Scan("L05"), Event::Key("x"), Event::Key(".")}, "none", {"Invalid barcode"}},
        {"a finalised bin",
         {Event::Scan("Y05005003"), Event::Key("x"), Event::Key(".")},
         "none",
         {"Bin Number:  005003", "Line Number: 05", "You cannot alter", "a finalised bin!"}},
        {"a line not on file",
         {Event::Scan("Y99005020"), Event::Key("x"), Event::Key(".")},
         "none",
         {"Line number not found!"}},
        {"a bin on file",
         {Event::Scan("Y51005002"), Event::Enter()},
         "B005002 51",
         {"ENTER - Continue"},
         "print 0 7 8 \"1 - Use alt. line number...\""},
        {"a new bin",
         {Event::Scan("Y05005030"), Event::Enter()},
         "005030 05",
         {"Bin has been created."},
         "print 0 8 9 \"1 - Use alt. line number...\""},
        {"a typed label", {Event::Key("1"), Event::Text("Y51005002"), Event::Enter()}, "B005002 51", {}},
        {"another line chosen",
         {Event::Scan("Y51005002"), Event::Key("1"), Event::Scan("L52")},
         "B005002 52",
         {"[Scan Line Number]"}},
        {"the line scan cancelled",
         {Event::Scan("Y51005002"), Event::Key("1"), Event::Key(".")},
         "B005002 51",
         {"[Scan Line Number]"}},
        {"a scan at the line prompt", {Event::Scan("Y51005002"), Event::Scan("L52"), Event::Enter()}, "B005002 51", {}},
        {"Enter alone typed or as reject",
         {Event::Key("1"), Event::Enter(), Event::Key("2"), Event::Enter(), Event::Key(".")},
         "none",
         {"enter reject"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanWith(c.events), c.result) << c.name;
        for (const std::string& text : c.printed) EXPECT_TRUE(Printed(text)) << c.name << ": " << text;
        if (*c.traced) {
            EXPECT_EQ(Traced(c.traced).size(), 1u) << c.name;
        }
        EXPECT_EQ(BatchState(), "P") << c.name;
    }
    // The new bin was written, with the line's item type; the bin of the unknown line was not.
    EXPECT_EQ(Column("SELECT OtherCode || ' ' || ItemTypeID || ' ' || ItemStatusStr FROM tblItems WHERE OtherCode IN "
                     "('B005020', 'B005030')"),
              (Texts{"B005030 100110 PCB"}));
}

// A bin that could not be written is not announced, nor handed over.
TEST_F(BinScan, ABinThatCouldNotBeCreatedIsNotHandedOver) {
    Exec("DELETE FROM tblAutoIDMeta WHERE TableName = 'tblItems'");
    EXPECT_EQ(ScanWith({Event::Scan("Y05005040"), Event::Key(".")}), "none");
    EXPECT_FALSE(Printed("Bin has been created."));
    EXPECT_EQ(Count("tblItems WHERE OtherCode = 'B005040'"), "0");
    EXPECT_NE(LoggedErrors(), "0");
}

// Anything but Enter alone after "2" finalises the batch, when the batch lets itself be.
TEST_F(BinScan, FinalisesTheBatchOnAnyRejectEntry) {
    // Without its raw bin counted the batch is refused.
    // Written behind the database's back: it keeps the count with the bins otherwise.
    Exec(
        "SELECT SetStoredTotalsTriggers(false); UPDATE tblBatches SET _TotalUnitCount = 0 WHERE BatchXID = 100501; "
        "SELECT SetStoredTotalsTriggers(true)");
    EXPECT_EQ(ScanWith({Event::Key("2"), Event::Text("12"), Event::Key("x"), Event::Key(".")}), "none");
    EXPECT_TRUE(Printed("Cannot finalise batch:"));
    EXPECT_EQ(BatchState(), "P");

    // Raw product on file, with the demo's nominal carton weight that the batch's figures need.
    Exec("UPDATE tblBatches SET _TotalUnitCount = 1 WHERE BatchXID = 100501");
    EXPECT_EQ(ScanWith({Event::Key("2"), Event::Text("12")}), "none");
    EXPECT_EQ(BatchState(), "F");
}

// Wherever the terminal is lost, the screen ends without a bin and without finalising.
TEST_F(BinScan, ALostTerminalEndsTheScreenWithNoBin) {
    const std::vector<Event> cases[] = {
        {Event::Lost(1)},
        {Event::Key("1"), Event::Lost(1)},
        {Event::Key("2"), Event::Lost(1)},
        {Event::Scan("Y05005050"), Event::Lost(1)},
        {Event::Scan("Y05005050"), Event::Key("1"), Event::Lost(1)},
    };
    for (const auto& events : cases) {
        EXPECT_EQ(ScanWith(events), "none") << rfterm::Describe(events.back());
        EXPECT_LE(Traced("-> lost").size(), 2u) << events.size();
        EXPECT_EQ(BatchState(), "P");
    }
}

}  // namespace
}  // namespace ostrel::testing
