/*
 * Checks clsRawProduce and clsRawBin against a live database, from a receival to raw produce, its
 * bins and the batch they go to. Creating produce writes its row and a summary linked to the
 * receival and its store location; bins and batches are then tied to that same summary, so
 * summaryID joins the steps and the produce has to be created first. Tests compare the objects
 * with the rows and with the log. Failure tests refuse a write by trigger or change the schema,
 * then check that no partial rows remain and which routine reported the error.
 */
#include "domain/raw_produce.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "domain/grower.h"
#include "domain/line_number.h"
#include "domain/raw_bin.h"
#include "domain/raw_receival.h"
#include "domain/tests/raw_fixture.h"
#include "foundation/db/gendb.h"

namespace ostrel {
namespace {

using domaintest::BatchOf;
using domaintest::Texts;

// Identifiers are held as doubles. Going through long long gives "900", where std::to_string on
// the double would give "900.000000".
std::string Id(double id) { return std::to_string(static_cast<long long>(id)); }

// Provides receival 900 and grower 100, to which the produce of these tests belongs.
class RawProduce : public domaintest::RawDbTest {
protected:
    void SetUp() override {
        RawDbTest::SetUp();
        // Produce is written here on its own, without the raw bins the receiving screens give it.
        allowedDataRules.insert("raw_produce_on_its_receival");
        ReceivalRow(900, "R-0900");
        receival_.emplace();  // reads the owner's defaults, loaded above
        // Filled by hand to agree with the row written above: the summary is linked to receival
        // 900 and to location 700.
        receival_->ReceivalID = 900;
        receival_->ToStoreLocationID = 700;
        grower.GrowerEntityID = 100;
    }

    // A new produce of receival 900: Apples Gala of the field bin type, block "B7".
    clsRawProduce Created() {
        // Grade, colour, brand and class get different values, so that two columns swapped in a
        // write or a load would show.
        clsRawProduce p;
        p.ProduceTypeID = 10;
        p.VarietyID = 20;
        p.GradeID = 3;
        p.ColourID = 4;
        p.BrandID = 5;
        p.ClassID = 6;
        p.ItemTypeID = 30;
        p.BlockNumber = "B7";
        p.MeasureID = 55;  // not written: raw produce is measured in 100
        EXPECT_TRUE(p.CreateProduce(*receival_, grower));
        return p;
    }

    // The produce must already have its summary row, because CreateBin links the new item to it.
    clsRawBin Bin(const clsRawProduce& produce, const std::string& number, float weight) {
        clsRawBin bin;
        bin.BinNumber = number;
        bin.BinWeight = weight;
        EXPECT_TRUE(bin.CreateBin(produce));
        return bin;
    }

    // Optional, so that it can be built within SetUp. A plain member would be constructed together
    // with the fixture, before the owner's defaults are in place.
    std::optional<clsRawReceival> receival_;
    clsGrower grower;
};

TEST_F(RawProduce, ANewObjectStandsForNoRow) {
    clsRawProduce p;
    EXPECT_EQ(p.BlockLocationID, 1);
    EXPECT_EQ(p.BlockNumber, "-");
    EXPECT_FALSE(p.DoesExist);
    EXPECT_EQ(p.ProduceBins.Count(), 0);
    EXPECT_EQ(p.summaryID, 0);
    EXPECT_EQ(p.ProduceQuantity, 0);
}

TEST_F(RawProduce, CreatedSavedAndLoadedBack) {
    clsRawProduce p = Created();
    ASSERT_TRUE(p.DoesExist);
    const std::string produce = Id(p.ProduceID), summary = Id(p.summaryID);
    // Generated identifiers start far above the small ones that tests write by hand, such as items
    // 5 and 7.
    EXPECT_GE(p.ProduceID, 100000);
    EXPECT_EQ(p.OwnedByEntityID, 100);
    // A missing pack date is turned into the word "null", since concat_ws would otherwise skip it
    // and move the later fields up. The MeasureID in the result is 100, not the 55 set on the
    // object.
    EXPECT_EQ(Column("SELECT concat_ws('|', OwnerEntityID, IsHidden, ProduceTypeID, VarietyID, GradeID, ColourID, "
                     "BrandID, ClassID, ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, "
                     "PickingRef, RawTypeRef, OwnerStr, OwnedByEntityID, BatchRef, coalesce(BatchPackDate::text, "
                     "'null'), PackCount, DDPackCount, MeasureID, ProdWeight, RecType, CoreRefCodeID, "
                     "PackDateModeStr, PackWeightModeStr, PackerEntityID) FROM tblProduce WHERE ProduceXID = " +
                     produce),
              Texts{"50|0|10|20|3|4|5|6|30|1|900|RWU|1|B7|||S|100||null|0|0|100|0|0|1|B|E|0"});
    // A new summary starts with a quantity of 1, while PackCount of the produce row starts at 0.
    // The save below brings both to 3.
    EXPECT_EQ(Column("SELECT Qty FROM tblSummary WHERE SummaryXID = " + summary), Texts{"1"});
    EXPECT_EQ(Column("SELECT ProduceXID FROM tblSummProduce WHERE SummaryXID = " + summary), Texts{produce});
    EXPECT_EQ(
        Column("SELECT ReceivalXID || '/' || ReceivalSplitXID FROM tblSummReceivals WHERE SummaryXID = " + summary),
        Texts{"900/900"});
    EXPECT_EQ(Column("SELECT LocationID FROM tblSummLocation WHERE SummaryXID = " + summary), Texts{"700"});
    // The produce row carries batch 1, but there is no batch link yet; AddToBatch is what writes
    // one.
    EXPECT_EQ(Column("SELECT count(*) FROM tblSummBatch"), Texts{"0"});

    p.ProduceQuantity = 3;
    // The value 1234.5 is exact in a float, so it can be compared as text and after loading
    // without a tolerance.
    p.ProduceWeight = 1234.5f;
    EXPECT_TRUE(p.SaveProduce());
    EXPECT_EQ(Column("SELECT PackCount || '/' || ProdWeight FROM tblProduce WHERE ProduceXID = " + produce),
              Texts{"3/1234.5"});
    EXPECT_EQ(Column("SELECT Qty FROM tblSummary WHERE SummaryXID = " + summary), Texts{"3"});

    clsRawProduce loaded;
    EXPECT_TRUE(loaded.LoadProduce(p.ProduceID));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.summaryID, p.summaryID);
    EXPECT_EQ(loaded.ProduceTypeID, 10);
    EXPECT_EQ(loaded.VarietyID, 20);
    EXPECT_EQ(loaded.GradeID, 3);
    EXPECT_EQ(loaded.ColourID, 4);
    EXPECT_EQ(loaded.BrandID, 5);
    EXPECT_EQ(loaded.ClassID, 6);
    EXPECT_EQ(loaded.ItemTypeID, 30);
    EXPECT_EQ(loaded.MeasureID, 100);
    EXPECT_EQ(loaded.OwnedByEntityID, 100);
    EXPECT_EQ(loaded.BlockNumber, "B7");
    EXPECT_EQ(loaded.ProduceWeight, 1234.5f);
    EXPECT_EQ(loaded.ProduceQuantity, 3);

    clsRawProduce missing;
    // Returns true because the search itself succeeded; only DoesExist tells that there is no
    // produce 42.
    EXPECT_TRUE(missing.LoadProduce(42));
    EXPECT_FALSE(missing.DoesExist);
    EXPECT_EQ(missing.ProduceBins.Count(), 0);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(RawProduce, NullWeightAndCountLoadAsZeroOtherNullsAreErrors) {
    clsRawProduce p = Created();
    Exec("UPDATE tblProduce SET ProdWeight = NULL, PackCount = NULL");
    clsRawProduce loaded;
    EXPECT_TRUE(loaded.LoadProduce(p.ProduceID));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.ProduceWeight, 0);
    EXPECT_EQ(loaded.ProduceQuantity, 0);

    Exec("UPDATE tblProduce SET GradeID = NULL");
    clsRawProduce broken;
    // A null grade stops the copying halfway. The load still returns true and logs the error, so
    // DoesExist is what shows that the object is incomplete: fields before the grade are filled,
    // the grade itself keeps 0.
    EXPECT_TRUE(broken.LoadProduce(p.ProduceID));
    EXPECT_FALSE(broken.DoesExist);
    EXPECT_EQ(broken.VarietyID, 20);  // copied before the null
    EXPECT_EQ(broken.GradeID, 0);
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[LoadProduceFromRecordset()] 94 - Invalid use of Null'"});
}

TEST_F(RawProduce, AWriteThatFailsMidwayLeavesNoRowOfIt) {
    // The location link is refused: the produce, its summary and the other links go with it.
    Exec(
        "CREATE FUNCTION refuse_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'link refused'; END $$;"
        "CREATE TRIGGER refuse_location BEFORE INSERT ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION "
        "refuse_link()");
    clsRawProduce p;
    p.ProduceTypeID = 10;
    // The object must also come out clean: had it kept an identifier of the rows taken back, a
    // later save or link would aim at rows that do not exist.
    EXPECT_FALSE(p.CreateProduce(*receival_, grower));
    EXPECT_FALSE(p.DoesExist);
    EXPECT_EQ(p.ProduceID, 0);
    EXPECT_EQ(p.summaryID, 0);
    for (const char* table : {"tblProduce", "tblSummary", "tblSummProduce", "tblSummReceivals", "tblSummLocation"})
        EXPECT_EQ(Column(std::string("SELECT count(*) FROM ") + table), Texts{"0"}) << table;
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    // The report joins the routine's own prefix with the server's message, so both ends are
    // checked.
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[CreateProduce()] 3001 - ", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find("link refused"), std::string::npos) << logged[0];

    // A raw bin whose link is refused leaves no item either.
    Exec("DROP TRIGGER refuse_location ON tblSummLocation");
    // Works only because the location trigger has just been dropped; the function refuse_link
    // stays and serves the next trigger.
    clsRawProduce kept = Created();
    Exec("CREATE TRIGGER refuse_item BEFORE INSERT ON tblSummItems FOR EACH ROW EXECUTE FUNCTION refuse_link()");
    ClearLog();
    clsRawBin bin;
    bin.BinNumber = "000123";
    EXPECT_FALSE(bin.CreateBin(kept));
    EXPECT_FALSE(bin.DoesExist);
    EXPECT_EQ(bin.BinItemID, 0);
    // The item is written before its link can be refused, so a count of 0 shows that both belong
    // to one transaction.
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems"), Texts{"0"});
    ASSERT_EQ(LoggedTexts().size(), 1u);
    EXPECT_EQ(LoggedTexts()[0].rfind("JAZ:T:'[clsRawBin.CreateBin()] 3001 - ", 0), 0u) << LoggedTexts()[0];
}

TEST_F(RawProduce, AnIdentifierTheProcedureDoesNotGiveIsRefused) {
    // Without this row no identifier can be given for a summary. The produce row must not remain
    // either, whether or not its own identifier was already given.
    Exec("DELETE FROM tblAutoIDMeta WHERE TableName = 'tblSummary'");
    clsRawProduce p;
    EXPECT_FALSE(p.CreateProduce(*receival_, grower));
    EXPECT_EQ(Column("SELECT count(*) FROM tblProduce"), Texts{"0"});
    const Texts logged = LoggedTexts();
    ASSERT_FALSE(logged.empty());
    // Only the last text is fixed, so other reports may come before it.
    EXPECT_EQ(logged.back(), "JAZ:T:'[CreateProduce()] 51 - No new identifier for tblSummary.SummaryXID'");
}

TEST_F(RawProduce, LinkedToOneBatchOnly) {
    clsRawProduce p = Created();
    clsRawProduce other = Created();
    clsBatch b12 = BatchOf("12", "B012"), b15 = BatchOf("15", "B015");
    // The batch drops its place-holder link to the receival once the summary is linked.
    Exec("INSERT INTO tblBatchesReceivals (BatchXID, ReceivalXID, IsPlaceHolder) VALUES (12, 900, 1), (15, 900, 1)");
    // The answer is false even for the call that makes the link, as it is for the repeat and for
    // the second batch. The rows checked below tell what really happened.
    EXPECT_FALSE(p.AddToBatch(b12));
    EXPECT_FALSE(p.AddToBatch(b12));
    EXPECT_FALSE(p.AddToBatch(b15));
    // Batch 12 lost its place-holder when the summary was linked to it. Batch 15 keeps its own,
    // because the produce already belonged to a batch and was not linked again.
    EXPECT_EQ(Column("SELECT BatchXID FROM tblBatchesReceivals ORDER BY 1"), Texts{"15"});
    EXPECT_EQ(Column("SELECT SummaryXID || '/' || BatchXID FROM tblSummBatch"), Texts{Id(p.summaryID) + "/12"});
    // The batch's XID is a number; anything else never reaches the statement.
    clsBatch bad = BatchOf("12; DELETE FROM tblProduce", "");
    // A malformed batch ID is thrown to the caller and not logged, unlike the failures that
    // CreateProduce reports.
    EXPECT_THROW(other.AddToBatch(bad), AppError);
    EXPECT_EQ(Column("SELECT count(*) FROM tblProduce"), Texts{"2"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(RawProduce, LineNumbersAndNames) {
    clsLineNumber line;
    line.ProduceTypeID = 10;
    line.VarietyID = 21;
    line.GradeID = 3;
    line.ColourID = 4;
    line.BrandID = 5;
    line.ClassID = 6;
    line.ItemTypeID = 30;
    line.ContainerItemTypeID = 99;
    clsRawProduce p;
    // The answer is false although the attributes were taken over, as the following match shows.
    EXPECT_FALSE(p.SetLineNumberInfo(line));
    EXPECT_TRUE(p.MatchesLineNumber(line));
    line.ContainerItemTypeID = 98;  // takes no part
    line.LineNumber = "L2";
    EXPECT_TRUE(p.MatchesLineNumber(line));
    // Pointers to the seven attributes that decide a match. Changing one at a time by 1 would
    // reveal a comparison that leaves one of them out.
    int32_t clsLineNumber::*attributes[] = {
        &clsLineNumber::ProduceTypeID, &clsLineNumber::VarietyID, &clsLineNumber::GradeID,   &clsLineNumber::ColourID,
        &clsLineNumber::BrandID,       &clsLineNumber::ClassID,   &clsLineNumber::ItemTypeID};
    for (auto attribute : attributes) {
        // Starts from a fresh copy, so that a single attribute differs in each round.
        clsLineNumber differs = line;
        differs.*attribute += 1;
        EXPECT_FALSE(p.MatchesLineNumber(differs));
    }

    EXPECT_EQ(p.GetProduceTypeName(), "Apples");
    EXPECT_EQ(p.GetVarietyName(), "Fuji");
    p.VarietyID = 22;  // a variety of pears
    // The variety is looked up within the produce type: 22 exists, but under type 11, so for type
    // 10 there is no name. An unknown name is an empty text and logs nothing.
    EXPECT_EQ(p.GetVarietyName(), "");
    p.ProduceTypeID = 77;
    EXPECT_EQ(p.GetProduceTypeName(), "");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(RawProduce, RawBinsCreatedFoundWeighedAndBatched) {
    clsRawProduce p = Created();
    Exec("UPDATE tblReceivals SET FromEntityID = 100 WHERE ReceivalXID = 900");
    clsRawBin first = Bin(p, "000101", 0);
    clsRawBin second = Bin(p, "000102", 412.5f);
    clsRawBin third = Bin(p, "O'Brien 1", 0);
    ASSERT_TRUE(first.DoesExist);
    // Each bin is its own physical item and has a barcode of one space. The stream number 31 comes
    // from the default DefBinRcvNS that the fixture sets.
    EXPECT_EQ(Column("SELECT concat_ws('|', PhysicalItemXID = ItemXID, ItemTypeID, '[' || Barcode || ']', OtherCode, "
                     "RecursionDepth, IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) "
                     "FROM tblItems ORDER BY ItemXID"),
              (Texts{"t|30|[ ]|000101|2|0|0|31|RWU|50|0", "t|30|[ ]|000102|2|0|0|31|RWU|50|412.5",
                     "t|30|[ ]|O'Brien 1|2|0|0|31|RWU|50|0"}));
    EXPECT_EQ(Column("SELECT count(*) FROM tblSummItems WHERE SummaryXID = " + Id(p.summaryID)), Texts{"3"});
    // A packed bin of another produce line carrying a raw bin's number.
    Exec("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr, ItemTypeID) VALUES (5, '000777', 'PCB', 31)");
    // The packed bin hangs on the same summary as the raw bins, so the link cannot tell them
    // apart. It must still stay out of "2 of 3" and out of ProduceBins.
    Exec("INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (" + Id(p.summaryID) + ", 5)");

    clsBatch b12 = BatchOf("12", "B012");
    // The produce joins its batch before the bin is loaded, so that the load has a BatchID and
    // BatchRef to find.
    p.AddToBatch(b12);
    clsRawBin found;
    EXPECT_TRUE(found.LoadBin("000102"));
    ASSERT_TRUE(found.DoesExist);
    EXPECT_EQ(found.BinItemID, second.BinItemID);
    EXPECT_EQ(found.BinWeight, 412.5f);
    EXPECT_EQ(found.BinNumber, "000102");
    EXPECT_EQ(found.ProduceID, p.ProduceID);
    EXPECT_EQ(found.GrowerRef, "SMITH");
    EXPECT_EQ(found.GrowerAnonRef, "7");
    EXPECT_EQ(found.ProduceTypeRef, "Apples");
    EXPECT_EQ(found.VarietyRef, "Gala");
    EXPECT_EQ(found.ItemTypeRef, "Field bin");
    // The bin's place among the raw bins of its receival. Without a link to a receival this reads
    // "0 of 0", as a later test shows.
    EXPECT_EQ(found.x_of_y, "2 of 3");
    EXPECT_EQ(found.ReceivalID, 900);
    EXPECT_EQ(found.ReceivalNum, "R-0900");
    EXPECT_EQ(found.BatchID, 12);
    EXPECT_EQ(found.BatchRef, "B012");
    EXPECT_EQ(found.GrowerEntityID, 100);
    EXPECT_EQ(found.VarietyID, 20);
    EXPECT_EQ(found.BlockRef, "B7");

    found.BinWeight = 398.25f;
    EXPECT_TRUE(found.SaveBin());
    EXPECT_EQ(Column("SELECT ItemWeight FROM tblItems WHERE OtherCode = '000102'"), Texts{"398.25"});

    clsRawBin quoted;
    EXPECT_TRUE(quoted.LoadBin("o'brien 1"));  // numbers compare as the database does
    EXPECT_TRUE(quoted.DoesExist);
    EXPECT_EQ(quoted.x_of_y, "3 of 3");

    // Not a raw bin (a packed bin of that number), or no bin at all: cleared but the number.
    for (const std::string number : {"000777", "x' OR '1'='1"}) {
        // Starts from a copy of a filled bin, so that each empty field below proves that the load
        // cleared it.
        clsRawBin again = found;
        EXPECT_TRUE(again.LoadBin(number));
        EXPECT_FALSE(again.DoesExist);
        // This is the number the object held before, not the one just sought.
        EXPECT_EQ(again.BinNumber, "000102");
        EXPECT_EQ(again.BinItemID, 0);
        EXPECT_EQ(again.BinWeight, 0);
        EXPECT_EQ(again.GrowerRef, "");
        EXPECT_EQ(again.x_of_y, "");
        EXPECT_EQ(again.BatchID, 0);
        EXPECT_EQ(again.BlockRef, "");
    }

    // The produce's raw bins, under "B" & each item; the packed bin is not among them.
    clsRawProduce loaded;
    ASSERT_TRUE(loaded.LoadProduce(p.ProduceID));
    EXPECT_EQ(loaded.ProduceBins.Count(), 3);
    for (const clsRawBin* bin : {&first, &second, &third}) {
        // The key is the letter "B" followed by the item's identifier, not the number printed on
        // the bin.
        const clsRawBin* held = loaded.ProduceBins.Find("B" + Id(bin->BinItemID));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->BinNumber, bin->BinNumber);
    }
    EXPECT_EQ(loaded.ProduceBins.Find("B5"), nullptr);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(RawProduce, ABinOfTwoSummariesGoesToTheBatchWithBoth) {
    clsRawProduce p = Created();
    clsRawProduce q = Created();
    clsRawBin bin = Bin(p, "000200", 0);
    // Links the bin to the summary of the second produce as well, so that joining a batch has to
    // write one link for each of the two summaries.
    Exec("INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (" + Id(q.summaryID) + ", " + Id(bin.BinItemID) + ")");
    EXPECT_TRUE(bin.AddBinToBatch("15"));
    EXPECT_TRUE(bin.AddBinToBatch("15"));  // already there: no second link, no failure
    EXPECT_EQ(Column("SELECT SummaryXID FROM tblSummBatch WHERE BatchXID = 15 ORDER BY SummaryXID"),
              (Texts{Id(p.summaryID), Id(q.summaryID)}));
    // Joining also marks the batch as excluded from reconciliation; the fixture had inserted it
    // with 0.
    EXPECT_EQ(Column("SELECT BatchXID FROM tblBatches WHERE IsExcludedRecon = 1"), Texts{"15"});
    EXPECT_THROW(bin.AddBinToBatch("15 OR 1=1"), AppError);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// The link and the batch's flag stand together: when the batch cannot be marked, the bin
// stays out of it and the caller hears so.
TEST_F(RawProduce, ABinJoinsABatchWholeOrNotAtAll) {
    clsRawProduce p = Created();
    clsRawBin bin = Bin(p, "000210", 0);
    Exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'not now'; END $$;"
        "CREATE TRIGGER refuse BEFORE UPDATE ON tblBatches FOR EACH ROW EXECUTE FUNCTION refuse()");
    // The trigger refuses the update of the batch, not the link. Finding no link afterwards shows
    // that the two are undone together.
    EXPECT_FALSE(bin.AddBinToBatch("15"));
    EXPECT_EQ(Column("SELECT count(*) FROM tblSummBatch WHERE BatchXID = 15"), Texts{"0"});
    EXPECT_EQ(LoggedTexts().size(), 1u);
}

TEST_F(RawProduce, BinsOutsideAReceivalOrWithoutProduce) {
    clsRawProduce p = Created();
    clsRawBin bin = Bin(p, "000300", 0);
    // Takes away the link to the receival but leaves produce and summary, so the bin can still be
    // loaded, only with its receival fields empty.
    Exec("DELETE FROM tblSummReceivals");
    clsRawBin loaded;
    EXPECT_TRUE(loaded.LoadBin("000300"));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.x_of_y, "0 of 0");
    EXPECT_EQ(loaded.ReceivalID, 0);
    EXPECT_EQ(loaded.ReceivalNum, "");

    // A raw bin item with no produce is no raw bin: the load reports it.
    Exec("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr) VALUES (7, '000301', 'RWU')");
    clsRawBin orphan;
    // The search finds the row and returns true; copying it then meets a null where the produce
    // should be, which is logged and leaves DoesExist false.
    EXPECT_TRUE(orphan.LoadBin("000301"));
    EXPECT_FALSE(orphan.DoesExist);
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[clsRawBin.LoadBinFromRecordset()] 94 - Invalid use of Null'"});
}

// The first logged text, which must start with the routine's own source and number.
::testing::AssertionResult LoggedUnder(const Texts& logged, const std::string& prefix) {
    // Comes first because front() must not be called on an empty list. Returning an
    // AssertionResult lets a failed check print the text that was logged.
    if (logged.empty()) return ::testing::AssertionFailure() << "nothing logged";
    if (logged.front().rfind(prefix, 0) != 0) return ::testing::AssertionFailure() << logged.front();
    return ::testing::AssertionSuccess();
}

TEST_F(RawProduce, EachFailureIsReportedUnderItsRoutine) {
    // Produce and bin are written while the schema is still whole, so the failures below come from
    // the loads and saves alone.
    clsRawProduce p = Created();
    clsRawBin bin = Bin(p, "000400", 0);
    BreakSchema("ALTER TABLE tblSummary RENAME COLUMN Qty TO Quantity");
    ClearLog();
    clsRawProduce loaded;
    // A statement that fails returns false, unlike a search that finds nothing, which returns
    // true.
    EXPECT_FALSE(loaded.LoadProduce(p.ProduceID));
    EXPECT_FALSE(loaded.DoesExist);
    EXPECT_TRUE(LoggedUnder(LoggedTexts(), "JAZ:T:'[LoadProduce()] 3001 - "));

    // Puts the column back before removing the view, on which loading a bin and loading the bins
    // of a produce both depend.
    BreakSchema("ALTER TABLE tblSummary RENAME COLUMN Quantity TO Qty; DROP VIEW v_ReceivalBins");
    ClearLog();
    EXPECT_FALSE(p.LoadProduceBins());
    EXPECT_TRUE(LoggedUnder(LoggedTexts(), "JAZ:T:'[LoadProduceBins()] 3001 - "));
    ClearLog();
    clsRawBin lost;
    EXPECT_FALSE(lost.LoadBin("000400"));
    EXPECT_FALSE(lost.DoesExist);
    EXPECT_TRUE(LoggedUnder(LoggedTexts(), "JAZ:T:'[clsRawBin.LoadBin()] 3001 - "));

    // A weight that is no number never reaches the statement.
    ClearLog();
    // PostgreSQL's floating-point types accept NaN and infinity, so the server cannot be counted
    // on to refuse them; the check has to come before the statement.
    p.ProduceWeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(p.SaveProduce());
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[SaveProduce()] 13 - Type mismatch'"});
    ClearLog();
    bin.BinWeight = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(bin.SaveBin());
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[clsRawBin.SaveBin()] 13 - Type mismatch'"});

    // A statement the server refuses: reported by the runner; nothing of the save is kept.
    ClearLog();
    Exec(
        "CREATE FUNCTION refuse_qty() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'qty refused'; END $$;"
        "CREATE TRIGGER refuse_qty BEFORE UPDATE ON tblSummary FOR EACH ROW EXECUTE FUNCTION refuse_qty()");
    // Replaces the NaN from above, which would otherwise stop the save before it reached the
    // server.
    p.ProduceWeight = 10;
    p.ProduceQuantity = 9;
    EXPECT_FALSE(p.SaveProduce());
    // Still the values from the creation: the produce row accepts 9 and 10, but the refused
    // summary takes that change back with it.
    EXPECT_EQ(Column("SELECT PackCount || '/' || ProdWeight FROM tblProduce"), Texts{"0/0"});
    EXPECT_TRUE(LoggedUnder(LoggedTexts(), "JAZ:T:'ODBC_RunSQL(): Error "));
}

TEST_F(RawProduce, TheRawBinStreamMustBeANumber) {
    // Takes the place of the 31 set by the fixture.
    SysDefaultsList.AddRecordSet(false, "SELECT 'abc'::text AS DefBinRcvNS");
    // The constructor itself reads the stream number, so a bad default shows as soon as a bin
    // object is made and throws instead of being logged.
    EXPECT_THROW(clsRawBin(), AppError);
}

}  // namespace
}  // namespace ostrel
