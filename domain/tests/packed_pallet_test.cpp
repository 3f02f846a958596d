/*
 * Checks clsPackedPallet against a live PostgreSQL database: a pallet is created from a number,
 * found again by that number or by its item row, counted against the carton limit of its carton
 * type, and finalised or opened again with its produce. Tests act through the class, then compare
 * its public fields, the rows read back by SQL and the texts logged. A pallet must be created
 * before produce can be packed on it, and a second object usually reads the result, so that what
 * is judged comes from the tables. Failure tests break the schema first and expect the object and
 * its rows to stay as they were.
 */
#include "domain/packed_pallet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/number_stream.h"
#include "domain/packed_bin.h"
#include "domain/tests/packed_fixture.h"

namespace ostrel {
namespace {

using domaintest::Texts;

class PackedPallets : public domaintest::PackedDbTest {
protected:
    // A failed create marks the test as failed but still returns the pallet, with PalletID 0, so
    // later checks may fail as a consequence of this one.
    clsPackedPallet NewPallet(const std::string& number) {
        clsPackedPallet pallet;
        pallet.PalletNumber = number;
        EXPECT_TRUE(pallet.CreatePallet(clsLineNumber()));
        return pallet;
    }
    // Adds produce of the line and batch with the quantity to the pallet.
    clsPackedProduce Pack(clsPackedPallet& pallet, const clsLineNumber& line, float quantity, double batch = 500) {
        clsPackedProduce produce;
        produce.SetLineNumberInfo(line);
        produce.ProduceQuantity = quantity;
        EXPECT_TRUE(produce.CreateProduce(pallet, Batch(batch), kContainerPallet));
        // Callers need the summaryID of the result: a loaded pallet keys its produce by that
        // number followed by "P", and one test changes the quantity of that summary directly.
        return produce;
    }
    // Joins the item's columns into one text. The brackets show a barcode of one space, as in
    // "P00123 50 40 PCP 2 [ ] 1". In SQL a null operand makes the whole || result null, so a
    // matching text also proves that none of these columns is null.
    Texts CodeOf(double itemID) const {
        return Column(
            "SELECT OtherCode || ' ' || ItemTypeID || ' ' || ItemRefStreamID || ' ' || ItemStatusStr || "
            "' ' || RecursionDepth || ' [' || Barcode || '] ' || OwnerEntityID FROM tblItems WHERE ItemXID = " +
            Id(itemID));
    }
};

TEST_F(PackedPallets, APalletIsFoundAgainByTheNumberItWasCreatedWith) {
    // Stream 40 turns 123 into P00123: its prefix, then the number padded to five digits.
    const clsPackedPallet small = NewPallet("123");
    EXPECT_TRUE(small.DoesExist);
    EXPECT_EQ(small.PalletNumber, "123");  // the caller's text; the stream's format is stored
    EXPECT_EQ(CodeOf(small.PalletID), Texts{"P00123 50 40 PCP 2 [ ] 1"});
    const clsPackedPallet big = NewPallet("40000");  // past 32,767 like any other
    EXPECT_EQ(CodeOf(big.PalletID), Texts{"P40000 50 40 PCP 2 [ ] 1"});
    // A pallet stored under a code that is no number of the stream is still found by it.
    const clsPackedPallet lettered = NewPallet("7");
    Exec("UPDATE tblItems SET OtherCode = '12AB' WHERE ItemXID = " + Id(lettered.PalletID));
    // Stored as B000555-K, this bin is sought below both with and without allowBin.
    clsPackedBin bin;
    bin.BinNumber = "555";
    ASSERT_TRUE(bin.CreateBin(Line(51)));

    // An itemID of 0 stands for "not found" and drives two checks: DoesExist must be false and
    // PalletID must be 0.
    struct Case {
        std::string ref;
        bool allowBin;
        double itemID;
        std::string number;
    };
    // A reference finds a pallet as the stored code, in either case, or as the plain number the
    // stream formats: 123 leads to P00123. P0123 is neither and finds nothing.
    const std::vector<Case> cases{
        {"P00123", false, small.PalletID, "P00123"},  // the scanned pack number
        {"123", false, small.PalletID, "P00123"},     // the number it was created with
        {"p00123", false, small.PalletID, "P00123"},
        {"40000", false, big.PalletID, "P40000"},
        {"12AB", false, lettered.PalletID, "12AB"},
        {"Q00123", false, 0, ""},
        {"P0123", false, 0, ""},
        {"P00555", false, 0, ""},  // a bin's number through the pallet stream
        {"B000555-K", false, 0, ""},
        {"B000555-K", true, bin.BinID, "B000555-K"},
        {"x' OR '1'='1", true, 0, ""},
    };
    // A fresh object for each case, so that nothing left from the case before can satisfy a check.
    for (const Case& c : cases) {
        clsPackedPallet pallet;
        pallet.LoadPallet(c.ref, c.allowBin);
        EXPECT_EQ(pallet.DoesExist, c.itemID != 0) << c.ref;
        EXPECT_EQ(pallet.PalletID, c.itemID) << c.ref;
        EXPECT_EQ(pallet.PalletNumber, c.number) << c.ref;
        // These pallets carry no produce, so there is nothing to derive a status from and it stays
        // empty instead of "U" or "F".
        EXPECT_TRUE(pallet.PackedProduce.empty());
        EXPECT_EQ(pallet.PalletStatusStr, "") << c.ref;
    }
    clsPackedPallet byID;
    byID.LoadPalletByID(Id(big.PalletID));
    EXPECT_TRUE(byID.DoesExist);
    EXPECT_EQ(byID.PalletNumber, "P40000");
    // The object still holds pallet 40000 here, so this also checks that a load which finds
    // nothing clears what was there before.
    byID.LoadPalletByID(Id(bin.BinID));
    EXPECT_FALSE(byID.DoesExist);
    EXPECT_EQ(byID.PalletID, 0);
    byID.LoadPalletByID(Id(bin.BinID), true);
    EXPECT_TRUE(byID.DoesExist);
    EXPECT_TRUE(byID.SavePallet());
    // Finding nothing is no error: none of the misses above has logged a text.
    EXPECT_EQ(LoggedTexts(), Texts{});

    // An item number that is not a number is refused before it reaches SQL.
    byID.LoadPalletByID("1 OR 1=1");
    EXPECT_FALSE(byID.DoesExist);
    // The report names LoadPallet() as its source, although the call was LoadPalletByID().
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[clsPackedPallet.LoadPallet()] 13 - Type mismatch'"});
}

// With the stream's row gone there is no prefix to apply, so 123 becomes 00123. The item still
// records 40 as its stream.
TEST_F(PackedPallets, WithoutAStreamRowNumbersTakeFiveDigits) {
    Exec("DELETE FROM tblNumberStreams WHERE NumberStreamID = 40");
    const clsPackedPallet pallet = NewPallet("123");
    EXPECT_EQ(CodeOf(pallet.PalletID), Texts{"00123 50 40 PCP 2 [ ] 1"});
}

TEST_F(PackedPallets, CountsLimitsAndFullness) {
    clsPackedPallet pallet = NewPallet("7");
    // An answer of -1 means that no limit applies, for want of produce or of a relation row. A
    // limit that cannot be read gives 0 instead, as the null limit further down shows.
    EXPECT_EQ(pallet.GetMaximumPalletCartonCount(), -1);  // no produce
    EXPECT_EQ(pallet.GetLocationID(), 1);
    EXPECT_EQ(pallet.GetSiteID(), 7);  // the address of location 1
    const clsPackedProduce first = Pack(pallet, Line(60), 10.5f, 501);
    const clsPackedProduce second = Pack(pallet, Line(60), 10.5f, 500);
    EXPECT_EQ(pallet.GetMaximumPalletCartonCount(), -1);  // the carton type has no relation

    // A second object reads the pallet back, so its counts come from the stored rows and not from
    // the calls to Pack.
    clsPackedPallet loaded;
    loaded.LoadPallet("P00007");
    ASSERT_TRUE(loaded.DoesExist);
    // The load rounds after each produce: 0 + 10.5 gives 10, then 10 + 10.5 = 20.5 gives 20.
    EXPECT_EQ(loaded.PackedCartonsCount, 20);  // each addition rounded, halves to even
    EXPECT_EQ(loaded.PalletStatusStr, "U");
    ASSERT_EQ(loaded.PackedProduce.Count(), 2);  // in BatchRef order
    EXPECT_EQ(loaded.PackedProduce.At(0).first, Id(first.summaryID) + "P");
    EXPECT_EQ(loaded.PackedProduce.At(0).second.BatchID, 501);
    EXPECT_EQ(loaded.PackedProduce.At(1).first, Id(second.summaryID) + "P");
    // This count sums first and rounds once, 10.5 + 10.5 = 21, so it can differ from the count
    // that LoadPallet leaves.
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedCartonsCount, 21);
    EXPECT_EQ(loaded.GetLineProduceCount(Line(60)), 21);
    EXPECT_EQ(loaded.GetLineProduceCount(Line(61)), 0);
    // Without produce the pallet answered location 1; now the location comes from its produce.
    EXPECT_EQ(loaded.GetLocationID(), 300);
    EXPECT_EQ(loaded.GetSiteID(), 9);

    // Full, not yet full, over-full: the count against the carton type's limit.
    Exec("INSERT INTO tblContainerRelationships VALUES (50, 60, 21)");
    // No reload is needed after the insert, as the limit is read from the table at each call.
    EXPECT_EQ(loaded.GetMaximumPalletCartonCount(), 21);
    // One more carton makes 22 against a limit of 21.
    Pack(pallet, Line(61), 1);
    loaded.LoadPackedProduceCount();
    EXPECT_GT(loaded.PackedCartonsCount, loaded.GetMaximumPalletCartonCount());
    // Limits and counts past 32,767 are whole numbers like any other.
    Exec("UPDATE tblContainerRelationships SET MaxNumContained = 40000");
    EXPECT_EQ(loaded.GetMaximumPalletCartonCount(), 40000);
    Exec("UPDATE tblContainerRelationships SET MaxNumContained = NULL");
    // A null limit is logged as an error and answered with 0, while a relation that is not there
    // gives -1 and logs nothing.
    EXPECT_EQ(loaded.GetMaximumPalletCartonCount(), 0);
    Exec("UPDATE tblSummary SET Qty = 40000 WHERE SummaryXID = " + Id(first.summaryID));
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedCartonsCount, 40012);             // 40,011.5, halves to even
    EXPECT_EQ(loaded.GetLineProduceCount(Line(60)), 40010);  // 40,010.5
    loaded.LoadPallet("P00007");
    EXPECT_EQ(loaded.PackedProduce.Count(), 3);  // every produce row read, none cut off
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:'[clsPackedPallet.GetMaximumPalletCartonCount()] 94 - Invalid use of Null'",
                             }));
}

TEST_F(PackedPallets, FinalisingTakesAllOfThePalletsProduceOrNone) {
    clsPackedPallet pallet = NewPallet("8");
    Pack(pallet, Line(60), 10);
    Pack(pallet, Line(61), 5);
    ASSERT_TRUE(pallet.FinalisePallet());
    EXPECT_TRUE(pallet.IsFinalised);
    // DISTINCT gives a single text only when the rows agree, so one "PMF" proves that both produce
    // rows were changed.
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMF"});
    clsPackedPallet loaded;
    loaded.LoadPallet("8");
    EXPECT_TRUE(loaded.IsFinalised);
    EXPECT_EQ(loaded.PalletStatusStr, "F");

    // One produce row refuses: none changes, and the pallet stays as it was.
    Exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'locked'; END $$; "
        "CREATE TRIGGER refuse BEFORE UPDATE ON tblProduce FOR EACH ROW WHEN (NEW.ItemTypeID = 61) EXECUTE FUNCTION "
        "refuse()");
    // The trigger refuses only the row of item type 61. The row of type 60 could be updated, so
    // finding "PMF" alone afterwards shows that both rows stand or fall together.
    EXPECT_FALSE(loaded.UnfinalisePallet());
    EXPECT_TRUE(loaded.IsFinalised);
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMF"});
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    // Searching with rfind from position 0 tests for a prefix, which leaves the server's own
    // wording open. The source is the produce's routine, through which the pallet opens its rows.
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[clsPackedProduce.UnfinaliseProduce()] 3001 - ", 0), 0u) << logged[0];

    Exec("DROP TRIGGER refuse ON tblProduce");
    ASSERT_TRUE(loaded.UnfinalisePallet());
    EXPECT_FALSE(loaded.IsFinalised);
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMU"});
    loaded.LoadPallet("8");
    EXPECT_EQ(loaded.PalletStatusStr, "U");

    // While any of its produce is open, the pallet reads as open.
    clsPackedProduce one;
    // Finalises one of the two rows by its ID alone, on an object that was never loaded.
    one.FinaliseProduce(loaded.PackedProduce.At(0).second.ProduceID);
    loaded.LoadPallet("8");
    EXPECT_EQ(loaded.PalletStatusStr, "U");
}

// A pallet made for its label takes the label's number out of the stream, which passes over
// it when it comes to it, whether the number was never handed out or given back.
TEST_F(PackedPallets, ALabelsNumberIsTakenInItsStream) {
    // Sets up both situations: 123 is the next number, never handed out, and P00124 has an
    // allocation row whose null date marks it as given back.
    Exec("UPDATE tblNumberStreams SET _NextNum = 123 WHERE NumberStreamID = 40");
    Exec("INSERT INTO tblNumberStreamAlloc VALUES (40, 'P00124', NULL)");
    NewPallet("123");
    NewPallet("124");
    EXPECT_EQ(Column("SELECT AllocRef || ' ' || AllocDateTime FROM tblNumberStreamAlloc ORDER BY 1"),
              (Texts{"P00123 9999-12-31 00:00:00", "P00124 9999-12-31 00:00:00"}));
    clNextStreamID stream;
    stream.SetInitialVals(40, Variant(""));
    // P00123 and P00124 are taken by now, so the first number left to hand out is P00125.
    EXPECT_EQ(stream.UpdateRefAuto(40), "P00125");
}

TEST_F(PackedPallets, ANumberThatIsNoWholeNumberMakesNoPallet) {
    // The last value is a whole number but lies beyond 2,147,483,647, the top of a 32-bit integer.
    for (const std::string number : {"12AB", "ABCDEF", "", "3000000000"}) {
        SCOPED_TRACE(number);
        // The cases share one database, so the log is emptied to let each number account for
        // exactly one report.
        ClearLog();
        clsPackedPallet pallet;
        pallet.PalletNumber = number;
        EXPECT_FALSE(pallet.CreatePallet(clsLineNumber()));
        EXPECT_FALSE(pallet.DoesExist);
        EXPECT_EQ(pallet.PalletID, 0);
        EXPECT_EQ(pallet.PalletNumber, number);
        EXPECT_EQ(Column("SELECT count(*) FROM tblItems"), Texts{"0"});
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        EXPECT_EQ(logged[0].rfind("JAZ:T:'[clsPackedPallet.CreatePallet()] ", 0), 0u) << logged[0];
    }
}

TEST_F(PackedPallets, FailuresAreReportedUnderThePalletsName) {
    // Created before the tables are renamed, so that the later calls work on a pallet that has a
    // row.
    clsPackedPallet pallet = NewPallet("9");
    Exec("ALTER TABLE tblItems RENAME TO tblItemsGone");
    Exec("ALTER TABLE tblSummItems RENAME TO tblSummItemsGone");
    ClearLog();
    clsPackedPallet other;
    other.PalletNumber = "10";
    EXPECT_FALSE(other.CreatePallet(clsLineNumber()));
    EXPECT_FALSE(other.DoesExist);
    other.LoadPallet("P00009");
    EXPECT_FALSE(other.DoesExist);
    EXPECT_FALSE(pallet.FinalisePallet());
    EXPECT_FALSE(pallet.IsFinalised);
    EXPECT_EQ(pallet.GetMaximumPalletCartonCount(), 0);
    pallet.PackedCartonsCount = 5;
    pallet.LoadPackedProduceCount();
    // A count that fails leaves the old value standing, here the 5 set by hand, and does not reset
    // it to 0.
    EXPECT_EQ(pallet.PackedCartonsCount, 5);
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 5u) << ::testing::PrintToString(logged);
    // Reports are matched by position, so this list must follow the order of the calls above, each
    // of which logs exactly one text.
    for (const auto& [i, source] : std::vector<std::pair<size_t, std::string>>{{0, "CreatePallet"},
                                                                               {1, "LoadPallet"},
                                                                               {2, "FinalisePallet"},
                                                                               {3, "GetMaximumPalletCartonCount"},
                                                                               {4, "LoadPackedProduceCount"}})
        EXPECT_EQ(logged[i].rfind("JAZ:T:'[clsPackedPallet." + source + "()] 3001 - ", 0), 0u) << logged[i];
    // The tables back, so that the data left behind can be judged.
    Exec("ALTER TABLE tblItemsGone RENAME TO tblItems; ALTER TABLE tblSummItemsGone RENAME TO tblSummItems");
}

}  // namespace
}  // namespace ostrel
