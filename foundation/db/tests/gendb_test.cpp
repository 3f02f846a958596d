/*
 * Runs the database helpers against a real PostgreSQL server and pins down how values, missing
 * rows and failures come back, what is logged, what a failed statement does to a transaction, and
 * how a lost connection is reopened. The runners answer trouble with a neutral value and a log
 * row, so many tests check both the result and the log. Where a neutral value could pass for an
 * answer, DbFailureWatch tells the two apart. The test of the automatic number statements compares
 * built texts and needs no database.
 */
#include "foundation/db/gendb.h"

#include <functional>

#include <gtest/gtest.h>

#include "foundation/db/failure_watch.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "tests/support/db_fixture.h"

namespace ostrel {
namespace {

using GenDb = testing::DbTest;
using Texts = std::vector<std::string>;

TEST_F(GenDb, ReadersTellAMissingRowFromAFailedRead) {
    // Null stands both for no row and for a row that holds NULL, so a caller cannot tell those two
    // apart by the value. An empty Variant stands for a read that failed, and empty text is a
    // value of its own.
    EXPECT_EQ(ReturnRec("SELECT 1 WHERE false"), Variant::Null());
    EXPECT_EQ(ReturnRec("SELECT NULL::text"), Variant::Null());
    EXPECT_EQ(ReturnRec("SELECT ''::text"), Variant(""));
    EXPECT_EQ(ReturnRec("SELECT x FROM nosuch"), Variant());
    // The third argument keeps this failure out of the log, so one text is expected below although
    // two reads fail.
    EXPECT_EQ(ReturnRecVal("SELECT x FROM nosuch", false, true), Variant());
    EXPECT_EQ(LoggedTexts(),
              (Texts{"JAZ:T:'ReturnRec - Err:3001 - relation \"nosuch\" does not exist\r\n\r\nSELECT x FROM nosuch'"}));
}

// A screen tells a failed look-up from one that found nothing by watching the step.
TEST_F(GenDb, AWatchSeesAFailedStatementButNotAMissingRow) {
    // The order matters: ALLOW_CONNECTIONS false turns away new sessions but leaves open ones
    // running, so the program's own connection has to be closed as well. The statement goes
    // through the postgres database because the test database is being shut.
    const auto noConnection = [this] {
        ODBC_Disconnect();
        testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS false");
    };
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* sql;
        bool failed;
    };
    const Case cases[] = {
        {"no row", nullptr, "SELECT 1 WHERE false", false},
        {"a null", nullptr, "SELECT NULL::integer", false},
        {"refused", nullptr, "SELECT x FROM nosuch", true},
        {"lost connection", nullptr, "SELECT pg_terminate_backend(pg_backend_pid())", true},
        {"no connection", noConnection, "SELECT 1", true},
    };
    for (const Case& c : cases) {
        if (c.before) c.before();
        // Made after the row's preparation and just before the read, so that it covers the read
        // alone.
        const DbFailureWatch watch;
        ReturnRec(c.sql);
        EXPECT_EQ(watch.SawFailure(), c.failed) << c.name;
        // Runs after every row, though the last one alone shuts the database: without it the check
        // after the loop could not connect.
        testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS true");
    }
    const DbFailureWatch watch;
    // The last row left no connection, so this read has to open one by itself. Doing so must not
    // count as a failure for the watch.
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1)) << "connected again";
    EXPECT_FALSE(watch.SawFailure());
}

// A step that stops on a failed read ends in its trap with the reader's report alone, and
// never reaches what would have taken the neutral value for an answer.
TEST_F(GenDb, AStepStopsAtAFailedReadWithOneReport) {
    bool reachedAfterRead = false;
    const bool result = Trapped("Step", true, [&] {
        const DbFailureWatch watch;
        const std::string list = SQLRecsToDelimStr("SELECT x FROM nosuch", "", ",", false);
        // The failed read gave an empty string, just as a query without rows would. This call
        // tells them apart and leaves the step before the next line can take the string for an
        // empty list.
        watch.StopOnFailure();
        reachedAfterRead = list.empty();
        // The same value as the trap's neutral one, so the result alone cannot prove that the step
        // stopped; reachedAfterRead does.
        return true;
    });
    EXPECT_FALSE(reachedAfterRead);
    EXPECT_TRUE(result) << "the trap's neutral value";
    // The one entry is the reader's; the trap must not add a second report for the same failure.
    EXPECT_EQ(LoggedTexts().size(), 1u);

    const DbFailureWatch watch;
    EXPECT_EQ(SQLRecsToDelimStr("SELECT 1 WHERE false", "", ",", false), "");
    EXPECT_NO_THROW(watch.StopOnFailure()) << "an empty list is an answer";
}

TEST_F(GenDb, ValuesComeBackInTheKindOfTheirColumn) {
    struct Case {
        const char* expr;
        Variant expected;
    };
    const Case cases[] = {
        {"7::smallint", Variant(static_cast<short>(7))},
        {"7::integer", Variant(7)},
        {"7::bigint", Variant(7LL)},
        {"1.5::real", Variant(1.5f)},
        {"1.5::double precision", Variant(1.5)},
        {"12.50::numeric", Variant::FromDecimal(12.5)},
        {"'Ab'::text", Variant("Ab")},
        {"'Ab'::citext", Variant("Ab")},
        {"'Ab'::varchar(5)", Variant("Ab")},
        {"true", Variant(true)},
        {"'2018-03-05 14:03:22.6'::timestamp", Variant(DateValue{DateValue::FromParts(2018, 3, 5, 14, 3, 22).serial})},
        {"'2018-03-05'::date", Variant(DateValue::FromParts(2018, 3, 5))},
        {"'05 Mar, 2018  14:03:22'::timestamp", Variant(DateValue::FromParts(2018, 3, 5, 14, 3, 22))},
        {"'{1,2}'::int[]", Variant("{1,2}")},  // unknown types read as text
        {"NULL::integer", Variant::Null()},
    };
    for (const Case& c : cases) {
        Variant v = ReturnRec(std::string("SELECT ") + c.expr);
        // Checked apart from the value, so that a smallint has to come back as a short and a
        // numeric as a decimal, not merely as an equal number.
        EXPECT_EQ(v.type(), c.expected.type()) << c.expr;
        if (v.IsDate()) {
            // The first timestamp carries 22.6 seconds while its expected value is built from 22,
            // so dates are compared by their text.
            EXPECT_EQ(v.ToText(), c.expected.ToText()) << c.expr;  // to the second
        } else {
            EXPECT_EQ(v, c.expected) << c.expr;
        }
    }
}

TEST_F(GenDb, RecordSetFindsFieldsWithoutRegardToCase) {
    RecordSet rs;
    // The names of a UNION come from its first SELECT, and ORDER BY 1 fixes which row is read
    // first. Two columns end up named itemxid; OtherCode keeps its capitals because it is quoted.
    rs.Open("SELECT 1 AS ItemXID, 'a' AS itemxid, 2 AS \"OtherCode\" UNION ALL SELECT 3, 'b', 4 ORDER BY 1",
            ODBC_Connection());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.FieldName(0), "itemxid");       // the server folds unquoted names
    EXPECT_EQ(rs.Field("ITEMXID"), Variant(1));  // first of two equal names wins
    EXPECT_EQ(rs.Field("othercode"), Variant(2));
    // A number is a position counted from 0. It is the way to reach the second itemxid, which a
    // look-up by name never gets to.
    EXPECT_EQ(rs.Field(Variant(1)), Variant("a"));
    rs.MoveNext();
    EXPECT_EQ(rs.Field("ItemXid"), Variant(3));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Reading a field past the last row throws, whereas asking FieldIndex for an unknown name
    // gives -1.
    EXPECT_THROW(rs.Field(0), AppError);
    EXPECT_EQ(rs.FieldIndex("nosuch"), -1);
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(GenDb, ReturnRecsFillsTheVariablesOfTheFirstRow) {
    Variant a = Variant("keep"), b = Variant("keep");
    // Each pair names a field, or its position from 0, and the variable to fill. Without a row the
    // variables keep what they held.
    EXPECT_EQ(ODBC_ReturnRecs("SELECT 1 AS One, 'x' AS Two WHERE false", {{Variant("one"), &a}, {Variant(1), &b}}),
              Variant::Null());
    EXPECT_EQ(a, Variant("keep"));
    // A NULL in a row that was found does overwrite its variable, unlike a missing row.
    EXPECT_EQ(ODBC_ReturnRecs("SELECT 1 AS One, NULL::text AS Two", {{Variant("ONE"), &a}, {Variant(1), &b}}),
              Variant());
    EXPECT_EQ(a, Variant(1));
    EXPECT_EQ(b, Variant::Null());
    // The result equals that of a filled row; the log is what shows that nothing was asked for.
    EXPECT_EQ(ODBC_ReturnRecs("SELECT 1", {}), Variant());
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'No parameters passed to ODBC_ReturnRecs()'"}));
}

TEST_F(GenDb, AFailedReaderLeavesTheSharedRecordSetClosed) {
    Variant a;
    // The statement itself succeeds and the failure comes at the unknown field, when the record
    // set is already open. The next two readers would suffer if it stayed so.
    EXPECT_EQ(ODBC_ReturnRecs("SELECT 1 AS One", {{Variant("Nosuch"), &a}}), Variant());
    EXPECT_EQ(ReturnRec("SELECT 5"), Variant(5));  // the failed reader closed it: this one opens
    EXPECT_EQ(SQLRecsToDelimStr("SELECT 'a' UNION ALL SELECT 'b'", "", ",", false), "a,b");
}

TEST_F(GenDb, DelimitedListsOfOneField) {
    Exec(
        "CREATE TABLE t (k integer, v text); "
        "INSERT INTO t VALUES (1, ''), (2, ''), (3, 'a'), (4, 'a'), (5, ''), (6, 'b')");
    // The values '', '' and 'a' give just "a": empty values ahead of the first text leave no
    // delimiter, so the list can hold fewer items than there were rows.
    EXPECT_EQ(SQLRecsToDelimStr("SELECT v FROM t WHERE k <= 3 ORDER BY k", "V", ",", false), "a");
    // An empty value after the first text does keep its place: 'a', '' and 'b' give "a,,b".
    EXPECT_EQ(SQLRecsToDelimStr("SELECT v FROM t WHERE k >= 4 ORDER BY k", "", ",", false), "a,,b");
    // With quoting, an empty value becomes a pair of quotes and stays visible in the list.
    EXPECT_EQ(SQLRecsToDelimStr("SELECT v FROM t WHERE k >= 4 ORDER BY k", "v", ";", true), "'a';'';'b'");
    EXPECT_EQ(SQLRecsToDelimStr("SELECT 'O''Brien' AS v", "v", ",", true), "'O''Brien'");
    // NULL is not taken for empty text: it is reported as error 94 and the result is an empty
    // list.
    EXPECT_EQ(SQLRecsToDelimStr("SELECT NULL::text AS v", "v", ",", false), "");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'RecsToDelimStr: Error 94 - Invalid use of Null'"}));
}

TEST_F(GenDb, DLookupBuildsItsStatement) {
    // A condition brings both WHERE and the closing semicolon; an empty one brings neither, so no
    // dangling WHERE is sent.
    EXPECT_EQ(DLookupSql("f", "t", "x=1"), "SELECT f FROM t WHERE x=1;");
    EXPECT_EQ(DLookupSql("f", "t", ""), "SELECT f FROM t");
    Exec("CREATE TABLE t (x integer, f text); INSERT INTO t VALUES (1, 'one'), (2, 'two')");
    EXPECT_EQ(DLookup("f", "t", "x=2"), Variant("two"));
    EXPECT_EQ(DLookup("f", "t", "x=3"), Variant::Null());
    // The last argument silences the report, which the check for an empty log below relies on.
    EXPECT_EQ(DLookup("nosuch", "t", "x=1", true), Variant());
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST_F(GenDb, RunSqlReportsFailuresAndLogsStatementsWhenSwitchedOn) {
    EXPECT_FALSE(ODBC_RunSQL("UPDATE nosuch SET x = 1"));
    EXPECT_FALSE(ODBC_RunSQL("UPDATE nosuch SET x = 2", true));
    JAZ_LogAllSQL = true;
    EXPECT_TRUE(ODBC_RunSQL("SELECT 'logged'"));
    // The fourth argument exempts a single statement from the switch. Reads are not exempt by
    // themselves, as the next line's entry in the log shows.
    EXPECT_TRUE(ODBC_RunSQL("SELECT 'not logged'", false, false, true));
    EXPECT_EQ(ReturnRec("SELECT 'read'"), Variant("read"));
    JAZ_LogAllSQL = false;
    EXPECT_EQ(
        LoggedTexts(),
        (Texts{"JAZ:T:'ODBC_RunSQL(): Error 3001 - relation \"nosuch\" does not exist SQL:UPDATE nosuch SET x = 1'",
               "JAZ:T:Log String:'SELECT ''logged'''", "JAZ:T:Log String:'SELECT ''read'''"}));
}

TEST_F(GenDb, AFailedStatementInsideATransactionTakesBackOnlyItself) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY)");
    ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
    EXPECT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(ODBC_RunSQL("INSERT INTO t VALUES (1)"));  // logged inside the transaction
    // After an error PostgreSQL refuses the rest of a transaction unless it returns to a
    // savepoint. That this read answers 1, and that the insert of 2 and the COMMIT succeed, shows
    // that the duplicate alone was undone.
    EXPECT_EQ(ReturnRec("SELECT count(*) FROM t"), Variant(1LL));
    EXPECT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (2)"));
    EXPECT_TRUE(ODBC_RunSQL("COMMIT"));
    EXPECT_EQ(Column("SELECT k FROM t ORDER BY k"), (Texts{"1", "2"}));
    EXPECT_EQ(LoggedTexts().size(), 1u);
}

// A write that another record's key refuses is the caller's answer, not a failure to report;
// any other failure is reported as ODBC_RunSQL reports it.
TEST_F(GenDb, AKeyedWriteTellsAKeyTakenFromAFailure) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY)");
    EXPECT_EQ(ODBC_RunKeyedWrite("INSERT INTO t VALUES (1)"), KeyedWrite::Written);
    EXPECT_EQ(ODBC_RunKeyedWrite("INSERT INTO t VALUES (1)"), KeyedWrite::KeyTaken);
    EXPECT_TRUE(LoggedTexts().empty());
    // The text 'one' is no integer, so this fails on the value rather than on a taken key, and is
    // logged.
    EXPECT_EQ(ODBC_RunKeyedWrite("INSERT INTO t VALUES ('one')"), KeyedWrite::Failed);
    EXPECT_EQ(LoggedTexts().size(), 1u);
    EXPECT_EQ(Column("SELECT k FROM t"), (Texts{"1"}));
}

TEST_F(GenDb, ATextThatOpensItsOwnTransactionAndFailsIsRolledBack) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY)");
    // The second insert fails before the COMMIT is reached, which would leave the transaction
    // opened by this text hanging in its failed state.
    EXPECT_FALSE(ODBC_RunSQL("BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (1); COMMIT"));
    // Idle means that no transaction is open. Otherwise the next insert would be refused, or would
    // wait for a COMMIT that nobody sends.
    EXPECT_EQ(PQtransactionStatus(ODBC_Connection()->handle()), PQTRANS_IDLE);
    EXPECT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(Column("SELECT k FROM t"), (Texts{"2"}));
}

TEST_F(GenDb, TheConnectionQuotesOnlyByDoubling) {
    EXPECT_EQ(ReturnRec("SHOW standard_conforming_strings"), Variant("on"));
    // q() doubles the quote and leaves the backslash alone, which is right only while
    // standard_conforming_strings is on. With it off, the server would read \' as an escaped
    // quote, the second quote would end the literal, and OR 1=1 would run as SQL.
    EXPECT_EQ(ReturnRec("SELECT " + q(Variant("a\\' OR 1=1 --"))), Variant("a\\' OR 1=1 --"));
}

TEST_F(GenDb, AutoNumbers) {
    EXPECT_EQ(GetNextAutoID("tblItems"), 100000);
    // The table name is matched without regard to case, and all three successful calls move one
    // counter: 100000, 100001, 100002. Their order is therefore part of the test.
    EXPECT_EQ(GetNextAutoID("tblitems"), 100001);
    EXPECT_EQ(GetNextFullAutoID("tblItems", "ItemXID"), Variant(100002LL));
    EXPECT_EQ(GetNextAutoID("tblNope"), -1);
    // The whole text is looked up as one name and not found. Were the quote to end the literal,
    // the OR would become part of the statement.
    EXPECT_EQ(GetNextAutoID("tblItems' OR '1"), -1);  // a quote stays inside the literal
    EXPECT_EQ(GetNextFullAutoID("tblNope", "NopeXID"), Variant(-1LL));
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'New AutoID : Table Name ''tblNope'' not found in metatable !'",
                                    "JAZ:T:'New AutoID : Table Name ''tblItems'' OR ''1'' not found in metatable !'",
                                    "JAZ:T:'New AutoID : Table Name ''tblNope'' not found in metatable !'"}));
}

// The server's date helpers, as the batch lists call them (dates the programs write included).
TEST_F(GenDb, ServerDateFunctions) {
    struct Case {
        const char* expr;
        const char* text;  // nullptr: Null
    };
    // The helpers take typed values as well as the programs' own date text with its two blanks
    // before the time. The pattern d gives 5 without a leading zero, dd gives 05, and a null date
    // gives Null rather than an empty text.
    const Case cases[] = {
        {"dbo.f_FormatDate('2018-03-05 14:03:22'::timestamp, 'd mmm yy')", "5 Mar 18"},
        {"dbo.f_FormatDate('2018-11-25'::date, 'd mmm yy')", "25 Nov 18"},
        {"dbo.f_FormatDate('05 Mar, 2018  14:03:22', 'dd/mm/yyyy')", "05/03/2018"},
        {"dbo.f_FormatDate(NULL::timestamp, 'd mmm yy')", nullptr},
        {"dbo.fn_DateOnly('05 Mar, 2018  14:03:22')", "2018-03-05"},
        {"dbo.fn_DateOnly(NULL)", nullptr},
    };
    for (const Case& c : cases) {
        const Variant v = ReturnRec(std::string("SELECT ") + c.expr);
        if (c.text) {
            EXPECT_EQ(v.ToText(), c.text) << c.expr;
        } else {
            EXPECT_TRUE(v.IsNull()) << c.expr << " gave " << v;
        }
    }
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST(AutoNumberStatements, FullIdentifierFlagsFollowTheColumnName) {
    struct Case {
        const char* column;
        const char* flags;
    };
    // The last flag is 1 when the column name ends in XID in either case, and 0 otherwise. The
    // bare name XID counts, and names shorter than three letters, down to the empty one, must be
    // handled.
    const Case cases[] = {{"PalletXID", ",1,1,1"}, {"palletxid", ",1,1,1"}, {"PalletID", ",1,1,0"},
                          {"XID", ",1,1,1"},       {"ID", ",1,1,0"},        {"", ",1,1,0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextFullAutoIDSql("tblItems", c.column),
                  std::string("SELECT * FROM sp_lib_nextAutoID('tblItems'") + c.flags + ")")
            << c.column;
    }
    EXPECT_EQ(NextAutoIDSql("O'Neil"), "SELECT * FROM sp_lib_nextAutoID('O''Neil')");
}

TEST_F(GenDb, LaterCallsReconnectWithTheStartUpString) {
    ODBC_Disconnect();
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));  // opened again with the kept string
}

TEST_F(GenDb, AFailedFirstConnectIsRetriedWithTheStartUpString) {
    ODBC_Disconnect();
    testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS false");
    // The attempt fails, yet its string has to be kept: the calls below pass none and still have
    // to connect.
    EXPECT_EQ(ODBC_Connection(db.connection_string(), true), nullptr);
    EXPECT_FALSE(ODBC_RunSQL("SELECT 1"));  // no connection: the log row cannot be written either
    testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS true");
    EXPECT_TRUE(ODBC_RunSQL("SELECT 1"));
    // The statement that failed without a connection is not logged later, once the database is
    // back.
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST_F(GenDb, ALostConnectionIsOpenedAgain) {
    const Variant pid = ReturnRec("SELECT pg_backend_pid()");
    testsupport::RunSuperuserSql("postgres", "SELECT pg_terminate_backend(" + pid.ToText() + ")");
    // The result is left unchecked: the server may still be ending the process, so this statement
    // can fail or already run over a new connection.
    ODBC_RunSQL("SELECT 1", true);  // notices the loss
    EXPECT_NE(ReturnRec("SELECT pg_backend_pid()"), pid);
}

// A connection the server ended while the program waited (its process terminated, as in a
// network blink that the server saw, or a server restart) is found so before the next
// statement: the statement runs over a new connection, and nothing fails or is reported.
TEST_F(GenDb, AConnectionEndedWhileIdleIsOpenedAgainBeforeTheNextStatement) {
    const Variant pid = ReturnRec("SELECT pg_backend_pid()");
    // The second argument makes the server wait up to 10000 ms until the process is gone. The loss
    // is thus there to be found before the next statement, which must then succeed at the first
    // try.
    testsupport::RunSuperuserSql("postgres", "SELECT pg_terminate_backend(" + pid.ToText() + ", 10000)");
    const DbFailureWatch watch;
    EXPECT_TRUE(ODBC_RunSQL("SELECT 1"));
    // A different process id proves that a new connection was opened.
    EXPECT_NE(ReturnRec("SELECT pg_backend_pid()"), pid);
    EXPECT_FALSE(watch.SawFailure());
    EXPECT_TRUE(LoggedTexts().empty());
}

}  // namespace
}  // namespace ostrel
