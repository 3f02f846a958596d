/*
 * Tests clsRawReceival against a PostgreSQL test database, from a new object through creating,
 * saving and loading to its links with batches. Tests build a receival, give it produce lines and
 * bins through the fixture's helper where they need them, then compare the object's fields with
 * the rows and views read by plain SQL. Failures are provoked by changing the schema or the data:
 * a trigger that refuses a row, a renamed view or column, a null in a number column. The error log
 * is shared state within a test, so it is cleared before a step whose exact log entries matter.
 */
#include "domain/raw_receival.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/grower.h"
#include "domain/raw_bin.h"
#include "domain/raw_produce.h"
#include "domain/tests/raw_fixture.h"
#include "foundation/session/owner_defaults.h"

namespace ostrel {
namespace {

using domaintest::BatchOf;
using domaintest::Texts;

// IDs are held as doubles. Casting first gives whole digits, so 12.0 becomes "12" and not
// "12.000000", which would match neither a key nor a column read as text.
std::string Id(double id) { return std::to_string(static_cast<long long>(id)); }

// Adds one helper to the database fixture, so that the tests can build produce in the order the
// objects need: the line is created on a receival first, its bins are created on that line, and
// the totals are saved last.
class Receivals : public domaintest::RawDbTest {
protected:
    // A raw produce line of the receival with its bins, as the receiving station builds it.
    clsRawProduce Line(clsRawReceival& r, int32_t produceType, int32_t variety, int16_t bins,
                       const std::string& firstBin) {
        // The grower is not loaded here; its entity ID is enough for CreateProduce.
        clsGrower grower;
        grower.GrowerEntityID = 100;
        clsRawProduce p;
        p.ProduceTypeID = produceType;
        p.VarietyID = variety;
        p.ItemTypeID = 30;
        p.BlockNumber = "B7";
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(p.CreateProduce(r, grower));
        // Bin numbers are the prefix and a counter from 0: prefix "G" with 3 bins gives G0, G1 and
        // G2. Tests use different prefixes for the lines they build together.
        for (int16_t n = 0; n < bins; ++n) {
            clsRawBin bin;
            bin.BinNumber = firstBin + std::to_string(n);
            bin.BinWeight = 400;
            EXPECT_TRUE(bin.CreateBin(p));
        }
        // The totals are set by hand to agree with the bins just made, 3 bins giving quantity 3
        // and weight 1200, and need a second save because the line was created without them.
        p.ProduceQuantity = bins;
        p.ProduceWeight = 400.0f * bins;
        EXPECT_TRUE(p.SaveProduce());
        // The copy carries ProduceID and summaryID, by which the tests find the stored rows again.
        return p;
    }
};

TEST_F(Receivals, ANewObject) {
    clsRawReceival r;
    EXPECT_EQ(r.ReceivalID, 0);
    EXPECT_EQ(r.ReceivalNumber, "");
    EXPECT_EQ(r.ReceivalNumStreamID, 20);
    EXPECT_EQ(r.ReceivalTypeCode, "RAW");
    EXPECT_EQ(r.TransactionTypeCode, "RAWSALE");
    EXPECT_EQ(r.DocketBatchList, "Unassigned (0)");
    EXPECT_EQ(r.ContainedProduceList, "-");
    EXPECT_EQ(r.ContainedProduceNumList, "");
    EXPECT_EQ(r.ToEntityID, 50);
    EXPECT_EQ(r.ToStoreOnSiteLocationID, 0);
    EXPECT_EQ(r.CostStorageID, 1);
    // An entity or location not yet chosen holds 1, not 0; the on-site store location above is the
    // exception.
    for (int32_t id : {r.FromEntityID, r.FromBillingLocationID, r.FromPickupLocationID, r.ToBillingLocationID,
                       r.ToStoreLocationID, r.ToDeliveryLocationID, r.CarrierEntityID, r.CarrierBillingLocationID,
                       r.UnloaderEntityID, r.UnloaderBillingLocationID})
        EXPECT_EQ(id, 1);
    EXPECT_EQ(r.ReceivalDateTime.serial, 0);
    EXPECT_EQ(r.ReceivalProduce.Count(), 0);
    EXPECT_FALSE(r.DoesExist);

    // The receival number stream must be a number.
    for (const char* setting : {"SELECT NULL::integer AS DefRecvLotNS", "SELECT 'abc'::text AS DefRecvLotNS"}) {
        // The setting is read while the object is being constructed, so a null or a text that is
        // no number throws from the constructor and no half-set receival comes into being.
        SysDefaultsList.AddRecordSet(false, setting);
        EXPECT_THROW(clsRawReceival(), AppError) << setting;
    }
}

TEST_F(Receivals, CreatedWithItsSplitPriceGroupAndCommittedNumber) {
    clsRawReceival r;
    r.ToStoreOnSiteLocationID = 700;
    r.CarrierEntityID = 101;
    // One call writes the receival, its split, its price group and the number's allocation; the
    // queries below check these in turn.
    ASSERT_TRUE(r.CreateReceival());
    EXPECT_TRUE(r.DoesExist);
    EXPECT_EQ(r.ReceivalNumber, "R-0007");
    const std::string id = Id(r.ReceivalID);
    // concat_ws skips nulls, so an unexpected null shortens the text and fails the comparison. The
    // four docket and reference columns are joined with || instead, where one null would make the
    // whole part null: "[]" therefore proves that they are empty strings.
    EXPECT_EQ(Column("SELECT concat_ws('|', OwnerEntityID, IsHidden, ReceivalNum, ReceivalNumStreamID, "
                     "ReceivalTypeStr, ReceivalTransTypeStr, FromEntityID, FromBillingLocationID, "
                     "FromPickupLocationID, ToEntityID, ToBillingLocationID, ToStoreLocationID, "
                     "ToStoreOnSiteLocationID, ToDeliveryLocationID, CarrierEntityID, CarrierBillingLocationID, "
                     "UnloaderEntityID, UnloaderBillingLocationID, UnloadWhoPaysStr, ETADate = ReceivalDateTime, "
                     "ReceivalDateTime = current_date, SaleStatusStr, _DocketBatchList, NoPaperwork, "
                     "FreightWhoPaysStr, QualityComments, CreditToReceivalXID, '[' || SupplierDelDocketNum || "
                     "SupplierConNoteNum || SupplierConsNum || CarrierRefNum || ']', RecType, PayMethodStr, "
                     "TransportStatusStr, ReceivalInvStr, ReceivalPayStr, ReceivalReleaseStr, ReceivalPriceStr, "
                     "ContainedProduceList, '[' || ContainedProduceNumList || ']', WeightEntryOutstanding, "
                     "DivisionID, RejectTypeStr, ReceivalPackStatusStr, RcvCostStorageID) "
                     "FROM tblReceivals WHERE ReceivalXID = " +
                     id),
              Texts{"50|0|R-0007|20|RAW|RAWSALE|1|1|1|50|1|1|700|1|101|1|1|1|S|t|t|U|Unassigned (0)|0|O|0|1|[]|0|"
                    "ACC|R|N|N|N|U|-|[]|0|0|X|P|1"});
    // The split takes the receival's own ID as its ID, so the same number appears twice, followed
    // by split reference 1.
    EXPECT_EQ(Column("SELECT ReceivalXID || '/' || ReceivalSplitXID || '/' || ReceivalSplitRef FROM tblReceivalSplit"),
              Texts{id + "/" + id + "/1"});
    // PriceDate is turned into the word 'null' because concat_ws would drop it silently. The
    // group's own ID is only checked to be positive.
    EXPECT_EQ(Column("SELECT concat_ws('|', ReceivalPriceGroupXID > 0, ReceivalPriceRef, PricingStatusStr, "
                     "coalesce(PriceDate::text, 'null'), BillAgencyEntityID, BillAgencyBillingLocationID, "
                     "PartPriceStr, CreditMult, ReceivalSplitXID, RecType) FROM tblReceivalPriceGroup"),
              Texts{"t|1|U|null|1|1|F|1|" + id + "|0"});
    // The far-future date marks an allocation that is kept. The next test counts rows with this
    // date to show that a failed create leaves none.
    EXPECT_EQ(Column("SELECT AllocRef || '/' || AllocDateTime FROM tblNumberStreamAlloc WHERE NumberStreamID = 20"),
              Texts{"R-0007/9999-12-31 00:00:00"});
    EXPECT_EQ(LoggedTexts(), Texts{});

    // Loaded back.
    clsRawReceival loaded;
    EXPECT_TRUE(loaded.LoadReceival(r.ReceivalID));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.ReceivalID, r.ReceivalID);
    EXPECT_EQ(loaded.ReceivalNumber, "R-0007");
    EXPECT_EQ(loaded.ReceivalDateTime, r.ReceivalDateTime);
    EXPECT_EQ(loaded.CarrierEntityID, 101);
    EXPECT_EQ(loaded.ToStoreOnSiteLocationID, 700);
    EXPECT_EQ(loaded.TransactionTypeCode, "RAWSALE");

    clsRawReceival missing;
    // True means that the load ran without error, not that a row was found. Callers have to look
    // at DoesExist to tell a missing receival from a loaded one.
    EXPECT_TRUE(missing.LoadReceival(42));
    EXPECT_FALSE(missing.DoesExist);
    EXPECT_EQ(missing.ReceivalID, 0);
    EXPECT_EQ(missing.ReceivalProduce.Count(), 0);

    // A null where a number belongs stops the load: found, but what follows is not read.
    Exec("UPDATE tblReceivals SET CarrierEntityID = NULL");
    clsRawReceival broken;
    // The opposite pair of results: the row exists but the load failed. The number was read before
    // the null and is filled in, while the carrier keeps the new object's 1 and not the 101 stored
    // earlier.
    EXPECT_FALSE(broken.LoadReceival(r.ReceivalID));
    EXPECT_TRUE(broken.DoesExist);
    EXPECT_EQ(broken.ReceivalNumber, "R-0007");
    EXPECT_EQ(broken.CarrierEntityID, 1);
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[LoadReceival()] 94 - Invalid use of Null'"});
}

TEST_F(Receivals, ARefusedOrFailedCreateLeavesNothingAndKeepsNoNumber) {
    // A stream that has run out gives no number: the receival is refused.
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, DigitCount, StartNumber, EndNumber, RangeStart, "
        "RangeEnd, StrictIncrease, _NextNum) VALUES (23, 'X-', 2, 1, 2, 1, 2, 1, 3)");
    // The stream's range ends at 2 and its next number is 3, so there is nothing left to give.
    clsRawReceival exhausted;
    exhausted.ReceivalNumStreamID = 23;
    EXPECT_FALSE(exhausted.CreateReceival());
    EXPECT_FALSE(exhausted.DoesExist);
    EXPECT_EQ(exhausted.ReceivalNumber, "");
    EXPECT_EQ(exhausted.ReceivalID, 0);
    EXPECT_EQ(Column("SELECT count(*) FROM tblReceivals"), Texts{"0"});
    // Only the last entry is compared, so entries logged before it do not matter here.
    const Texts logged = LoggedTexts();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "JAZ:T:'[CreateReceival()] 51 - No receival number from number stream 23'");

    // The last row is refused: the receival and its split go, and its number is free again.
    ClearLog();
    // The trigger sits on the price group because that row is written last: by then the receival
    // and its split have been inserted, and the test can see whether they are undone.
    Exec(
        "CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'price group refused'; END $$;"
        "CREATE TRIGGER refuse_price BEFORE INSERT ON tblReceivalPriceGroup FOR EACH ROW EXECUTE FUNCTION "
        "refuse_row()");
    {
        clsRawReceival r;
        EXPECT_FALSE(r.CreateReceival());
        EXPECT_FALSE(r.DoesExist);
        // The object is put back as well: it must not show a number that the database did not
        // keep.
        EXPECT_EQ(r.ReceivalNumber, "");
    }
    for (const char* table : {"tblReceivals", "tblReceivalSplit", "tblReceivalPriceGroup"})
        EXPECT_EQ(Column(std::string("SELECT count(*) FROM ") + table), Texts{"0"}) << table;
    EXPECT_EQ(Column("SELECT count(*) FROM tblNumberStreamAlloc WHERE AllocDateTime = '9999-12-31'"), Texts{"0"});
    const Texts failed = LoggedTexts();
    ASSERT_EQ(failed.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message is the database's own
    // wording, so it is only searched for the text raised by the trigger.
    EXPECT_EQ(failed[0].rfind("JAZ:T:'[CreateReceival()] 3001 - ", 0), 0u) << failed[0];
    EXPECT_NE(failed[0].find("price group refused"), std::string::npos) << failed[0];

    // The number that was not kept is the next one given.
    Exec("DROP TRIGGER refuse_price ON tblReceivalPriceGroup");
    clsRawReceival next;
    ASSERT_TRUE(next.CreateReceival());
    // Getting R-0007 again, and not R-0008, shows that the failed create did not use up a number.
    EXPECT_EQ(next.ReceivalNumber, "R-0007");
}

TEST_F(Receivals, BuiltWithRawProduceAndBinsSavedAndLoadedBack) {
    clsRawReceival r;
    r.ToStoreLocationID = 700;
    ASSERT_TRUE(r.CreateReceival());
    // With nothing in it, the texts stored are the empty results, not the new object's texts.
    EXPECT_TRUE(r.SaveReceival());
    // The brackets and bars make three empty texts visible as "[||]". The row written by
    // CreateReceival held "Unassigned (0)" and "-" in the first two, so the save did replace them.
    EXPECT_EQ(Column("SELECT '[' || _DocketBatchList || '|' || ContainedProduceList || '|' || "
                     "ContainedProduceNumList || ']' FROM tblReceivals"),
              Texts{"[||]"});

    clsGrower grower;
    ASSERT_TRUE(grower.LoadGrower(100));
    ASSERT_TRUE(grower.LoadDefaults());
    r.SetDefaultGrowerInfo(grower);
    // The packer's defaults fill the billing and delivery locations but leave the store location
    // alone, so the 700 set before creation must survive.
    r.SetDefaultPackerInfo();
    EXPECT_EQ(r.FromEntityID, 100);
    EXPECT_EQ(r.FromBillingLocationID, 500);
    EXPECT_EQ(r.FromPickupLocationID, 501);
    EXPECT_EQ(r.ToEntityID, 50);
    EXPECT_EQ(r.ToBillingLocationID, 600);
    EXPECT_EQ(r.ToDeliveryLocationID, 601);
    EXPECT_EQ(r.ToStoreLocationID, 700);

    // The lines are made in an order that differs from the expected texts: pears come first, and
    // Gala has a lower variety ID than Fuji. Neither creation order nor ID order could give
    // "Apples Fuji, Apples Gala, Pears Bosc".
    clsRawProduce pears = Line(r, 11, 22, 2, "P");
    clsRawProduce gala = Line(r, 10, 20, 3, "G");
    clsRawProduce fuji = Line(r, 10, 21, 1, "F");
    clsBatch b12 = BatchOf("12", "B012");
    gala.AddToBatch(b12);
    fuji.AddToBatch(b12);
    r.CarrierEntityID = 101;
    r.CostStorageID = 4;
    // Saving also works out the three list texts and leaves them on the object. The 2 pear bins
    // have no batch, and 3 Gala and 1 Fuji bins make the 4 of B012.
    EXPECT_TRUE(r.SaveReceival());
    // Produce then variety sort order; batches with the null batch first.
    EXPECT_EQ(r.ContainedProduceList, "Apples Fuji, Apples Gala, Pears Bosc");
    EXPECT_EQ(r.ContainedProduceNumList, "Apples Fuji (1), Apples Gala (3), Pears Bosc (2)");
    EXPECT_EQ(r.DocketBatchList, "Unassigned (2), B012 (4)");
    // What the batch side reads of the receival: its bins per batch and their weight.
    EXPECT_EQ(Column("SELECT coalesce(BatchRef, 'null') || ' ' || Qty FROM v_Receival_BatchBinQtys WHERE ReceivalXID "
                     "= " +
                     Id(r.ReceivalID) + " ORDER BY BatchRef NULLS FIRST"),
              (Texts{"null 2", "B012 4"}));
    // 2 + 3 + 1 bins at 400 each give 2400.
    EXPECT_EQ(Column("SELECT Weight_Bin FROM v_ProduceRaw_Weights WHERE ReceivalXID = " + Id(r.ReceivalID)),
              Texts{"2400"});

    clsRawReceival loaded;
    ASSERT_TRUE(loaded.LoadReceival(r.ReceivalID));
    EXPECT_TRUE(loaded.DoesExist);
    for (auto field :
         {&clsRawReceival::FromEntityID, &clsRawReceival::FromBillingLocationID, &clsRawReceival::FromPickupLocationID,
          &clsRawReceival::ToEntityID, &clsRawReceival::ToBillingLocationID, &clsRawReceival::ToStoreLocationID,
          &clsRawReceival::ToStoreOnSiteLocationID, &clsRawReceival::ToDeliveryLocationID,
          &clsRawReceival::CarrierEntityID, &clsRawReceival::CarrierBillingLocationID,
          &clsRawReceival::UnloaderEntityID, &clsRawReceival::UnloaderBillingLocationID, &clsRawReceival::CostStorageID,
          &clsRawReceival::ReceivalNumStreamID})
        EXPECT_EQ(loaded.*field, r.*field);
    EXPECT_EQ(loaded.ReceivalNumber, r.ReceivalNumber);
    EXPECT_EQ(loaded.ReceivalTypeCode, "RAW");
    EXPECT_EQ(loaded.ContainedProduceList, r.ContainedProduceList);
    EXPECT_EQ(loaded.ContainedProduceNumList, r.ContainedProduceNumList);
    EXPECT_EQ(loaded.DocketBatchList, r.DocketBatchList);
    EXPECT_EQ(loaded.ReceivalDateTime, r.ReceivalDateTime);

    // Its raw produce, under "P" & each summary, and each produce's bins.
    ASSERT_EQ(loaded.ReceivalProduce.Count(), 3);
    for (const clsRawProduce* line : {&pears, &gala, &fuji}) {
        const clsRawProduce* held = loaded.ReceivalProduce.Find("P" + Id(line->summaryID));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->ProduceID, line->ProduceID);
        EXPECT_EQ(held->VarietyID, line->VarietyID);
        EXPECT_EQ(held->ProduceQuantity, line->ProduceQuantity);
        EXPECT_EQ(held->ProduceWeight, line->ProduceWeight);
        // LoadProduceBins fills the object it is called on, and the held line is const here, so
        // the bins are loaded into a copy.
        clsRawProduce withBins = *held;
        ASSERT_TRUE(withBins.LoadProduceBins());
        EXPECT_EQ(withBins.ProduceBins.Count(), line->ProduceQuantity);
    }
    // The collection starts with the line made first, not with the first one in the sorted texts.
    // SetProduceInfo below depends on this.
    EXPECT_EQ(loaded.ReceivalProduce.First().summaryID, pears.summaryID);

    // The station's own texts from the first produce and the batch.
    EXPECT_FALSE(loaded.SetProduceInfo());
    // Only the first line counts, so the Gala and Fuji bins are missing from these texts, unlike
    // those a save works out. The false returned by both calls does not mean failure: the texts
    // are set and nothing is logged.
    EXPECT_EQ(loaded.ContainedProduceList, "Pears Bosc");
    EXPECT_EQ(loaded.ContainedProduceNumList, "Pears Bosc (2)");
    clsBatch b123 = BatchOf("12", "B123");
    EXPECT_FALSE(loaded.SetBatchInfo(b123));
    // The reference comes from the batch object passed in, here "B123" although batch 12 was B012
    // above, and the count is the first line's quantity.
    EXPECT_EQ(loaded.DocketBatchList, "B123 (2)");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A produce row read only in part (a null where a number belongs, after the first line read
// whole) fails the load, and the receival holds none of its produce rather than a part of it.
TEST_F(Receivals, ProduceReadInPartIsNoProduce) {
    clsRawReceival r;
    ASSERT_TRUE(r.CreateReceival());
    Line(r, 11, 22, 2, "P");
    const clsRawProduce gala = Line(r, 10, 20, 3, "G");
    // The pears line stays readable and comes first, so a load that kept what it had read so far
    // would end with one line and not with none.
    Exec("UPDATE tblProduce SET GradeID = NULL WHERE ProduceXID = " + Id(gala.ProduceID));
    ClearLog();
    clsRawReceival loaded;
    EXPECT_FALSE(loaded.LoadReceival(r.ReceivalID));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.ReceivalProduce.Count(), 0);
    // The method that met the null logs it; LoadReceival passes the failure on without a second
    // entry.
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[LoadProduceFromRecordset()] 94 - Invalid use of Null'"});
}

TEST_F(Receivals, SaveAndProduceLoadFailuresAreReported) {
    clsRawReceival r;
    ASSERT_TRUE(r.CreateReceival());
    Line(r, 10, 20, 1, "A");
    // Renaming the column makes the produce query fail while the receival's own row can still be
    // read, which separates the two stages of the load.
    Exec("ALTER TABLE tblSummary RENAME COLUMN Qty TO Quantity");
    ClearLog();
    // The row itself was read, its produce not: the load fails, reported once.
    clsRawReceival loaded;
    EXPECT_FALSE(loaded.LoadReceival(r.ReceivalID));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.ReceivalProduce.Count(), 0);
    Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[LoadReceivalProduce()] 3001 - ", 0), 0u) << logged[0];

    // The column gets its name back first, because the save reads the produce lists too; the
    // refused update is then the only thing that can fail.
    Exec(
        "ALTER TABLE tblSummary RENAME COLUMN Quantity TO Qty;"
        "CREATE FUNCTION refuse_save() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'save refused'; END $$;"
        "CREATE TRIGGER refuse_save BEFORE UPDATE ON tblReceivals FOR EACH ROW EXECUTE FUNCTION refuse_save()");
    ClearLog();
    // A changed value is needed for the last check: the row must still hold 1 and not 101.
    r.CarrierEntityID = 101;
    EXPECT_FALSE(r.SaveReceival());
    logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[SaveReceival()] 3001 - ", 0), 0u) << logged[0];
    EXPECT_EQ(Column("SELECT CarrierEntityID FROM tblReceivals"), Texts{"1"});
}

// Lists that could not be read are not stored as empty: the receival's row stays as it was.
TEST_F(Receivals, ASaveWhoseListsCannotBeReadWritesNothing) {
    clsRawReceival r;
    ASSERT_TRUE(r.CreateReceival());
    Line(r, 10, 20, 1, "A");
    ASSERT_TRUE(r.SaveReceival());
    const std::string stored =
        "SELECT concat_ws('|', _DocketBatchList, ContainedProduceList, CarrierEntityID) FROM tblReceivals";
    const Texts before = Column(stored);
    // One view is hidden at a time, and renamed back before the row is compared, so each pass
    // shows that this view alone stops the save. Both lists have to be read before the row is
    // written.
    for (const char* view : {"v_ReceivalProduce_SummOnly", "v_Receival_BatchBinQtys"}) {
        SCOPED_TRACE(view);
        Exec(std::string("ALTER TABLE ") + view + " RENAME TO gone");
        r.CarrierEntityID = 101;
        EXPECT_FALSE(r.SaveReceival());
        Exec(std::string("ALTER TABLE gone RENAME TO ") + view);
        EXPECT_EQ(Column(stored), before);
    }
}

TEST_F(Receivals, TextsWithoutProduce) {
    clsRawReceival r;
    clsBatch b = BatchOf("12", "B123");
    r.SetBatchInfo(b);
    EXPECT_EQ(r.DocketBatchList, "B123 (0)");
    r.SetProduceInfo();
    EXPECT_EQ(r.ContainedProduceList, "-");
    EXPECT_EQ(r.ContainedProduceNumList, "");

    // A produce type or variety without its reference row gives an empty part.
    clsRawProduce unknown;
    unknown.ProduceTypeID = 10;
    unknown.VarietyID = 99;
    unknown.ProduceQuantity = 7;
    // Added straight to the collection, with no rows in the database behind it.
    r.ReceivalProduce.Add("P1", unknown);
    r.SetProduceInfo();
    EXPECT_EQ(r.ContainedProduceList, "Apples ");
    // The space between produce and variety is kept when the variety is empty, and the count
    // brings its own: "Apples" + " " + "" + " (7)" has two spaces.
    EXPECT_EQ(r.ContainedProduceNumList, "Apples  (7)");
}

TEST_F(Receivals, ThePackerMustHaveItsLocations) {
    Exec("DELETE FROM tblLocations WHERE LocationTypeID = 105");
    clsRawReceival r;
    // The exception does not undo what was already assigned: the billing location has moved from 1
    // to 600 by the time the missing location is noticed. A caller that catches the error holds a
    // partly filled receival.
    EXPECT_THROW(r.SetDefaultPackerInfo(), AppError);
    EXPECT_EQ(r.ToBillingLocationID, 600);
}

TEST_F(Receivals, BatchLinks) {
    clsRawReceival r;
    r.ToStoreLocationID = 700;
    ASSERT_TRUE(r.CreateReceival());
    // A second receival, to show that linking the first one leaves its neighbour's produce alone.
    clsRawReceival other;
    ASSERT_TRUE(other.CreateReceival());
    const std::string id = Id(r.ReceivalID);
    EXPECT_FALSE(r.HasRawProduct());
    EXPECT_EQ(r.RelatedBatchXIDList(), "");
    EXPECT_EQ(r.RelatedFirstBatchXID(), "");

    // Without raw produce: one place-holder link, written once.
    clsBatch b20 = BatchOf("20", "B020"), b12 = BatchOf("12", "B012");
    r.CreateLinkToBatch(b20);
    r.CreateLinkToBatch(b20);
    r.CreateLinkToBatch(b12);
    EXPECT_EQ(Column("SELECT BatchXID || '/' || IsPlaceHolder FROM tblBatchesReceivals WHERE ReceivalXID = " + id +
                     " ORDER BY BatchXID"),
              (Texts{"12/1", "20/1"}));
    // Batch 12 comes first although it was linked last, so the list does not follow the order of
    // linking.
    EXPECT_EQ(r.RelatedBatchXIDList(), "12, 20");
    EXPECT_EQ(r.RelatedFirstBatchXID(), "12");

    // With raw produce: its unlinked summaries go to the batch, never another receival's;
    // the place-holder link to that batch goes, the one to batch 20 stays.
    clsRawProduce first = Line(r, 10, 20, 1, "A");
    clsRawProduce second = Line(r, 10, 21, 1, "B");
    clsRawProduce others = Line(other, 10, 20, 1, "C");
    clsBatch b15 = BatchOf("15", "B015");
    // Linked before the call below, so that only the first line is free: batch 12 must take that
    // one and leave this one in batch 15.
    second.AddToBatch(b15);
    EXPECT_TRUE(r.HasRawProduct());
    r.CreateLinkToBatch(b12);
    // Reading the whole table also proves that the other receival's summary got no link.
    EXPECT_EQ(Column("SELECT SummaryXID || '/' || BatchXID FROM tblSummBatch ORDER BY SummaryXID"),
              (Texts{Id(first.summaryID) + "/12", Id(second.summaryID) + "/15"}));
    EXPECT_EQ(Column("SELECT BatchXID FROM tblBatchesReceivals WHERE ReceivalXID = " + id), Texts{"20"});
    // Summary links win over place-holder links.
    EXPECT_EQ(r.RelatedBatchXIDList(), "12, 15");
    EXPECT_EQ(r.RelatedFirstBatchXID(), "12");
    EXPECT_EQ(other.RelatedBatchXIDList(), "");

    // Cleaning drops only place-holders of batches that hold the receival's summaries.
    Exec("INSERT INTO tblBatchesReceivals (BatchXID, ReceivalXID, IsPlaceHolder) VALUES (15, " + id + ", 1)");
    // Batch 15 holds the second line's summary, so its place-holder is redundant and goes; batch
    // 20 holds none and keeps its row.
    r.CheckAndCleanPlaceHolderBatches();
    EXPECT_EQ(Column("SELECT BatchXID FROM tblBatchesReceivals WHERE ReceivalXID = " + id), Texts{"20"});

    // The batch's XID is a number; anything else never reaches the statement.
    clsBatch bad = BatchOf("12) OR (1=1", "");
    // The text starts with valid digits, so reading just a leading number would accept it; the
    // whole text has to be numeric. The other receival has an unlinked summary, so a statement
    // that did run would have had something to link.
    EXPECT_THROW(other.CreateLinkToBatch(bad), AppError);
    EXPECT_EQ(Column("SELECT count(*) FROM tblSummBatch"), Texts{"2"});

    // New receivals already hold 1 here, so both rows are set to 7 first; only the flagged one may
    // return to 1.
    Exec("UPDATE tblReceivals SET CreditToReceivalXID = 7");
    r.FlagUpdateDenormalisedData();
    EXPECT_EQ(Column("SELECT CreditToReceivalXID FROM tblReceivals ORDER BY ReceivalXID"), (Texts{"1", "7"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel
