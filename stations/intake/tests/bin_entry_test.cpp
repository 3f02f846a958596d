// Bin weight and percent-full entry on the real database: the worked examples, the two modes
// side by side, refused entries, a lost terminal and writes that stand or fall together.

#include "stations/intake/menu_flows.h"
#include "stations/intake/tests/bin_fixture.h"

namespace ostrel::testing {
namespace {

using intake::frmEnterBinPctFull;
using intake::frmEnterBinProduceWeight;

class BinEntry : public BinPackingTest {};

// The weight entry gives this line the typed total less the other entries, then re-shares
// every entry of the bin against the new total.
TEST_F(BinEntry, WeightEntryResharesTheBin) {
    struct Weighed {
        const char* line;
        float weight;
    };
    struct Case {
        const char* name;
        std::vector<Weighed> before;  // entries of BT00001, made in this order
        const char* line;             // the line now entered
        const char* typed;
        Texts shown;  // this line's weight, the bin's total before
        Texts after;
        const char* message;
    };
    const Case cases[] = {
        {"an empty bin",
         {},
         "51",
         "380",
         {"This Line Weight  : 0", "Total Other Weight: 0"},
         {"100501|51|P|380|1|1|PMU"},
         "The bin is full!"},
        {"a second line",
         {{"51", 100}},
         "52",
         "250",
         {"This Line Weight  : 0", "Total Other Weight: 100"},
         {"100501|51|P|250|0.4|0.4|PMU", "100501|52|P|250|0.6|0.6|PMU"},
         "Bin not yet full."},
        {"the same total again",
         {{"51", 100}, {"52", 150}},
         "52",
         "250",
         {"This Line Weight  : 150", "Total Other Weight: 250"},
         {"100501|51|P|250|0.4|0.4|PMU", "100501|52|P|250|0.6|0.6|PMU"},
         "Bin not yet full."},
        {"more than a full bin",
         {{"51", 300}},
         "52",
         "400",
         {"This Line Weight  : 0", "Total Other Weight: 300"},
         {"100501|51|P|400|0.75|0.75|PMU", "100501|52|P|400|0.25|0.25|PMU"},
         "The bin is overpacked!"},
    };
    int n = 60;
    for (const Case& c : cases) {
        const std::string number = "0000" + std::to_string(n++);
        clsPackedBin bin = Bin(number, c.line);
        float total = 0;
        for (const Weighed& w : c.before) total += w.weight;
        for (const Weighed& w : c.before) AddWeight(bin, kBatchA, w.line, w.weight, total);
        bin.LoadBin(number);
        clsBatch batch = Batch(kBatchA);
        UseTerminal({Event::Text(c.typed), Event::Key(".")});

        frmEnterBinProduceWeight(bin, batch);

        for (const std::string& text : c.shown) EXPECT_TRUE(Printed(text)) << c.name << ": " << text;
        EXPECT_EQ(Entries("B" + number), c.after) << c.name;
        EXPECT_EQ(Traced("print 0 6 1 \"" + std::string(c.message) + "\"").size(), 1u) << c.name;
        EXPECT_EQ(Traced("tone \"Alarm3.wav\"").size(), std::string(c.message) == "The bin is full!" ? 1u : 0u);
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.name;
    }
}

// The percent entry gives this batch's entry the difference between the typed percentage and
// the line's current one over every batch; the other entries stay as they are.
TEST_F(BinEntry, PercentEntryTakesTheDifferenceForTheActiveBatch) {
    clsPackedBin bin = Bin("000070", "05");
    AddPercent(bin, kBatchA, "05", 30);
    struct Step {
        const char* typed;
        const char* shown;  // the line's current percentage
        Texts after;
        const char* message;
    };
    const Step steps[] = {
        {"50", "Current % Full: 30", {"100501|05|F|380|0.3|0.3|PMU", "5001|05|F|380|0.2|0.2|PMU"}, nullptr},
        {"60", "Current % Full: 50", {"100501|05|F|380|0.3|0.3|PMU", "5001|05|F|380|0.3|0.3|PMU"}, nullptr},
        {"45", "Current % Full: 60", {"100501|05|F|380|0.3|0.3|PMU", "5001|05|F|380|0.15|0.15|PMU"}, nullptr},
        {"30",
         "Current % Full: 45",
         {"100501|05|F|380|0.3|0.3|PMU", "5001|05|F|380|0.15|0.15|PMU"},
         "Invalid entry! Try again."},
    };
    for (const Step& s : steps) {
        bin.LoadBin("000070");
        bin.LineNumberDetails = Line("05");
        clsBatch batch = Batch(kBatchB);
        UseTerminal({Event::Text(s.typed), s.message ? Event::Enter() : Event::Key(".")});

        frmEnterBinPctFull(bin, batch);

        EXPECT_TRUE(Printed(s.shown)) << s.typed;
        EXPECT_EQ(Entries("B000070"), s.after) << s.typed;
        if (s.message) {
            EXPECT_EQ(Traced("print 0 7 1 \"Invalid entry! Try again.\"").size(), 1u);
            EXPECT_EQ(Traced("print 0 8 17 \"Batch % must be > 0.\"").size(), 1u);
        }
    }
}

// The two measuring modes on the same bin: what is typed, what the entry and the other
// entries receive, and what the validation compares.
TEST_F(BinEntry, EachModeStoresTheEntryItsOwnWay) {
    struct Case {
        bool percent;
        Texts after;
        const char* validation;
    };
    const Case cases[] = {
        {false, {"100501|51|P|250|0.4|0.4|PMU", "5001|52|P|250|0.6|0.6|PMU"}, "Max. Weight:          380"},
        {true, {"100501|51|F|380|0.4|0.4|PMU", "5001|52|F|380|0.5|0.5|PMU"}, "Current % Full:       90%"},
    };
    int n = 80;
    for (const Case& c : cases) {
        const std::string number = "0000" + std::to_string(n++);
        clsPackedBin bin = Bin(number, "52");
        if (c.percent)
            AddPercent(bin, kBatchA, "51", 40);
        else
            AddWeight(bin, kBatchA, "51", 100, 100);
        bin.LoadBin(number);
        clsBatch batch = Batch(kBatchB);
        UseTerminal({Event::Text(c.percent ? "50" : "250"), Event::Key(".")});

        if (c.percent)
            frmEnterBinPctFull(bin, batch);
        else
            frmEnterBinProduceWeight(bin, batch);

        EXPECT_EQ(Entries("B" + number), c.after) << c.percent;
        EXPECT_TRUE(Printed(c.validation)) << c.percent;
        EXPECT_TRUE(Printed(c.percent ? "[Enter % Full]" : "[Enter Bin Weight]"));
    }
}

// Menu 6 opens the percent entry for the mode "S" in either case, the weight entry for any
// other mode, the empty one included.
TEST_F(BinEntry, TheMeasuringModeChoosesTheEntry) {
    struct Case {
        const char* mode;
        const char* title;
    };
    for (const Case& c : {Case{"S", "[Enter % Full]"}, Case{"s", "[Enter % Full]"}, Case{"", "[Enter Bin Weight]"},
                          Case{"W", "[Enter Bin Weight]"}, Case{"SS", "[Enter Bin Weight]"}}) {
        intake::BinMeasuringMode = c.mode;
        // BT00001 chosen by its raw bin (a warning to acknowledge), a new bin, then leave each.
        UseTerminal({Event::Scan("X101101000001"), Event::Key("x"), Event::Scan("Y05005070"), Event::Enter(),
                     Event::Enter(), Event::Key(".")});
        intake::RunBinPacking();
        EXPECT_EQ(Traced(std::string("print 0 0 5 \"") + c.title + "\"").size(), 1u) << c.mode;
        EXPECT_EQ(Traced("print 0 0 5 \"[Scan Bin]\"").size(), 2u) << "the packing screen again, then left";
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u) << c.mode;
    }
}

// Text that is not a number, a figure too large for the bin and nothing at all are refused; a
// scan at the prompt is refused aloud by the prompt itself, which waits on for a figure. The
// entry on file is neither zeroed nor removed.
TEST_F(BinEntry, RefusedEntriesLeaveTheEntryAsItWas) {
    const Event refused[] = {Event::Text("-"),      Event::Text("5-5"),   Event::Scan("Y05000001"),
                             Event::Text("999999"), Event::Text("40000"), Event::Text("0")};
    for (const bool percent : {false, true}) {
        const std::string number = percent ? "000091" : "000090";
        clsPackedBin bin = Bin(number, "51");
        if (percent)
            AddPercent(bin, kBatchA, "51", 40);
        else
            AddWeight(bin, kBatchA, "51", 100, 100);
        const Texts before = Entries("B" + number);
        for (const Event& typed : refused) {
            bin.LoadBin(number);
            bin.LineNumberDetails = Line("51");
            clsBatch batch = Batch(kBatchA);
            UseTerminal({typed, Event::Enter()});

            percent ? frmEnterBinPctFull(bin, batch) : frmEnterBinProduceWeight(bin, batch);

            const size_t told = typed.kind == rfterm::EventKind::Scan ? 0u : 1u;
            EXPECT_EQ(Traced("print 0 7 1 \"Invalid entry! Try again.\"").size(), told) << rfterm::Describe(typed);
            EXPECT_EQ(
                Traced(percent ? "print 0 8 17 \"Batch % must be > 0.\"" : "print 0 8 17 \"Batch weight must be > 0.\"")
                    .size(),
                told);
            EXPECT_EQ(Traced("refused scan").size(), 1u - told) << rfterm::Describe(typed);
            EXPECT_EQ(Entries("B" + number), before) << rfterm::Describe(typed);
            EXPECT_EQ(LoggedErrors(), "0") << rfterm::Describe(typed);
            EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
        }
    }
}

// A terminal lost at the prompt or at the validation ends the entry: no endless asking again.
TEST_F(BinEntry, ALostTerminalEndsTheEntry) {
    for (const bool percent : {false, true}) {
        for (const bool atValidation : {false, true}) {
            const std::string number = std::string("0001") + (percent ? "1" : "0") + (atValidation ? "1" : "0");
            clsPackedBin bin = Bin(number, "51");
            clsBatch batch = Batch(kBatchA);
            std::vector<Event> events;
            if (atValidation) events.push_back(Event::Text("50"));
            events.push_back(Event::Lost(1));
            UseTerminal(events);

            percent ? frmEnterBinPctFull(bin, batch) : frmEnterBinProduceWeight(bin, batch);

            EXPECT_EQ(Entries("B" + number).size(), atValidation ? 1u : 0u) << percent << atValidation;
            EXPECT_LE(Traced("-> lost").size(), 3u) << percent << atValidation;
            EXPECT_EQ(LoggedErrors(), "0");
        }
    }
}

// A re-share that fails part way takes back the whole entry: the bin keeps the weights it had.
TEST_F(BinEntry, AFailedReshareWritesNothing) {
    clsPackedBin bin = Bin("000120", "52");
    AddWeight(bin, kBatchA, "51", 100, 100);
    AddWeight(bin, kBatchA, "05", 100, 200);  // the second entry refuses its new share
    Exec(
        "UPDATE tblProduce SET ProdWeight = 200, PackCount = 0.5 WHERE ProduceXID IN (SELECT ProduceXID FROM "
        "tblSummProduce JOIN tblSummItems USING (SummaryXID) JOIN tblItems USING (ItemXID) WHERE OtherCode = "
        "'B000120')");
    Exec(
        "UPDATE tblSummary SET Qty = 0.5 WHERE SummaryXID IN (SELECT SummaryXID FROM tblSummItems JOIN tblItems "
        "USING (ItemXID) WHERE OtherCode = 'B000120')");
    const std::string second = Column("SELECT max(SummaryXID) FROM tblSummary")[0];
    Exec(
        "CREATE FUNCTION refuse_share() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'share refused'; END $$; "
        "CREATE TRIGGER refuse_share BEFORE UPDATE ON tblSummary FOR EACH ROW WHEN (OLD.SummaryXID = " +
        second + ") EXECUTE FUNCTION refuse_share()");
    bin.LoadBin("000120");
    bin.LineNumberDetails = Line("52");
    const Texts before = Entries("B000120");
    const std::string writes = Writes();
    clsBatch batch = Batch(kBatchA);
    UseTerminal({Event::Text("300"), Event::Enter()});

    frmEnterBinProduceWeight(bin, batch);

    EXPECT_EQ(Entries("B000120"), before);
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(Traced("print 0 0 5 \"[Validate Bin]\"").size(), 0u) << "nothing saved, nothing to validate";
    EXPECT_EQ(Traced("prompt 6 20 12 305").size(), 2u) << "the weight is asked for again";
    EXPECT_NE(LoggedErrors(), "0");
}

// The server goes away in the middle of the weight's write, and is still out of reach when the
// bin is read back: the screen holds a bin it could not read again (half cleared: no key, not
// on file), says so and ends, instead of going over it again.
TEST_F(BinEntry, ABinNotReadBackAfterAFailedWriteEndsTheEntry) {
    clsPackedBin bin = Bin("000121", "52");
    AddWeight(bin, kBatchA, "51", 100, 100);
    const Texts before = Entries("B000121");
    // The write's connection ends under it; a new one cannot be opened.
    Exec(
        "CREATE FUNCTION end_connection() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$; "
        "CREATE TRIGGER end_connection BEFORE INSERT OR UPDATE ON tblSummary FOR EACH ROW EXECUTE FUNCTION "
        "end_connection()");
    bin.LoadBin("000121");
    bin.LineNumberDetails = Line("52");
    clsBatch batch = Batch(kBatchA);
    ASSERT_NE(ODBC_Connection("host=/nonexistent port=5432 dbname=none", false), nullptr);
    UseTerminal({Event::Text("300"), Event::Key("x"), Event::Text("300"), Event::Enter()});

    frmEnterBinProduceWeight(bin, batch);

    EXPECT_EQ(Traced("print 0 14 17 \"Server not reached !\"").size(), 1u);
    EXPECT_EQ(Traced("print 0 2 1 \"Bin Number:    B000121\"").size(), 1u) << "no pass over the bin not read back";
    EXPECT_EQ(Traced("prompt 6 20 12 305").size(), 1u) << "no weight asked for again";
    ODBC_Connection(db.connection_string(), true);
    EXPECT_EQ(Entries("B000121"), before);
}

// A new entry by percent is its produce row, summary and links together, or nothing.
TEST_F(BinEntry, ANewPercentEntryIsWrittenWholeOrNotAtAll) {
    clsPackedBin bin = Bin("000130", "51");
    Exec(
        "CREATE FUNCTION refuse_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'link refused'; END $$; "
        "CREATE TRIGGER refuse_link BEFORE INSERT ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION refuse_link()");
    const std::string writes = Writes();
    clsBatch batch = Batch(kBatchA);
    UseTerminal({Event::Text("40"), Event::Enter()});

    frmEnterBinPctFull(bin, batch);

    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(Traced("prompt 6 16 11 305").size(), 2u);
    EXPECT_NE(LoggedErrors(), "0");
}

}  // namespace
}  // namespace ostrel::testing
