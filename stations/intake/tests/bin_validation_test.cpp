// The bin validations: full (with its alarm), not yet full and overpacked against the nominal
// weight or 100 %, what each key does, another line number, and a lost terminal.

#include "stations/intake/tests/bin_fixture.h"

namespace ostrel::testing {
namespace {

class BinValidation : public BinPackingTest {
protected:
    // A bin of its own holding one entry of line 51 from BT00001.
    clsPackedBin BinHolding(bool percent, int16_t figure) {
        const std::string number = "00" + std::to_string(6000 + next_++);
        clsPackedBin bin = Bin(number, "51");
        if (percent)
            AddPercent(bin, kBatchA, "51", figure);
        else
            AddWeight(bin, kBatchA, "51", figure, figure);
        bin.LoadBin(number);
        bin.LineNumberDetails = Line("51");
        code_ = "B" + number;
        return bin;
    }
    // Runs the mode's validation for the bin's entry.
    bool Validate(bool percent, clsPackedBin& bin, std::vector<Event> events) {
        clsBatch batch = Batch(kBatchA);
        UseTerminal(std::move(events));
        if (percent) {
            bin.LoadPackedProduceCount();
            return intake::frmValidateBinPctFull(bin, batch);
        }
        clsPackedProduce entry;
        entry.LoadProduce(bin, batch, bin.LineNumberDetails, kContainerBin);
        return intake::frmValidateBinWeight(bin, batch, entry);
    }
    std::string State() const {
        return Column(
            "SELECT string_agg(ProductTypeStr, ',') FROM tblProduce JOIN tblSummProduce USING (ProduceXID) "
            "JOIN tblSummItems USING (SummaryXID) JOIN tblItems USING (ItemXID) WHERE OtherCode = '" +
            code_ + "'")[0];
    }

    std::string code_;
    int next_ = 0;
};

TEST_F(BinValidation, ComparesTheFillWithTheLimit) {
    struct Case {
        bool percent;
        int16_t figure;
        Event key;
        const char* message;  // row 6; empty: none
        bool result;
        const char* state;
    };
    const Case cases[] = {
        {false, 380, Event::Enter(), "The bin is full!", true, "PMF"},
        {false, 380, Event::Key("."), "The bin is full!", true, "PMU"},
        {false, 200, Event::Enter(), "Bin not yet full.", true, "PMU"},
        {false, 400, Event::Key("1"), "The bin is overpacked!", true, "PMF"},
        {false, 200, Event::Key("2"), "Bin not yet full.", false, "PMU"},
        {true, 100, Event::Enter(), "The in is full!", true, "PMF"},
        {true, 100, Event::Key("."), "The in is full!", true, "PMU"},
        {true, 50, Event::Enter(), "Bin not yet full.", true, "PMU"},
        {true, 120, Event::Key("1"), "The bin is overpacked!", true, "PMF"},
        {true, 60, Event::Key("2"), "Bin not yet full.", false, "PMU"},
    };
    for (const Case& c : cases) {
        clsPackedBin bin = BinHolding(c.percent, c.figure);
        const std::string name = std::to_string(c.percent) + " " + std::to_string(c.figure) + rfterm::Describe(c.key);
        EXPECT_EQ(Validate(c.percent, bin, {Event::Key("x"), c.key}), c.result) << name;
        // "x" shows the screen again, with the alarm again when the bin is full.
        EXPECT_EQ(Traced("print 0 6 1 \"" + std::string(c.message) + "\"").size(), 2u) << name;
        const bool full = std::string(c.message).find("full!") != std::string::npos;
        EXPECT_EQ(Traced("tone \"Alarm3.wav\"").size(), full ? 2u : 0u) << name;
        EXPECT_EQ(State(), c.state) << name;
        EXPECT_TRUE(Printed(c.percent ? "Current % Full:       " + std::to_string(c.figure) + "%"
                                      : "Max. Weight:          380"))
            << name;
    }
}

// Without a nominal weight on file there is no maximum: no message, and Enter finalises nothing.
TEST_F(BinValidation, ABinWithNoNominalWeightIsNeverOverpacked) {
    Exec("DELETE FROM tblContainerEstWeight WHERE ItemTypeID = 100110");
    clsPackedBin bin = BinHolding(false, 200);
    EXPECT_TRUE(Validate(false, bin, {Event::Enter()}));
    EXPECT_TRUE(Printed("Current Weight:       200"));
    EXPECT_TRUE(Printed("Max. Weight:          -"));
    EXPECT_EQ(Traced("print 0 6 ").size(), 0u);
    EXPECT_EQ(State(), "PMU");
}

// Weight mode moves the entry just made to the chosen line and asks for the weight again;
// percent mode makes an entry of its own for the chosen line and is then done.
TEST_F(BinValidation, AnotherLineNumber) {
    clsPackedBin byWeight = BinHolding(false, 200);
    EXPECT_FALSE(Validate(false, byWeight, {Event::Key("3"), Event::Scan("L52")}));
    EXPECT_EQ(Entries(code_), (Texts{"100501|52|P|200|1|1|PMU"}));
    EXPECT_EQ(byWeight.LineNumberDetails.LineNumber, "52");

    clsPackedBin byPercent = BinHolding(true, 40);
    EXPECT_TRUE(Validate(true, byPercent, {Event::Key("3"), Event::Scan("L52"), Event::Text("30"), Event::Key(".")}));
    EXPECT_EQ(Entries(code_), (Texts{"100501|51|F|380|0.4|0.4|PMU", "100501|52|F|380|0.3|0.3|PMU"}));
    EXPECT_TRUE(Printed("Current % Full:       70%"));

    // A cancelled line scan shows the screen again with nothing changed.
    clsPackedBin unchanged = BinHolding(false, 200);
    EXPECT_TRUE(Validate(false, unchanged, {Event::Key("3"), Event::Key("."), Event::Key(".")}));
    EXPECT_EQ(Entries(code_), (Texts{"100501|51|P|200|1|1|PMU"}));
    EXPECT_EQ(Traced("print 0 0 5 \"[Validate Bin]\"").size(), 2u);
}

TEST_F(BinValidation, ALostTerminalEndsTheValidation) {
    for (const bool percent : {false, true}) {
        clsPackedBin bin = BinHolding(percent, percent ? 100 : 380);
        EXPECT_FALSE(Validate(percent, bin, {Event::Lost(1)})) << percent;
        EXPECT_EQ(Traced("read").size(), 1u) << percent;
        EXPECT_EQ(State(), "PMU");
    }
}

}  // namespace
}  // namespace ostrel::testing
