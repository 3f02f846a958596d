/*
 * Checks clsPackedProduce, the produce of one batch and line in a pallet or bin, against a live
 * database. Creating it writes a produce row and a summary, with links from the summary to the
 * produce, the container's item and a location; loading finds it again by container, batch and
 * line. Saving, finalising and destroying then work on those same rows. Tests compare the object
 * with the rows, and the failure tests use constraints and triggers to stop a write partway and
 * expect that nothing of it remains.
 */
#include "domain/packed_produce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/packed_bin.h"
#include "domain/packed_pallet.h"
#include "domain/tests/packed_fixture.h"
#include "foundation/values/error.h"

namespace ostrel {
namespace {

using domaintest::Texts;

// Gives each test an empty pallet and an empty bin to pack into.
class PackedProduce : public domaintest::PackedDbTest {
protected:
    // The base class must go first, since creating the containers already writes to the database.
    // A fatal failure here keeps the test body from running, so no test works with a container
    // that has no row.
    void SetUp() override {
        PackedDbTest::SetUp();
        pallet.PalletNumber = "123";
        ASSERT_TRUE(pallet.CreatePallet(clsLineNumber()));
        bin.BinNumber = "7";
        ASSERT_TRUE(bin.CreateBin(Line(51)));
    }
    // New produce of the line, batch 500.
    static clsPackedProduce OfLine(const clsLineNumber& line) {
        // Sets only the attributes of the line; the batch comes in later as an argument of
        // CreateProduce.
        clsPackedProduce produce;
        produce.SetLineNumberInfo(line);
        return produce;
    }
    // Note that concat_ws skips nulls but keeps empty strings, so a column that turned null would
    // shorten the text and fail the comparison. The pack date is compared with the current day
    // inside SQL and prints as "t", which keeps the expected text free of dates.
    Texts ProduceRow(double produceID) const {
        return Column(
            "SELECT concat_ws('|', OwnerEntityID, IsHidden, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, "
            "ClassID, ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, PickingRef, "
            "RawTypeRef, OwnerStr, OwnedByEntityID, BatchRef, BatchPackDate = current_date, DDPackCount, MeasureID, "
            "RecType, CoreRefCodeID, PackDateModeStr, PackWeightModeStr, PackCount, ProdWeight, PackerEntityID) "
            "FROM tblProduce WHERE ProduceXID = " +
            Id(produceID));
    }
    // Counts, in this order, the produce rows, the summaries, and the summaries' links to produce,
    // items and locations. "0 0 0 0 1" therefore means that no part of the produce was written.
    Texts AllProduceRows() const {
        return Column(
            "SELECT (SELECT count(*) FROM tblProduce) || ' ' || (SELECT count(*) FROM tblSummary) || ' ' || "
            "(SELECT count(*) FROM tblSummProduce) || ' ' || (SELECT count(*) FROM tblSummItems) || ' ' || "
            "(SELECT count(*) FROM tblSummLocation)");
    }

    clsPackedPallet pallet;
    clsPackedBin bin;
};

TEST_F(PackedProduce, APalletLineIsCreatedLoadedSavedFinalisedAndDestroyed) {
    clsPackedProduce produce = OfLine(Line(60));
    produce.ProduceQuantity = 12;
    produce.ProduceWeight = 5;  // a pallet line counts cartons and carries no weight
    const clsBatch batch = Batch(500);
    ASSERT_TRUE(produce.CreateProduce(pallet, batch, kContainerPallet));
    EXPECT_TRUE(produce.DoesExist);
    EXPECT_EQ(produce.ProduceWeight, 0);
    EXPECT_EQ(produce.BatchID, 500);
    EXPECT_EQ(produce.LocationID, 300);
    // The two empty places before "S" are PickingRef and RawTypeRef, stored as empty strings.
    // "PMU" marks the produce as open, and near the end stand the count of 12 and the weight of 0.
    EXPECT_EQ(ProduceRow(produce.ProduceID),
              Texts{"1|0|10|11|1|1|1|1|60|500|3|PMU|1|-|||S|77|B-500|t|0|100|0|1|B|E|12|0|0"});
    EXPECT_EQ(LinksOf(produce.summaryID),
              (Texts{"summary 12", "produce " + Id(produce.ProduceID), "item " + Id(pallet.PalletID), "location 300"}));

    // Found again by container, batch and line; another batch or line finds nothing.
    clsPackedProduce again;
    ASSERT_TRUE(again.LoadProduce(pallet, batch, Line(60), kContainerPallet));
    EXPECT_TRUE(again.DoesExist);
    EXPECT_EQ(again.ProduceID, produce.ProduceID);
    EXPECT_EQ(again.summaryID, produce.summaryID);
    EXPECT_EQ(again.ProduceQuantity, 12);
    EXPECT_EQ(again.SummaryQty, 12);
    EXPECT_EQ(again.MeasureID, 100);
    EXPECT_EQ(again.BlockLocationID, 1);
    EXPECT_TRUE(again.MatchesLineNumber(Line(60)));
    // The second argument of Line is the grade; one differing attribute is enough for no match.
    EXPECT_FALSE(again.MatchesLineNumber(Line(60, 2)));
    EXPECT_EQ(again.GetProduceTypeName(), "Apples");
    EXPECT_EQ(again.GetVarietyName(), "Gala");
    EXPECT_EQ(again.SourceBatch().BatchRef, "B-500");
    // Each pair changes one thing, first the batch and then the line, so both are shown to take
    // part in the search.
    for (const auto& [b, line] : std::vector<std::pair<double, clsLineNumber>>{{501, Line(60)}, {500, Line(61)}}) {
        clsPackedProduce none;
        // The result is true although nothing was found: it says that the search ran, and
        // DoesExist says whether it found a row. Callers have to look at both.
        EXPECT_TRUE(none.LoadProduce(pallet, Batch(b), line, kContainerPallet));
        EXPECT_FALSE(none.DoesExist);
        EXPECT_EQ(none.ProduceID, 0);
    }

    // The quantity is kept twice, as PackCount of the produce row and Qty of the summary, and a
    // save has to write both.
    again.ProduceQuantity = 15;
    again.GradeID = 2;
    ASSERT_TRUE(again.SaveProduce());
    EXPECT_EQ(Column("SELECT PackCount || ' ' || GradeID FROM tblProduce"), Texts{"15 2"});
    EXPECT_EQ(Column("SELECT Qty FROM tblSummary WHERE SummaryXID = " + Id(again.summaryID)), Texts{"15"});

    EXPECT_TRUE(again.FinaliseProduce(again.ProduceID));
    EXPECT_TRUE(again.IsFinalised);
    EXPECT_EQ(Column("SELECT ProductTypeStr FROM tblProduce"), Texts{"PMF"});
    clsPackedProduce finalised;
    // The saved grade 2 is now part of what identifies the line, so the search needs Line(60, 2)
    // to find the same produce.
    ASSERT_TRUE(finalised.LoadProduce(pallet, batch, Line(60, 2), kContainerPallet));
    EXPECT_TRUE(finalised.IsFinalised);
    EXPECT_TRUE(finalised.UnfinaliseProduce(finalised.ProduceID));
    EXPECT_FALSE(finalised.IsFinalised);
    EXPECT_EQ(Column("SELECT ProductTypeStr FROM tblProduce"), Texts{"PMU"});

    ASSERT_TRUE(finalised.DestroyProduce());
    EXPECT_FALSE(finalised.DoesExist);
    // The summary and its three links go along with the produce row; a link left behind would show
    // up here.
    EXPECT_EQ(LinksOf(produce.summaryID), Texts{});
    EXPECT_EQ(Column("SELECT count(*) FROM tblProduce"), Texts{"0"});
    EXPECT_TRUE(clsPackedProduce().DestroyProduce());  // nothing stored: nothing to do
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackedProduce, BinLinesByWeightAndByPercentage) {
    // Bins of type 51 holding produce type 10 weigh 512.6 when full; the percentage mode below
    // depends on this row.
    Exec("INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES (51, 10, 512.6)");
    const clsBatch batch = Batch(500);

    clsPackedProduce byWeight = OfLine(Line(51));
    byWeight.PackWeightMode(3);
    byWeight.ProduceWeight = 50;
    byWeight.BinTotalWeight = 200;
    ASSERT_TRUE(byWeight.CreateProduce(bin, batch, kContainerBin));
    // ProdWeight holds the weight of the whole bin, not of this line. The line is kept as a share
    // in PackCount, 50 / 200 = 0.25, and a load gets its weight back as 0.25 * 200 = 50.
    EXPECT_EQ(Column("SELECT PackWeightModeStr || ' ' || PackCount || ' ' || ProdWeight FROM tblProduce"),
              Texts{"P 0.25 200"});
    EXPECT_EQ(LinksOf(byWeight.summaryID)[0], "summary 0.25");
    clsPackedProduce loaded;
    ASSERT_TRUE(loaded.LoadProduce(bin, batch, Line(51), kContainerBin));
    EXPECT_EQ(loaded.ProduceWeight, 50);
    EXPECT_EQ(loaded.PercentageFull(), 25);

    // A percentage of a full bin takes the nominal weight of the bin for the produce type.
    clsPackedProduce byPercent = OfLine(Line(51, 2));
    byPercent.PackWeightMode(2);
    byPercent.PercentageFull(40);
    ASSERT_TRUE(byPercent.CreateProduce(bin, batch, kContainerBin));
    // The nominal 512.6 is rounded to a whole 513, while the 40 percent are stored as a share of
    // 0.4.
    EXPECT_EQ(byPercent.BinTotalWeight, 513);
    EXPECT_EQ(Column("SELECT PackCount || ' ' || ProdWeight FROM tblProduce WHERE PackWeightModeStr = 'F'"),
              Texts{"0.4 513"});

    // No nominal weight on file: a full bin weighs 0.
    Exec("DELETE FROM tblContainerEstWeight");
    clsPackedProduce unknown = OfLine(Line(51, 3));
    unknown.PackWeightMode(2);
    unknown.PercentageFull(10);
    ASSERT_TRUE(unknown.CreateProduce(bin, batch, kContainerBin));
    // A full-bin weight of 0 is accepted in this mode, because the share comes from the percentage
    // and needs no division.
    EXPECT_EQ(Column("SELECT ProdWeight FROM tblProduce WHERE GradeID = 3"), Texts{"0"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackedProduce, AFailedWriteLeavesNoRowOfTheProduce) {
    const clsBatch batch = Batch(500);
    // Describes one way to make a create fail: what to break, which container to pass under which
    // type, and how the single report must begin.
    struct Case {
        std::string what;
        std::string breakIt;  // run as superuser before the write
        int32_t containerType;
        bool onBin;
        float binTotalWeight;
        std::string reportStart;
    };
    // NOT VALID makes the new constraint skip the rows already there. The batch's own location row
    // has location 300, so without it the ALTER TABLE itself would be refused. The last three
    // cases break nothing in the database and fail on their arguments.
    const std::vector<Case> cases{
        {"location link refused",
         "ALTER TABLE tblSummLocation ADD CONSTRAINT no300 CHECK (LocationID <> 300) NOT VALID", kContainerPallet,
         false, 0, "JAZ:T:'[clsPackedProduce.CreateProduce()] 3001 - "},
        {"item link refused by a trigger",
         "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'no link'; END $$; "
         "CREATE TRIGGER refuse BEFORE INSERT ON tblSummItems FOR EACH ROW EXECUTE FUNCTION refuse()",
         kContainerBin, true, 10, "JAZ:T:'[clsPackedProduce.CreateProduce()] 3001 - "},
        {"no whole bin weight to divide by", "", kContainerBin, true, 0,
         "JAZ:T:'[clsPackedProduce.CreateProduce()] 11 - Division by zero'"},
        {"no such container type", "", 2, false, 0,
         "JAZ:T:'[clsPackedProduce.CreateProduce()] 5 - Invalid procedure call or argument'"},
        {"a pallet passed as a bin", "", kContainerBin, false, 10,
         "JAZ:T:'[clsPackedProduce.CreateProduce()] 13 - Type mismatch'"},
    };
    for (const Case& c : cases) {
        ClearLog();
        if (!c.breakIt.empty()) Exec(c.breakIt);
        clsPackedProduce produce = OfLine(Line(60));
        // Mode 3 divides the weight by the bin's total weight, which is what brings out the
        // division by zero when that total is 0.
        produce.PackWeightMode(3);
        produce.ProduceQuantity = 4;
        produce.ProduceWeight = 5;
        produce.BinTotalWeight = c.binTotalWeight;
        // The cast gives both arms of the conditional the type PackedContainer&; a bin and a
        // pallet have no common type by themselves. Being references, they still lead to the real
        // object, so a pallet passed as a bin is recognised.
        EXPECT_FALSE(
            produce.CreateProduce(c.onBin ? static_cast<PackedContainer&>(bin) : pallet, batch, c.containerType))
            << c.what;
        EXPECT_FALSE(produce.DoesExist) << c.what;
        EXPECT_EQ(AllProduceRows(), Texts{"0 0 0 0 1"}) << c.what;  // the batch's own location row
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), 1u) << c.what;
        EXPECT_EQ(logged[0].rfind(c.reportStart, 0), 0u) << c.what << ": " << logged[0];
        // Runs after each case whatever it broke, hence IF EXISTS. A constraint or trigger left
        // standing would make the following cases fail for the wrong reason.
        Exec(
            "ALTER TABLE tblSummLocation DROP CONSTRAINT IF EXISTS no300; DROP TRIGGER IF EXISTS refuse ON "
            "tblSummItems");
    }
    // With the tables sound again the same produce is written whole.
    clsPackedProduce produce = OfLine(Line(60));
    produce.ProduceQuantity = 4;
    EXPECT_TRUE(produce.CreateProduce(pallet, batch, kContainerPallet));
    // Two location links now: the one that belongs to the batch and the one of this produce.
    EXPECT_EQ(AllProduceRows(), Texts{"1 1 1 1 2"});
}

TEST_F(PackedProduce, AFailedDestroyOrSaveKeepsTheProduceWhole) {
    clsPackedProduce produce = OfLine(Line(60));
    produce.ProduceQuantity = 4;
    ASSERT_TRUE(produce.CreateProduce(pallet, Batch(500), kContainerPallet));
    // The stored quantity of 4 satisfies the constraint, so it can be added. The 11 saved next
    // breaks it on the summary, while the produce row alone would have accepted the value.
    Exec("ALTER TABLE tblSummary ADD CONSTRAINT small CHECK (Qty < 10)");
    produce.ProduceQuantity = 11;
    ClearLog();
    EXPECT_FALSE(produce.SaveProduce());
    EXPECT_EQ(Column("SELECT PackCount FROM tblProduce"), Texts{"4"});  // not a row changed without the other
    EXPECT_EQ(LoggedTexts().at(0).rfind("JAZ:T:'[clsPackedProduce.SaveProduce()] 3001 - ", 0), 0u);

    Exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kept'; END $$; "
        "CREATE TRIGGER refuse BEFORE DELETE ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION refuse()");
    ClearLog();
    EXPECT_FALSE(produce.DestroyProduce());
    EXPECT_TRUE(produce.DoesExist);
    // Four texts are the summary itself and its links to produce, item and location. The refusal
    // concerns the location link only, yet the others must be back too.
    EXPECT_EQ(LinksOf(produce.summaryID).size(), 4u);
    EXPECT_EQ(LoggedTexts().at(0).rfind("JAZ:T:'[clsPackedProduce.DestroyProduce()] 3001 - ", 0), 0u);
}

TEST_F(PackedProduce, TheBatchAndLineBehindTheProduce) {
    // The store location of a batch: its summaries', else its receivals' (here a place-holder link).
    EXPECT_EQ(Batch(500).StoreLocationID, 300);
    EXPECT_EQ(Batch(501).StoreLocationID, 300);
    Exec(
        "INSERT INTO tblBatches (BatchXID, BatchRef, GrowerEntityID, ProduceTypeID, VarietyID, BlockLocationID, "
        "BlockNum, GrowerBillingLocationID, _BatchDocketList, BatchPackStatusStr) VALUES (502, 'C', 79, 10, 11, 1, "
        "'-', 1, '-', 'P'); SELECT CatchUpBatchCalcs()");
    // Batch 502 was inserted with neither summaries nor receivals, so no store location can be
    // found and 1 is used.
    EXPECT_EQ(Batch(502).StoreLocationID, 1);
    EXPECT_FALSE(Batch(503).DoesExist);

    Exec(
        "INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, OwnerEntityID, ProduceTypeID, VarietyID, ItemTypeID, "
        "BrandID, ClassID, GradeID, ColourID, ContainerItemTypeID) VALUES (1, 'L7', 1, 10, 11, 60, 1, 1, 1, 1, 50)");
    clsPackedProduce produce = OfLine(Line(60));
    produce.ProduceQuantity = 3;
    ASSERT_TRUE(produce.CreateProduce(pallet, Batch(502), kContainerPallet));
    // The produce takes its location from the batch, so the fallback of 1 ends up in its location
    // link.
    EXPECT_EQ(LinksOf(produce.summaryID).back(), "location 1");
    clsPackedProduce loaded;
    ASSERT_TRUE(loaded.LoadProduce(pallet, Batch(502), Line(60), kContainerPallet));
    EXPECT_EQ(loaded.LineNumberDetails().LineNumber, "L7");  // found from the line attributes
    EXPECT_EQ(loaded.SourceBatch().BatchRef, "C");
    // Changing BatchID does not make SourceBatch() read again: batch 502 was fetched two lines up
    // and stays.
    loaded.BatchID = 500;
    EXPECT_EQ(loaded.SourceBatch().BatchRef, "C");  // kept once read

    // A null weight or quantity loads as 0.
    Exec("UPDATE tblProduce SET ProdWeight = NULL; UPDATE tblSummary SET Qty = NULL");
    clsPackedProduce nulls;
    ASSERT_TRUE(nulls.LoadProduce(pallet, Batch(502), Line(60), kContainerPallet));
    EXPECT_TRUE(nulls.DoesExist);
    EXPECT_EQ(nulls.ProduceQuantity, 0);
    EXPECT_EQ(nulls.BinTotalWeight, 0);
    EXPECT_EQ(nulls.ProduceWeight, 0);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackedProduce, PercentagesAndWeightModes) {
    clsPackedProduce p;
    EXPECT_EQ(p.BatchID, 1);
    EXPECT_EQ(p.PackWeightModeStr, "E");
    EXPECT_EQ(p.PackWeightMode(), 1);
    // Halves go to the even number: 12.5 becomes 12 and 37.5 becomes 38. Both quantities are exact
    // in binary, so these are true halves.
    for (const auto& [quantity, percent] :
         std::vector<std::pair<float, int16_t>>{{0.125f, 12}, {0.375f, 38}, {1, 100}}) {
        p.ProduceQuantity = quantity;
        EXPECT_EQ(p.PercentageFull(), percent) << quantity;
    }
    p.PercentageFull(33);
    EXPECT_EQ(p.PercentageFull(), 33);
    p.ProduceQuantity = 400;
    // The percentage is returned as a 16-bit number, which ends at 32,767. Overflow throws instead
    // of being logged, so a caller has to be ready for AppError.
    EXPECT_THROW(p.PercentageFull(), AppError);  // 40000 % does not fit
    for (const auto& [mode, code] :
         std::vector<std::pair<int32_t, std::string>>{{0, "B"}, {2, "F"}, {3, "P"}, {1, "E"}}) {
        p.PackWeightMode(mode);
        EXPECT_EQ(p.PackWeightModeStr, code);
        EXPECT_EQ(p.PackWeightMode(), mode);
    }
    p.PackWeightMode(4);
    EXPECT_EQ(p.PackWeightModeStr, "E");
    p.PackWeightModeStr = "f";
    // The codes are case-sensitive: "F" means 2, but "f" is unknown and reads as 0, the same as
    // "B".
    EXPECT_EQ(p.PackWeightMode(), 0);
}

}  // namespace
}  // namespace ostrel
