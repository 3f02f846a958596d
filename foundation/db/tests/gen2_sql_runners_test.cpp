// The later generation's runners against the real database: what the foundation's runners
// would log under JAZ_LogAllSQL, these never log; their failures are reported alike.

#include "foundation/db/gen2_sql_runners.h"

#include <gtest/gtest.h>

#include "tests/support/db_fixture.h"

namespace ostrel {
namespace {

using Gen2Runners = testing::DbTest;
using Texts = std::vector<std::string>;

TEST_F(Gen2Runners, NoStatementThatSucceedsIsLoggedEvenWithTheSwitchOn) {
    // ODBC_RunSQL logs its statements while this is on; the gen2 calls below must leave the log
    // empty in spite of it.
    JAZ_LogAllSQL = true;
    Exec("CREATE TABLE t (k integer, v text); INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    EXPECT_EQ(gen2::ReturnRec("SELECT v FROM t WHERE k = 2"), Variant("b"));
    EXPECT_EQ(gen2::ReturnRec("SELECT v FROM t WHERE k = 3"), Variant::Null());
    Variant v;
    // An empty Variant means that a row was found and the variables filled; Null means no row. The
    // name V finds the column v, whatever the case.
    EXPECT_EQ(gen2::ODBC_ReturnRecs("SELECT v FROM t WHERE k = 1", {{Variant("V"), &v}}), Variant());
    EXPECT_EQ(v, Variant("a"));
    EXPECT_EQ(gen2::ODBC_ReturnRecs("SELECT v FROM t WHERE k = 3", {{Variant("v"), &v}}), Variant::Null());
    EXPECT_EQ(gen2::SQLRecsToDelimStr("SELECT v FROM t ORDER BY k", "v", ",", true), "'a','b'");
    EXPECT_EQ(gen2::GetNextAutoID("tblItems"), 100000);
    // Both calls draw on one counter, so this one gets the number after 100000.
    EXPECT_EQ(gen2::GetNextFullAutoID("tblItems", "ItemXID"), Variant(100001LL));
    EXPECT_EQ(LoggedTexts(), Texts{});

    // The switch is on indeed: the foundation's runner logs the same kind of statement.
    EXPECT_TRUE(ODBC_RunSQL("SELECT 'first generation'"));
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:Log String:'SELECT ''first generation'''"});
}

TEST_F(Gen2Runners, FailuresAreReportedAsTheFoundationsAre) {
    JAZ_LogAllSQL = true;
    EXPECT_FALSE(gen2::ODBC_RunSQL("UPDATE nosuch SET x = 1"));
    // The second argument silences the report here and the third does so for ReturnRec, which is
    // why x = 2 and SELECT y are absent from the expected log.
    EXPECT_FALSE(gen2::ODBC_RunSQL("UPDATE nosuch SET x = 2", true));  // asked to stay silent
    EXPECT_EQ(gen2::ReturnRec("SELECT x FROM nosuch"), Variant());
    EXPECT_EQ(gen2::ReturnRec("SELECT y FROM nosuch", false, true), Variant());
    Variant v = Variant("kept");
    // ODBC_ReturnRecs gives an empty Variant on failure too, the same as on success. What tells
    // these two failures apart from a filled row is the log and the untouched variable.
    EXPECT_EQ(gen2::ODBC_ReturnRecs("SELECT 1 AS One", {{Variant("Nosuch"), &v}}), Variant());
    EXPECT_EQ(gen2::ODBC_ReturnRecs("SELECT 1", {}), Variant());
    EXPECT_EQ(v, Variant("kept"));
    EXPECT_EQ(gen2::SQLRecsToDelimStr("SELECT z FROM nosuch", "", ",", false), "");
    EXPECT_EQ(gen2::GetNextAutoID("tblNope"), -1);
    EXPECT_EQ(gen2::GetNextFullAutoID("tblNope", "NopeXID"), Variant(-1LL));
    // Nine calls fail and seven report, in the order of the calls. Quotes inside a logged text are
    // doubled, as in ''tblNope''.
    EXPECT_EQ(
        LoggedTexts(),
        (Texts{"JAZ:T:'ODBC_RunSQL(): Error 3001 - relation \"nosuch\" does not exist SQL:UPDATE nosuch SET x = 1'",
               "JAZ:T:'ReturnRec - Err:3001 - relation \"nosuch\" does not exist\r\n\r\nSELECT x FROM nosuch'",
               "JAZ:T:'ODBC_ReturnRecs - Err:3003 - No field named Nosuch'",
               "JAZ:T:'No parameters passed to ODBC_ReturnRecs()'",
               "JAZ:T:'SQLRecsToDelimStr: Error 3001 - relation \"nosuch\" does not exist - SQL: SELECT z FROM nosuch'",
               "JAZ:T:'New AutoID : Table Name ''tblNope'' not found in metatable !'",
               "JAZ:T:'New AutoID : Table Name ''tblNope'' not found in metatable !'"}));
}

TEST_F(Gen2Runners, ATransactionSpansTheStatementsSentBetweenItsEnds) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY)");
    ASSERT_TRUE(gen2::ODBC_RunSQL("BEGIN"));
    EXPECT_TRUE(gen2::ODBC_RunSQL("INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(gen2::ODBC_RunSQL("INSERT INTO t VALUES (1)"));  // takes back only itself
    // PostgreSQL refuses further statements in a transaction after an error unless it goes back to
    // a savepoint. The count of 1 shows that the first insert and the transaction outlived the
    // duplicate key.
    EXPECT_EQ(gen2::ReturnRec("SELECT count(*) FROM t"), Variant(1LL));
    EXPECT_TRUE(gen2::ODBC_RunSQL("ROLLBACK"));
    // The table was created before BEGIN and so remains, while the row inserted after it is gone.
    EXPECT_EQ(Column("SELECT count(*) FROM t"), Texts{"0"});
    // The report of the failed insert outlived the rollback.
    EXPECT_EQ(LoggedTexts().size(), 1u);
}

}  // namespace
}  // namespace ostrel
