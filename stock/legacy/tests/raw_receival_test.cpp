// Stock control's raw receival: written with its split and price group or not at all, its
// produce keyed by produce.

#include "stock/legacy/raw_receival.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/tests/raw_fixture.h"

namespace ostrel::stockgen {
namespace {

using domaintest::Texts;

// Creates and loads receivals, then compares the object with the tables behind it. Rows counts the
// three tables that one receival fills, so a write that stopped half way would show as uneven
// counts. Unlike the tests of packed produce, these look for failures in the logged error texts,
// where each entry names the method that failed.
class StockReceivals : public domaintest::RawDbTest {
protected:
    Texts Rows() const {
        return Column(
            "SELECT 'receivals ' || count(*) FROM tblReceivals UNION ALL SELECT 'splits ' || count(*) FROM "
            "tblReceivalSplit UNION ALL SELECT 'price groups ' || count(*) FROM tblReceivalPriceGroup");
    }
};

TEST_F(StockReceivals, AReceivalIsWrittenWithItsSplitAndPriceGroupOrNotAtAll) {
    clsRawReceival created;
    ASSERT_TRUE(created.CreateReceival());
    EXPECT_EQ(Rows(), (Texts{"receivals 1", "splits 1", "price groups 1"}));
    // Stock control names no receival to credit.
    EXPECT_EQ(Column("SELECT count(*) FROM tblReceivals WHERE CreditToReceivalXID IS NULL"), (Texts{"1"}));

    Exec(
        "CREATE FUNCTION refuse_group() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'group "
        "refused'; END $$");
    // The price group is refused while the receival and its split are not, so those two must be
    // undone along with it.
    Exec(
        "CREATE TRIGGER refuse_group BEFORE INSERT ON tblReceivalPriceGroup FOR EACH ROW EXECUTE FUNCTION "
        "refuse_group()");
    clsRawReceival refused;
    EXPECT_FALSE(refused.CreateReceival());
    EXPECT_FALSE(refused.DoesExist);
    // The same counts as before the refused call: the first receival is untouched and the second
    // left no row in the three tables.
    EXPECT_EQ(Rows(), (Texts{"receivals 1", "splits 1", "price groups 1"}));
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("[CreateReceival()]"), std::string::npos) << logged[0];
}

TEST_F(StockReceivals, QualityCommentsHoldTheReceivalsBinCount) {
    clsRawReceival receival;
    ASSERT_TRUE(receival.CreateReceival());
    // A receival without summaries counts as "0", not as an empty text.
    receival.UpdateDenormalisedColumnValues();
    EXPECT_EQ(receival.QualityComments, "0");

    const std::string id = std::to_string(static_cast<long long>(receival.ReceivalID));
    // The count is the sum of the summaries' quantities, 2 + 3 = 5, not the number of summaries.
    Exec("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (142300, 2), (142301, 3)");
    Exec("INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (142300, " + id + "), (142301, " + id + ")");
    ASSERT_TRUE(receival.SaveReceival());
    // SaveReceival works the count out again by itself; nothing between the inserts and this check
    // calls UpdateDenormalisedColumnValues.
    EXPECT_EQ(receival.QualityComments, "5");
    // The column still holds the "0" from before the save, so object and table differ here on
    // purpose. Code that reads the column directly does not get the count.
    EXPECT_EQ(Column("SELECT QualityComments FROM tblReceivals WHERE ReceivalXID = " + id), (Texts{"0"}))
        << "the count is never stored";
}

TEST_F(StockReceivals, OneProduceUnderTwoSummariesStopsTheProduceLoad) {
    clsRawReceival created;
    ASSERT_TRUE(created.CreateReceival());
    const std::string id = std::to_string(static_cast<long long>(created.ReceivalID));
    Exec(
        "INSERT INTO tblProduce (ProduceXID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID, "
        "ItemTypeID, BlockLocationID, MeasureID, BlockNum, OwnedByEntityID, ProductTypeStr, PackCount, ProdWeight) "
        "VALUES (142100, 10, 20, 1, 1, 1, 1, 30, 1, 100, '-', 100, 'RWU', 2, 780)");
    Exec("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (142200, 2), (142201, 3)");
    // Both summaries lead to produce 142100 and, through the next insert, to this receival. The
    // load therefore meets the key "P142100" twice, and the second line cannot be added.
    Exec("INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (142200, 142100), (142201, 142100)");
    Exec("INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (142200, " + id + "), (142201, " + id + ")");

    clsRawReceival missing;
    // True although there is no such receival: the return value says that the load ran, and
    // DoesExist says whether it found anything.
    EXPECT_TRUE(missing.LoadReceival(142999));
    EXPECT_FALSE(missing.DoesExist);
    EXPECT_TRUE(missing.ReceivalProduce.empty());

    clsRawReceival receival;
    // Still true although the produce load stops at the second line, so a caller learns of the
    // incomplete collection from the log alone.
    EXPECT_TRUE(receival.LoadReceival(created.ReceivalID));
    EXPECT_TRUE(receival.DoesExist);
    ASSERT_EQ(receival.ReceivalProduce.Count(), 1);
    EXPECT_EQ(receival.ReceivalProduce.At(0).first, "P142100");
    EXPECT_EQ(receival.ReceivalProduce.At(0).second.summaryID, 142200);  // the line of the first summary
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("[LoadReceivalProduce()] 457 - "), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace ostrel::stockgen
