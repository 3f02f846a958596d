// ADD, RESCAN and PRINT choose a pallet from the list or by a scan; PRINT queues its card.

#include "stations/packer/tests/packer_fixture.h"

namespace ostrel::testing {
namespace {

using SelectPallet = PackerTest;

// Runs ADD, RESCAN, PRINT and MERGE with scripted scans and keys, and checks which pallet was
// taken and how often the refusal tone sounded. Packing screens note their call in opened, while
// PRINT is judged by its row in tblJobsReports. In the demo rows P000001 is open and P000002
// finished, which decides what each list offers. A refused scan leaves the selection waiting, so
// those scripts need a further event to end it.
struct ScanCase {
    const char* what;
    std::vector<Event> events;
    const char* opened;  // "" when no pallet was chosen
    int tones;           // "ringout.wav" played
};

TEST_F(SelectPallet, AddChoosesFromTheListOrByAScan) {
    const std::vector<ScanCase> cases{
        {"Enter on the first row", {Event::Enter()}, "add P000001", 0},
        {"the label of a carton on the pallet", {Event::Scan("C01B100001001")}, "add P000001", 0},
        {"the pallet number's label", {Event::Scan("P000001")}, "add P000001", 0},
        {"the pallet number, any case", {Event::Scan("p000001")}, "add P000001", 0},
        {"a carton of a finished pallet", {Event::Scan("C03B200002001"), Event::Key(".")}, "", 1},
        {"a carton on no pallet", {Event::Scan("C01B100003001"), Event::Key(".")}, "", 1},
        {"an unknown scan, then the list", {Event::Scan("NOTHING-KNOWN"), Event::Enter()}, "add P000001", 1},
        {"a carton serial that is no number", {Event::Scan("C01B10000X001"), Event::Key(".")}, "", 1},
        {"cancel", {Event::Key(".")}, "", 0},
    };
    for (const ScanCase& c : cases) {
        opened.clear();
        RunCode("ADD", c.events);
        // An empty text in the table means that no screen may have been opened, not one with an
        // empty name.
        EXPECT_EQ(opened, c.opened[0] ? Texts{c.opened} : Texts{}) << c.what;
        EXPECT_EQ(Traced("tone \"ringout.wav\"").size(), static_cast<size_t>(c.tones)) << c.what;
    }
}

TEST_F(SelectPallet, TheListShowsTheOwnersOpenPalletsWithTheirProduce) {
    RunCode("ADD", {Event::Key(".")});
    EXPECT_TRUE(Printed("[Select Pallet]"));
    EXPECT_TRUE(Printed("Produce :"));
    EXPECT_TRUE(Printed("Units   :"));
    // The screen as it stood at the first wait, before the full stop was answered: the list begins
    // in row 1, and the last two rows describe the selected pallet.
    const std::vector<std::string> screen = ScreenAtWait(0);
    ASSERT_EQ(screen.size(), 16u);
    EXPECT_NE(screen[1].find("P000001"), std::string::npos) << screen[1];
    EXPECT_NE(screen[1].find("5/3"), std::string::npos) << "the batch's pack date, day/month";
    EXPECT_NE(screen[14].find("APPLES"), std::string::npos) << screen[14];
    EXPECT_NE(screen[15].find("20"), std::string::npos) << screen[15];
    for (const std::string& row : screen) EXPECT_EQ(row.find("P000002"), std::string::npos) << "finished: not listed";
}

// The same label is refused under ADD, because its pallet P000002 is finished.
TEST_F(SelectPallet, RescanListsFinishedPalletsToo) {
    RunCode("RESCAN", {Event::Scan("C03B200002001")});
    EXPECT_EQ(opened, (Texts{"rescan P000002"}));
}

TEST_F(SelectPallet, RescanLeavesOutAPalletOnAConsignmentOnItsWay) {
    // P000002 lies on the consignment C00001, not marked sold: stock control would mark it,
    // and the list would leave it out for that alone; here the list's own test of the sale
    // is judged.
    allowedDataRules.insert("pallet_in_record_marked_sold");
    Exec("INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID) VALUES (100804, 101001, 101001)");
    struct SaleCase {
        const char* what;
        const char* sql;
        bool listed;
    };
    // The cases change one sale in turn, so the delete has to come last: an update after it would
    // find no row. Of these, just state S hides the pallet. A NULL state or a missing sale must
    // not, which a plain join or a bare comparison with D would get wrong.
    const std::vector<SaleCase> cases{
        {"delivered", "UPDATE tblSales SET TransportStatusStr = 'D' WHERE SaleXID = 101001", true},
        {"on its way", "UPDATE tblSales SET TransportStatusStr = 'S' WHERE SaleXID = 101001", false},
        {"no state on file", "UPDATE tblSales SET TransportStatusStr = NULL WHERE SaleXID = 101001", true},
        {"the consignment not on file", "DELETE FROM tblSales WHERE SaleXID = 101001", true},
    };
    for (const SaleCase& c : cases) {
        Exec(c.sql);
        opened.clear();
        // The list and the scan are checked separately, since a pallet missing from the list must
        // not be reachable by its carton label either. The full stop after the scan is there for
        // the refused case.
        RunCode("RESCAN", {Event::Key(".")});
        bool shown = false;
        for (const std::string& row : ScreenAtWait(0)) shown = shown || row.find("P000002") != std::string::npos;
        EXPECT_EQ(shown, c.listed) << c.what;
        RunCode("RESCAN", {Event::Scan("C03B200002001"), Event::Key(".")});
        EXPECT_EQ(opened, c.listed ? Texts{"rescan P000002"} : Texts{}) << c.what;
    }
}

// Three runs share one job table, and the whole table is compared at the end, so a card queued by
// the cancelled or the lost run would appear as a second row.
TEST_F(SelectPallet, PrintQueuesACardForTheChosenPalletOnly) {
    RunCode("PRINT", {Event::Scan("C03B200002001")});
    EXPECT_TRUE(Printed("[Print Card]"));
    // A cancelled selection queues nothing, although a pallet was chosen before.
    RunCode("PRINT", {Event::Key(".")});
    // The terminal is lost in the selection: nothing is queued either.
    RunCode("PRINT", {Event::Lost(18)});

    EXPECT_EQ(Column("SELECT concat_ws('|', RptName, ParamList, NumCopies, LocationAddressID) FROM tblJobsReports"),
              (Texts{"PalletCard|100604|1|100201"}));
    EXPECT_TRUE(opened.empty()) << "printing changes no current pallet";
}

TEST_F(SelectPallet, MergeChoosesTheSourceThenAnotherPallet) {
    RunCode("NEW", {Event::Key("1")});  // a second open pallet, P000003
    // Drops the "add P000003" that creating the pallet has just noted.
    opened.clear();
    // The first scan picks the source. The same number scanned again on the second screen is
    // refused with the one tone, and P000003 is then taken as the destination.
    RunCode("MERGE", {Event::Scan("P000001"), Event::Scan("P000001"), Event::Scan("P000003")});
    EXPECT_TRUE(Printed("[Move FROM Pallet]"));
    EXPECT_TRUE(Printed("[Move TO Pallet]"));
    EXPECT_EQ(Traced("tone \"ringout.wav\"").size(), 1u) << "the source is not on the second list";
    EXPECT_EQ(opened, (Texts{"merge P000001>P000003"}));
}

}  // namespace
}  // namespace ostrel::testing
