// The screens that open the receiving entries: the site list, the receival list, the new
// receival with its batch options, and the receival's validation; and the two menu flows.

#include "domain/raw_receival.h"
#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"
#include "stations/intake/tests/receival_fixture.h"

namespace ostrel::testing {
namespace {

using ReceivalLists = ReceivalScreens;

// Ids are doubles, and std::to_string on a double would write 102101 as "102101.000000". The cast
// gives the plain digits that the SQL text needs.
std::string Id(double id) { return std::to_string(static_cast<long long>(id)); }

// ---- site

TEST_F(ReceivalLists, TheSiteListOffersThePackhousesSitesAndReturnsThePickedOne) {
    UseTerminal({Event::FKey("24"), Event::Enter()}, 30, 16);
    const std::optional<clsLocation> site = intake::frmSelectSite();

    ASSERT_TRUE(site.has_value());
    EXPECT_EQ(site->SiteID, 100101);
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Select Site]"}));
    // Screen rows come back padded with blanks to the terminal's 30 columns, so the expected text
    // must carry them too: 17 characters and 13 blanks here.
    EXPECT_EQ(rfterm::ScreenRow(1), "+Quill>Coolroom 1             ");
    EXPECT_EQ(rfterm::ScreenRow(2), "+Quill>Packhouse floor        ");
    EXPECT_EQ(EventsLeft(), 0u);
}

TEST_F(ReceivalLists, TheOnlySiteIsTakenWithoutAKey) {
    // Changing the type of location 100101 takes it off the list and leaves 100102 as the only
    // site. The script below is empty and no read is traced, so the site was returned without
    // waiting for the operator.
    Exec("UPDATE tblLocations SET LocationTypeID = 104 WHERE LocationID = 100101");
    UseTerminal({}, 30, 16);
    const std::optional<clsLocation> site = intake::frmSelectSite();

    ASSERT_TRUE(site.has_value());
    EXPECT_EQ(site->SiteID, 100102);
    EXPECT_TRUE(Traced("read").empty());
}

// Without a site only "." leaves; leaving, a scan and a lost terminal give no site.
TEST_F(ReceivalLists, LeavingTheSiteListGivesNoSite) {
    struct Case {
        const char* what;
        bool noSite;
        std::vector<Event> events;
    };
    // The lost terminal stands last, and the loop does not set RFSessionOK back between rounds. A
    // case added after it would start with whatever the loss left there.
    for (const Case& c : {Case{"no site: Enter picks nothing", true, {Event::Enter(), Event::Key(".")}},
                          Case{"dot", false, {Event::Key(".")}},
                          Case{"a scan is not taken", false, {Event::Scan("X201206000101"), Event::Key(".")}},
                          Case{"lost", false, {Event::Lost(1)}}}) {
        // Each round writes the entity type afresh: NULL leaves the packhouse without sites and
        // 102 brings them back. The result of one case therefore does not depend on the row the
        // case before it left behind.
        Exec(std::string("UPDATE tblEntities SET EntityTypeID = ") + (c.noSite ? "NULL" : "102") +
             " WHERE EntityID = 100001");
        UseTerminal(c.events, 30, 16);
        EXPECT_FALSE(intake::frmSelectSite().has_value()) << c.what;
        // An empty script proves that the Enter or the scan was read and passed over, and that the
        // dot after it was what left the list.
        EXPECT_EQ(EventsLeft(), 0u) << c.what;
    }
}

// ---- receival list

class ReceivalList : public ReceivalScreens {
protected:
    // The base set-up must come first, because it loads the demo rows that these two stand beside.
    // The finalised receival shows up under filter 0, while the one owned by entity 100 is
    // expected in none of the lists.
    void SetUp() override {
        ReceivalScreens::SetUp();
        // A newer receival that is finalised, and one of an owner 100 or below.
        Exec(
            "INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, FromEntityID, ReceivalDateTime, "
            "ReceivalPackStatusStr) VALUES (102102, 100001, 'RCV00005', 100013, '2026-12-12 07:00', 'F'), "
            "(102103, 100, 'RCV00006', 100014, '2026-12-13 07:00', 'P')");
    }
    // Reading starts below the title in row 0 and stops at the first row that holds nothing but
    // "+" and blanks. An empty list therefore gives no rows, and anything printed below a blank
    // row is not seen.
    Texts ListRows() const {
        const Texts screen = rfterm::ScreenRows();
        Texts rows;
        for (size_t r = 1; r < screen.size() && screen[r].find_first_not_of("+ ") != std::string::npos; ++r)
            rows.push_back(screen[r]);
        return rows;
    }
};

TEST_F(ReceivalList, FilterTwoListsTheOpenReceivalsNewestFirst) {
    UseTerminal({Event::Key(".")}, 30, 16);
    EXPECT_FALSE(intake::frmSelectReceival(2).has_value());

    // The order follows the date and not the text shown: as text, "9/12" would sort as newer than
    // "10/12". RCV00005 of 12/12 is newer than both but finalised, so filter 2 leaves it out.
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Select Receival]"}));
    // Grower, day/month, number (cut to its width), unassigned and all bins.
    EXPECT_EQ(ListRows(), (Texts{"+ VELL>10/12 RCV00002 2   2   ", "+ TAMS>9/12  RCV00001 0   1   "}));
}

TEST_F(ReceivalList, FilterOneKeepsReceivalsWithBinsNoBatchHoldsAndAnyOtherFilterAll) {
    // RCV00001 drops out here because a batch holds its only bin, which leaves 0 unassigned.
    // RCV00002 stays with its 2 unassigned bins.
    UseTerminal({Event::Key(".")}, 30, 16);
    intake::frmSelectReceival(1);
    EXPECT_EQ(ListRows(), (Texts{"+ VELL>10/12 RCV00002 2   2   "}));

    // A second UseTerminal starts a new script and a new transcript, so the rows read next belong
    // to the second list alone.
    UseTerminal({Event::Key(".")}, 30, 16);
    intake::frmSelectReceival(0);
    EXPECT_EQ(ListRows(), (Texts{"+ ORRI>12/12 RCV00005 0   0   ", "+ VELL>10/12 RCV00002 2   2   ",
                                 "+ TAMS>9/12  RCV00001 0   1   "}));
}

// Each receival once, with the bins of all its summaries: those a batch holds count in the
// total only; a receival without bins shows none (state 'p' is open too: letter case aside).
TEST_F(ReceivalList, TheBinCountsAreEachReceivalsOwnOverAllItsSummaries) {
    // RCV00002 gets two summaries beside its own of 2 bins: one of 3 that batch 100501 holds and
    // one of 4 that no batch holds. The stored totals are changed to agree: 2 + 4 = 6 unassigned
    // on the receival, and 1 + 3 = 4 units in the batch, where the 1 is RCV00001's bin.
    Exec(
        "INSERT INTO tblSummary (SummaryXID, Qty) VALUES (102302, 3), (102303, 4);"
        "INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (102302, 102101), (102303, 102101);"
        "INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (102302, 100501);"
        "INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, FromEntityID, ReceivalDateTime, "
        "ReceivalPackStatusStr) VALUES (102104, 100001, 'RCV00007', 100013, '2026-12-11 07:00', 'p');"
        // The totals that name the receival and the batch for each other, as the bins now stand.
        "UPDATE tblReceivals SET _DocketBatchList = 'Unassigned (6), BT00001 (3)' WHERE ReceivalXID = 102101;"
        "UPDATE tblBatches SET _TotalUnitCount = 4, _BatchDocketList = 'RCV00001 (1), RCV00002 (3)' "
        "WHERE BatchXID = 100501");
    UseTerminal({Event::Key(".")}, 30, 16);
    intake::frmSelectReceival(2);
    // Grower, day/month, number (cut to its width), unassigned bins (2 + 4), all bins (2 + 3 + 4).
    EXPECT_EQ(ListRows(), (Texts{"+ ORRI>11/12 RCV00007 0   0   ", "+ VELL>10/12 RCV00002 6   9   ",
                                 "+ TAMS>9/12  RCV00001 0   1   "}));
}

TEST_F(ReceivalList, APickedReceivalComesLoadedWithItsProduce) {
    // Enter without moving picks the first row, which under filter 2 is RCV00002, the newest open
    // receival.
    UseTerminal({Event::Enter()}, 30, 16);
    const std::optional<clsRawReceival> receival = intake::frmSelectReceival(2);

    ASSERT_TRUE(receival.has_value());
    EXPECT_EQ(receival->ReceivalNumber, "RCV00002");
    // The count is asserted and not just expected, because First() on the next line needs an entry
    // to read.
    ASSERT_EQ(receival->ReceivalProduce.Count(), 1);
    EXPECT_EQ(receival->ReceivalProduce.First().ProduceQuantity, 2);
    EXPECT_EQ(receival->FromEntityID, 100012);
}

// Scanning needs a loaded receival: one that cannot be read is none.
TEST_F(ReceivalList, AReceivalThatCannotBeLoadedIsNone) {
    // The receival is still listed without a carrier, but loading it meets the NULL and fails. The
    // screen then returns nothing, so its caller does not go on with a half-filled receival, and
    // the one log entry names the reason.
    Exec("UPDATE tblReceivals SET CarrierEntityID = NULL WHERE ReceivalXID = 102101");
    UseTerminal({Event::Enter()}, 30, 16);

    EXPECT_FALSE(intake::frmSelectReceival(2).has_value());
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'[LoadReceival()] 94 - Invalid use of Null'"}));
}

// ---- new receival

class NewReceival : public ReceivalScreens {
protected:
    // Runs the new-receival screen with the given events for site 100102. Only the SiteID is
    // filled in, and NewestReceival later shows that id in both store locations of the row. The
    // result is empty when the screen hands no receival on to scanning.
    std::optional<clsRawReceival> Book(std::vector<Event> events) {
        UseTerminal(std::move(events), 30, 16);
        clsLocation site;
        site.SiteID = 100102;
        return intake::frmNewReceival(site);
    }
    // New rows of the table are refused by the server.
    void Refuse(const std::string& table) const {
        // The trigger fires before an insert only, so reading and updating the table still work
        // and the failure hits just the step that adds a row. The function has a fixed name, so a
        // second call within one test would fail because it already exists.
        Exec(
            "CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
            "'refused'; END $$; CREATE TRIGGER refuse_row BEFORE INSERT ON " +
            table + " FOR EACH ROW EXECUTE FUNCTION refuse_row()");
    }
    std::string NewestReceival() const {
        // The highest id is the latest booking. In PostgreSQL a NULL in one of the joined fields
        // makes the whole text NULL, so a match also proves that each field was filled.
        return Column(
            "SELECT ReceivalNum || '|' || ToStoreLocationID || '|' || ToStoreOnSiteLocationID || '|' || "
            "ReceivalPackStatusStr || '|' || _DocketBatchList FROM tblReceivals ORDER BY ReceivalXID DESC LIMIT 1")[0];
    }
};

TEST_F(NewReceival, ShowsTheNewNumberAndTheBatchOptions) {
    // "x" is no option, so it must be read and passed over before "3" leaves the screen with the
    // receival.
    const std::optional<clsRawReceival> receival = Book({Event::Key("x"), Event::Key("3")});

    ASSERT_TRUE(receival.has_value());
    EXPECT_EQ(receival->ReceivalNumber, "RCV00003");
    EXPECT_EQ(NewestReceival(), "RCV00003|100102|100102|P|Unassigned (0)");
    const Texts expected = {"[Create New Receival]",
                            "",
                            "New Receival Created!",
                            "Receival number is: RCV00003",
                            "",
                            "Options:",
                            "1 - Create a new batch",
                            "2 - Add to existing batch",
                            "3 - Batch later",
                            ". - Return to main menu"};
    const Texts screen = rfterm::ScreenRows();
    // Expected rows are written without their trailing blanks and padded here to 30 columns: "3 -
    // Batch later" has 15 characters and gets 15 blanks. Rows below the last expected one are not
    // compared.
    for (size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(screen[r], expected[r] + std::string(30 - expected[r].size(), ' ')) << "row " << r;
    EXPECT_EQ(EventsLeft(), 0u) << "another key keeps the options";
}

TEST_F(NewReceival, OptionOneLinksTheReceivalToANewBatch) {
    const std::optional<clsRawReceival> receival = Book({Event::Key("1"), Event::Key("x")});

    ASSERT_TRUE(receival.has_value());
    const std::string batch = Column("SELECT BatchRef FROM tblBatches ORDER BY BatchXID DESC LIMIT 1")[0];
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Create New Receival]", "New Batch Created!"}));
    // Both screens can write to row 3, so only the last print there is compared, the one that
    // belongs to the new batch.
    EXPECT_EQ(PrintedAt(3, 1).back(), "Receival:RCV00003");
    EXPECT_EQ(PrintedAt(4, 1), (Texts{"New Batch: " + batch}));
    // The receival has no bins yet, so its link to the batch is a place-holder. The first bin
    // scanned into such a receival replaces it, as TheFirstBinJoinsTheReceivalsBatch in the
    // scanning tests shows.
    EXPECT_EQ(Column("SELECT b.BatchRef || '|' || IsPlaceHolder FROM tblBatchesReceivals l JOIN tblBatches b "
                     "USING (BatchXID) WHERE ReceivalXID = " +
                     Id(receival->ReceivalID)),
              (Texts{batch + "|1"}));
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A batch that cannot be created is linked to nothing and not announced; the options stay.
TEST_F(NewReceival, AFailedBatchLeavesTheOptionsOpen) {
    Refuse("tblBatches");
    const std::string batches = Count("tblBatches");

    // The dot at the end still returns the receival here, because option 1 was tried before it.
    // Pressed without a choice before it, the dot returns none, as
    // DotLeavesTheReceivalBookedWithoutScanning checks.
    const std::optional<clsRawReceival> receival = Book({Event::Key("1"), Event::Key("x"), Event::Key(".")});

    ASSERT_TRUE(receival.has_value()) << "a failed option 1 still hands the receival on";
    EXPECT_EQ(PrintedAt(11, 17), (Texts{"error creating batch"}));
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Create New Receival]"})) << "no \"New Batch Created!\"";
    EXPECT_EQ(Count("tblBatches"), batches);
    EXPECT_EQ(Count("tblBatchesReceivals"), "0");
    EXPECT_EQ(EventsLeft(), 0u);
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    // Only the start of the entry is compared, up to the name of the failing method, so the
    // wording of the database error may differ. The size is asserted first because the entry is
    // read by index.
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[CreateBatch()] ", 0), 0u) << logged[0];
}

TEST_F(NewReceival, OptionTwoLinksTheChosenBatchOrNone) {
    // The dot leaves the batch list without a choice. The receival is still handed on for
    // scanning, only without a link.
    std::optional<clsRawReceival> receival = Book({Event::Key("2"), Event::Key(".")});
    ASSERT_TRUE(receival.has_value());
    EXPECT_EQ(Count("tblBatchesReceivals"), "0");

    // Each Book creates another receival, so the link below is looked up by the id of this second
    // one.
    receival = Book({Event::Key("2"), Event::Enter(), Event::Key("x")});
    ASSERT_TRUE(receival.has_value());
    EXPECT_EQ(PrintedAt(0, 5).at(1), "[Select or Scan Batch]");
    EXPECT_EQ(Column("SELECT BatchXID FROM tblBatchesReceivals WHERE ReceivalXID = " + Id(receival->ReceivalID)),
              (Texts{"100501"}));
}

TEST_F(NewReceival, DotLeavesTheReceivalBookedWithoutScanning) {
    EXPECT_FALSE(Book({Event::Scan("X201206000101"), Event::Key(".")}).has_value());
    EXPECT_EQ(NewestReceival(), "RCV00003|100102|100102|P|Unassigned (0)");
    EXPECT_EQ(Traced("refused").size(), 1u) << "the options take no scan";

    // The loss comes last because it clears RFSessionOK, which nothing in this test sets again.
    EXPECT_FALSE(Book({Event::Lost(1)}).has_value());
    EXPECT_FALSE(intake::RFSessionOK);
}

TEST_F(NewReceival, AReceivalThatCannotBeNumberedIsReported) {
    Refuse("tblReceivals");
    const std::string receivals = Count("tblReceivals");

    // The key answers the error message. A single title and an empty script show that the options
    // did not open for a receival that was not created.
    EXPECT_FALSE(Book({Event::Key("x")}).has_value());
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Create New Receival]"}));
    EXPECT_EQ(PrintedAt(2, 17), (Texts{"Error creating receival!"}));
    EXPECT_EQ(Count("tblReceivals"), receivals);
    EXPECT_EQ(EventsLeft(), 0u);
}

// ---- validation

TEST_F(ReceivalLists, ValidationCountsTheFirstProduceAndListsBinsWithoutWeight) {
    // Three bins join the two of the demo, but the stored produce is left alone. The screen
    // therefore still shows 2 bins and 380, which it takes from the receival's produce and not
    // from the five bins on file. Bin 000103 with 0.5 is not listed below, so a weight under one
    // still counts as a weight.
    Exec(
        "INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, OtherCode, ItemStatusStr, ItemWeight) VALUES "
        "(102403, 102403, 10, '000103', 'RWU', 0.5), (102404, 102404, 10, '000104', 'RWU', 0), "
        "(102405, 102405, 10, '000105', 'RWU', 0);"
        "INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (102301, 102403), (102301, 102404), (102301, 102405)");
    clsRawReceival receival;
    ASSERT_TRUE(receival.LoadReceival(kOpenReceival));
    UseTerminal({Event::Key("x")}, 30, 16);

    EXPECT_TRUE(intake::frmValidateReceival(receival));

    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Validate Receival - RCV00002]"}));
    EXPECT_EQ(PrintedAt(2, 1), (Texts{"Total Bin Count:  2"})) << "the count the receival holds";
    EXPECT_EQ(PrintedAt(3, 1), (Texts{"Total Bin Weight: 380"}));
    EXPECT_EQ(PrintedAt(5, 1), (Texts{"Bins without weights: "}));
    EXPECT_EQ(PrintedAt(6, 1), (Texts{"000102, 000104, 000105"}));
    EXPECT_EQ(PrintedAt(8, 1), (Texts{"Press any key to continue..."}));
    EXPECT_EQ(EventsLeft(), 0u);
}

TEST_F(ReceivalLists, ValidationOfAReceivalWithoutProduce) {
    // Bin 000102 is the one demo bin without a weight, so giving it 1 leaves none to list.
    Exec("UPDATE tblItems SET ItemWeight = 1 WHERE ItemXID = 102402");
    clsRawReceival withWeights;
    ASSERT_TRUE(withWeights.LoadReceival(kOpenReceival));
    UseTerminal({Event::Key("x")}, 30, 16);
    EXPECT_TRUE(intake::frmValidateReceival(withWeights));
    EXPECT_EQ(PrintedAt(5, 1), (Texts{"All bins have valid weights."}));

    // This receival was never stored and holds a number only. With no produce, two lines of text
    // take the place of the totals, and the closing prompt moves up from row 8 to row 5.
    clsRawReceival empty;
    empty.ReceivalNumber = "RCV00009";
    UseTerminal({Event::Key("x")}, 30, 16);
    EXPECT_TRUE(intake::frmValidateReceival(empty));
    EXPECT_EQ(PrintedAt(2, 1), (Texts{"No produce is packed"}));
    EXPECT_EQ(PrintedAt(3, 1), (Texts{"against this receival!"}));
    EXPECT_EQ(PrintedAt(5, 1), (Texts{"Press any key to continue..."}));
}

// ---- the menu's flows

TEST_F(ReceivalLists, NoSiteChosenOpensNoFurtherScreen) {
    const std::string receivals = Count("tblReceivals");
    // The dot leaves the site list, so the flow must stop before a receival is booked. Leaving is
    // not a loss of the terminal, which is why the session must still be good at the end.
    UseTerminal({Event::Key(".")}, 30, 16);
    intake::RunNewReceival();

    EXPECT_TRUE(Traced("print 0 0 5 \"[Create New Receival]\"").empty());
    // The text is cut off before the receival number, so a scanning screen for whichever receival
    // would match.
    EXPECT_TRUE(Traced("print 0 0 5 \"[Scan Bins").empty());
    EXPECT_EQ(Count("tblReceivals"), receivals);
    EXPECT_TRUE(intake::RFSessionOK);
}

TEST_F(ReceivalLists, NewReceivalFlowsIntoScanningItsBins) {
    UseTerminal({Event::Enter(), Event::Key("3"), Event::Scan("X101106000201"), Event::Text("300"), Event::Key("."),
                 Event::Key(".")},
                30, 16);
    intake::RunNewReceival();

    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Select Site]", "[Create New Receival]", "[Scan Bins - RCV00003]"}));
    // The sender was not known when the receival was booked. It is 100011 here because the first
    // bin's grower supplies it.
    EXPECT_EQ(Column("SELECT r.ReceivalNum || '|' || r.FromEntityID || '|' || i.OtherCode || '|' || i.ItemWeight "
                     "FROM v_ReceivalBins i JOIN tblReceivals r USING (ReceivalXID) WHERE i.OtherCode = '000201'"),
              (Texts{"RCV00003|100011|000201|300"}));
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(ReceivalLists, AddToReceivalScansIntoThePickedOne) {
    // Leaving the list must not open the scanning screen. The second run below needs a terminal of
    // its own, since each run uses up its script.
    UseTerminal({Event::Key(".")}, 30, 16);
    intake::RunAddToReceival();
    EXPECT_TRUE(Traced("print 0 0 5 \"[Scan Bins").empty());

    UseTerminal({Event::Enter(), Event::Key("."), Event::Key(".")}, 30, 16);
    intake::RunAddToReceival();
    EXPECT_EQ(PrintedAt(0, 5), (Texts{"[Select Receival]", "[Scan Bins - RCV00002]"}));
    EXPECT_EQ(EventsLeft(), 0u);
}

}  // namespace
}  // namespace ostrel::testing
