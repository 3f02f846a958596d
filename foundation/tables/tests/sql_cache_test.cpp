// The SQL cache: one query per distinct SQL text for the life of the cache.

#include "foundation/tables/sql_cache.h"

#include <gtest/gtest.h>

#include "foundation/db/gendb.h"
#include "foundation/tables/tests/cl_list_test_fixture.h"

namespace ostrel::testing {
namespace {

// Makes query runs countable: kQuery draws from a sequence, so the Run value in a table tells
// which run filled it. Tests ask a fresh clSQLCache the same text twice and compare the returned
// pointers, the entry count and the drawn numbers. An equal pointer means the stored table was
// handed out again, and a higher number means that the server was asked again.
class SqlCache : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // Each run of the query draws the next number, so the numbers tell how often it ran.
        Exec("CREATE SEQUENCE seqRuns");
    }
    static constexpr const char* kQuery = "SELECT nextval('seqRuns') AS Run, 'x,y' AS Label";
};

TEST_F(SqlCache, AQueryAskedAgainInAnyLetterCaseIsAnsweredFromMemory) {
    clSQLCache cache;
    const auto first = cache.CacheSqlAsVBList(kQuery, false);
    const auto again = cache.CacheSqlAsVBList("select NEXTVAL('seqRuns') as run, 'x,y' as label", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(first->ReadValByFieldName(0, "run"), Variant(1LL));
    // Asked past the cache, the sequence gives 2, so the second ask above ran nothing. This draw
    // uses up 2, which is why the next cached query reads 3.
    EXPECT_EQ(ReturnRecVal("SELECT nextval('seqRuns')"), Variant(2LL));

    // Another text is another query.
    const auto other = cache.CacheSqlAsVBList(std::string(kQuery) + " ", false);
    // One trailing space is enough to make a separate entry: letter case is ignored, spacing is
    // not.
    EXPECT_NE(other, first);
    EXPECT_EQ(other->ReadVal(0, 0), Variant(3LL));
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SqlCache, TheCachedTableAsText) {
    clSQLCache cache;
    EXPECT_EQ(cache.CacheSqlAsDelimList(kQuery, false), "1;'x,y'");
    EXPECT_EQ(cache.CacheSqlAsDelimList(kQuery, false), "1;'x,y'");
    // Rows and fields share the one separator, and the Null leaves an empty field, so row two ends
    // the text as "2;".
    EXPECT_EQ(cache.CacheSqlAsDelimList("SELECT * FROM (VALUES (1, 'a'), (2, NULL)) AS v ORDER BY 1", false), "1;a;2;");
}

TEST_F(SqlCache, AFailedQueryStaysCachedAsAnEmptyTableAndIsNotAskedAgain) {
    clSQLCache cache;
    const auto failed = cache.CacheSqlAsVBList("SELECT * FROM tblNoSuchTable", false);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetTotalCount(), 0);
    EXPECT_EQ(cache.CacheSqlAsVBList("SELECT * FROM tblNoSuchTable", false), failed);
    // Two asks but one report: the second was answered from the stored empty table.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].rfind("[clList:AddRecordSet()] 3001 - ", 0), 0u) << Reports()[0];
}

TEST_F(SqlCache, ClearingReleasesTheTablesAndTheNextAskQueriesAgain) {
    clSQLCache cache;
    const auto held = cache.CacheSqlAsVBList(kQuery, false);
    EXPECT_EQ(cache.ClearCache(), kEmpty);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(held->ReadVal(0, 0), Variant(1LL));  // a caller's table outlives the cache entry
    const auto fresh = cache.CacheSqlAsVBList(kQuery, false);
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->ReadVal(0, 0), Variant(2LL));
    EXPECT_EQ(cache.Count(), 1);
}

}  // namespace
}  // namespace ostrel::testing
