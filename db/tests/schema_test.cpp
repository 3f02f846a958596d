// Tests of the schema itself: column types the programs rely on, the updatable item view,
// the compatibility functions and the identifier counter, straight over libpq.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/data_rules.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

// The first column of the only row; fails the test on a NULL.
std::string Text(const PgConnection& conn, const std::string& sql) {
    // Throwing lets this helper return a plain string and still end the test, however deep in an
    // expression it was called. GoogleTest reports the escaped exception as that test's failure,
    // with the SQL in the message.
    auto v = conn.Value(sql);
    if (!v) throw std::runtime_error("null from: " + sql);
    return *v;
}

// GoogleTest builds a new fixture object for every test, so each one gets its own TestDatabase.
// The tests lean on that: they expect exact row counts and counters that still begin at 100000.
// The connection is built from the database, so db_ has to stay declared before conn_, which also
// makes conn_ go first on destruction.
class SchemaTest : public ::testing::Test {
protected:
    TestDatabase db_;
    PgConnection conn_{db_};
};

// ---------------------------------------------------------------------------------------
// Column types

struct ColumnType {
    // Names are given in lower case because the column is matched as a plain string against
    // pg_attribute, where PostgreSQL keeps unquoted names folded to lower case.
    const char* table;
    const char* column;
    const char* type;  // format_type() of the column
};

TEST_F(SchemaTest, ColumnsHaveTheTypesTheProgramsRelyOn) {
    const ColumnType cases[] = {
        {"tblitems", "itemxid", "bigint"},
        {"tblitems", "itemtypeid", "integer"},
        {"tblitems", "ishidden", "smallint"},
        {"tblitems", "othercode", "citext"},
        {"tbldbsessions", "terminated", "smallint"},
        {"tblitemaddlpackdata", "cartonref", "bigint"},
        {"tbltempjazpack", "cartonserial", "citext"},  // as scanned, leading zeros kept
        {"tblnumberstreamalloc", "allocref", "text"},
        {"tblnumberstreamalloc", "allocdatetime", "timestamp without time zone"},
        {"tblcodeerrorlog", "errortext", "text"},
        {"tblcodeerrorlog", "errortime", "timestamp without time zone"},
        {"tblsummary", "qty", "double precision"},
        {"tblbatches", "batchpackstartdate", "timestamp without time zone"},
        {"tblsharedglobal", "jazsignin", "smallint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Passing atttypmod makes the text carry a declared length or precision. A citext column
        // turned into varchar(20) would read "character varying(20)" and fail here, as would any
        // other change of type.
        EXPECT_EQ(Text(conn_, std::string("SELECT format_type(atttypid, atttypmod) FROM pg_attribute ") +
                                  "WHERE attrelid = '" + c.table + "'::regclass AND attname = '" + c.column + "'"),
                  c.type);
    }
}

TEST_F(SchemaTest, DatabaseVersionIsOne) {
    // The count comes first because the version is read without a WHERE, which has one clear
    // answer only while the table holds a single row.
    EXPECT_EQ(Text(conn_, "SELECT count(*) FROM tblThisDatabase"), "1");
    EXPECT_EQ(Text(conn_, "SELECT ThisDbJazMatchVer FROM tblThisDatabase"), "1");
}

// ---------------------------------------------------------------------------------------
// Text comparison

TEST_F(SchemaTest, CodesCompareWithoutRegardToCase) {
    // The row is stored in upper case and asked for in lower case on both conditions, one with =
    // and one with IN. If either comparison minded case, no row would match.
    conn_.Run("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr) VALUES (100500, 'P000123', 'PCP')");
    EXPECT_EQ(Text(conn_, "SELECT ItemXID FROM tblItems WHERE OtherCode = 'p000123' AND ItemStatusStr IN ('pcp')"),
              "100500");
}

TEST_F(SchemaTest, StreamCodesCompareByCharacterCode) {
    // Rows go in without a column list: the column order is part of the contract.
    conn_.Run("INSERT INTO tblNumberStreamAlloc VALUES (7, 'P00010', GetDate())");
    // This is the row that tells the orderings apart. 'p' is code 112 and 'P' is 80, so by
    // character code p00009 lies above P00010. A case-blind comparison would look at 00009 against
    // 00010, let it in and return three rows.
    conn_.Run("INSERT INTO tblNumberStreamAlloc VALUES (7, 'p00009', NULL)");
    conn_.Run("INSERT INTO tblNumberStreamAlloc VALUES (7, 'P00002', NULL)");
    // Lower case sorts after upper case by character code, so p00009 is not at or below P00010.
    auto rows = conn_.Rows(
        "SELECT AllocRef FROM tblNumberStreamAlloc WHERE NumberStreamID=7 "
        "AND AllocRef<='P00010' ORDER BY AllocRef ASC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "P00002");
    EXPECT_EQ(rows[1][0], "P00010");
}

// ---------------------------------------------------------------------------------------
// Literals the programs write

TEST_F(SchemaTest, ErrorLogTakesTheProgramsDateLiteralAndLongTexts) {
    std::string long_text(3950, 'x');
    // The doubled quotes put one quote mark on each side of the long text. The date literal is
    // kept exactly as written, with its comma and two spaces, since the server's reading of that
    // form is what is tested.
    conn_.Run("INSERT INTO tblCodeErrorLog (SessionXID, ErrorText, ErrorTime) VALUES (0,'JAZ:T:''" + long_text +
              "''', '05 Mar, 2018  14:03:22')");
    auto rows = conn_.Rows("SELECT ErrorTime, length(ErrorText) FROM tblCodeErrorLog");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "2018-03-05 14:03:22");
    // The 8 is the six characters of JAZ:T: and the two quote marks, so 3950 becomes 3958. A
    // column that cut the text would give a smaller length.
    EXPECT_EQ(rows[0][1], std::to_string(long_text.size() + 8));
}

TEST_F(SchemaTest, NewCartonRowsAreMarkedNew) {
    // The loading insert leaves IsNew out; the row key is numbered by the database.
    conn_.Run(
        "INSERT INTO tblTempJAZPack (SessionID, PackerShedRef, BlockCode, CartonSerial, WorkerCode) "
        "SELECT 42, '01', 'B1', '0001234', 'W1'");
    auto rows = conn_.Rows("SELECT IsNew, CartonSerial, BEUniqueID IS NOT NULL FROM tblTempJAZPack");
    ASSERT_EQ(rows.size(), 1u);
    // Any value but zero counts as new here; the test does not fix which one the default uses.
    EXPECT_NE(rows[0][0], "0");
    EXPECT_EQ(rows[0][1], "0001234");  // the serial as scanned
    EXPECT_EQ(rows[0][2], "t");
}

// ---------------------------------------------------------------------------------------
// tblItemsBase: the cartons' name for tblItems

TEST_F(SchemaTest, ItemsBaseWritesReachTheItemTable) {
    // Two pallets are needed: one to hold the carton at first, and another to move it to. Their
    // rows must also survive the carton's deletion at the end.
    conn_.Run("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr) VALUES (100600, 'P000600', 'PCP')");
    conn_.Run("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr) VALUES (100601, 'P000601', 'PCP')");

    // The view calls the key ItemBaseXID, while the item table calls it ItemXID. Each write below
    // goes in through the view and is read back from tblItems, so a view that kept rows of its own
    // would fail.
    conn_.Run("INSERT INTO tblItemsBase (ItemBaseXID, ParentItemXID, OtherCode) VALUES (100700, 100600, '0000123')");
    auto rows = conn_.Rows("SELECT ParentItemXID, OtherCode, IsHidden, PartCount FROM tblItems WHERE ItemXID=100700");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "100600");
    EXPECT_EQ(rows[0][1], "0000123");
    EXPECT_EQ(rows[0][2], "0");  // the item table's defaults apply through the view
    EXPECT_EQ(rows[0][3], "0");

    conn_.Run("UPDATE tblItemsBase SET ParentItemXID=100601 WHERE ParentItemXID=100600");
    EXPECT_EQ(Text(conn_, "SELECT ParentItemXID FROM tblItems WHERE ItemXID=100700"), "100601");

    conn_.Run("DELETE FROM tblItemsBase WHERE ParentItemXID=100601 AND ItemBaseXID=100700");
    EXPECT_EQ(Text(conn_, "SELECT count(*) FROM tblItems WHERE ItemXID=100700"), "0");
    // Both pallets are still there and are counted through the view, although neither was given a
    // parent. The view therefore does not narrow the item table to cartons.
    EXPECT_EQ(Text(conn_, "SELECT count(*) FROM tblItemsBase"), "2");
}

// ---------------------------------------------------------------------------------------
// Compatibility functions

struct ExprCase {
    const char* expr;
    // The value in PostgreSQL's text form, with nullopt standing for SQL NULL.
    std::optional<std::string> expected;
};

void ExpectValues(const PgConnection& conn, const std::vector<ExprCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        // Value is compared directly, not through Text, because Text throws on NULL and some cases
        // expect one. Comparing optionals also keeps an empty string apart from NULL, which the
        // isnull case with '' depends on.
        EXPECT_EQ(conn.Value(std::string("SELECT ") + c.expr), c.expected);
    }
}

TEST_F(SchemaTest, IsNullGivesTheFallbackOnlyForNull) {
    ExpectValues(conn_, {
                            {"isnull(NULL::bigint, 0)", "0"},
                            {"isnull(7::bigint, 0)", "7"},
                            {"isnull(NULL::citext, '')", ""},
                            {"isnull(NULL::citext, 'PMU')", "PMU"},
                            {"isnull(2.5::double precision, 0)", "2.5"},
                            {"isnull(NULL, NULL)", std::nullopt},
                        });
    // The result keeps the column's type: a citext stays case-blind.
    EXPECT_EQ(Text(conn_, "SELECT isnull(NULL::citext, 'abc') = 'ABC'"), "t");
}

TEST_F(SchemaTest, RoundWithAThirdArgumentTruncates) {
    // The third argument picks the mode: 0 rounds, 1 cuts. So 12.789 to one place rounds to 12.8,
    // and to two places is cut to 12.78. Cutting goes toward zero, giving -12 and not -13. The
    // double 12.5 must round up to 13, where rounding ties to even would give 12. In the last case
    // a cast alone would turn 399.97 into 400; cutting first keeps 399.
    ExpectValues(conn_, {
                            {"round(12.789::numeric, 0, 1)", "12"},
                            {"round(12.789::numeric, 2, 1)", "12.78"},
                            {"round(12.789::numeric, 1, 0)", "12.8"},
                            {"round(12.789::double precision, 0, 1)", "12"},
                            {"round(-12.789::double precision, 0, 1)", "-12"},
                            {"round(12.5::double precision, 0, 0)", "13"},
                            {"round(7, 0, 1)", "7"},
                            {"cast(round(isnull(NULL::double precision, 0), 0, 1) as int)", "0"},
                            {"cast(round(isnull(399.97::double precision, 0), 0, 1) as int)", "399"},
                        });
}

TEST_F(SchemaTest, ZeroPadPadsAndNeverCuts) {
    // A value already as wide as asked, or wider, comes back whole. PostgreSQL's own lpad would
    // shorten '123456789' to seven characters, so it cannot stand in for this function by itself.
    // Text, bigint and citext arguments are each tried, as is NULL, which stays NULL.
    ExpectValues(conn_, {
                            {"dbo.f_zeropad('12', 7)", "0000012"},
                            {"dbo.f_zeropad(123::bigint, 7)", "0000123"},
                            {"dbo.f_zeropad('1234567', 7)", "1234567"},
                            {"dbo.f_zeropad('123456789', 7)", "123456789"},
                            {"dbo.f_zeropad(12345678901::bigint, 6)", "12345678901"},
                            {"dbo.f_zeropad('ab'::citext, 4)", "00ab"},
                            {"dbo.f_zeropad(NULL::text, 4)", std::nullopt},
                        });
}

TEST_F(SchemaTest, GetDateIsLocalTimeWithoutZone) {
    EXPECT_EQ(Text(conn_, "SELECT pg_typeof(getdate())::text"), "timestamp without time zone");
    // Subtracting the two timestamps gives an interval, whose epoch is its length in seconds. A
    // minute's slack absorbs small clock differences, but a clock kept in another zone would be
    // off by far more.
    EXPECT_EQ(Text(conn_, "SELECT abs(extract(epoch FROM getdate() - localtimestamp)) < 60"), "t");
}

// ---------------------------------------------------------------------------------------
// Identifier counter

long long NextId(const PgConnection& conn, const std::string& call) {
    // The whole call is passed as text so that tests can vary how many arguments they give. The
    // result is a long long because full identifiers go past 32 bits.
    return std::stoll(Text(conn, "SELECT nextid FROM " + call));
}

TEST_F(SchemaTest, NextAutoIdCountsUpFromTheFirstIdentifier) {
    // A fresh counter holds 99999 as its last identifier, so the first draw is 100000. The order
    // of the calls matters from here on, as each expected number follows from the draws before it.
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblItems',1,1,1)"), 100000);
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('TBLITEMS',1,1,1)"), 100001);  // names ignore case
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('Session')"), 100000);         // each table its own
    // A block of five: the first is returned, the next caller goes on after the block.
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblItems',5,1,1)"), 100002);
    // The block of five took 100002 to 100006, and so the next single draw is 100007.
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblItems')"), 100007);
}

TEST_F(SchemaTest, NextAutoIdGivesMinusOneForAnUnknownTable) {
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblNoSuchTable')"), -1);
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblNoSuchTable',1,1,0)"), -1);
    // Asking for an unknown name must not create a counter for it, or a later call would no longer
    // answer -1.
    EXPECT_EQ(Text(conn_, "SELECT count(*) FROM tblAutoIDMeta WHERE TableName='tblNoSuchTable'"), "0");
}

TEST_F(SchemaTest, NextAutoIdKeepsShortIdentifiersWithin32Bits) {
    // Both counters are set one below 2147483647, the largest signed 32-bit number, so one more
    // draw fits and the next does not.
    conn_.Run("UPDATE tblAutoIDMeta SET LastID=2147483646 WHERE TableName IN ('Session','tblItems')");
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('Session')"), 2147483647);
    EXPECT_THROW(NextId(conn_, "sp_lib_nextAutoID('Session')"), std::runtime_error);
    // The refused draw leaves the counter where it was and does not wrap it or push it past the
    // limit.
    EXPECT_EQ(Text(conn_, "SELECT LastID FROM tblAutoIDMeta WHERE TableName='Session'"), "2147483647");

    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblItems',1,1,0)"), 2147483647);
    // For tblItems the last argument decides: with 0 the draw is refused at the 32-bit limit, with
    // 1 the same counter carries on. That the next number is exactly 2147483648 also shows that
    // the refused draw used nothing up.
    EXPECT_THROW(NextId(conn_, "sp_lib_nextAutoID('tblItems',1,1,0)"), std::runtime_error);
    // A full XID goes on past the 32-bit range.
    EXPECT_EQ(NextId(conn_, "sp_lib_nextAutoID('tblItems',1,1,1)"), 2147483648LL);
}

// Catching up reads a counter's key only when it is an integer column of one of the schema's
// own tables, named without a schema; any other counter is passed over and keeps its value,
// also when its column's values would read as numbers.
TEST_F(SchemaTest, CatchingUpReadsOnlyIntegerKeysOfTheSchemasTables) {
    // Each extra counter tests one condition. 'parts' rises from 99999 to 2500000, the key in the
    // partitioned table, while 'parts ahead' stays at 3000000 because it is already higher. The
    // text column holds '7000000' so that reading it by mistake would show. The session row does
    // the same for a counter that the schema already has, and tblItems, with no rows, stays at
    // 99999.
    conn_.Run(
        "CREATE TABLE tblParts (PartID integer, Code text) PARTITION BY RANGE (PartID);"
        "CREATE TABLE tblParts_Low PARTITION OF tblParts FOR VALUES FROM (0) TO (10000000);"
        "INSERT INTO tblParts VALUES (2500000, '7000000');"
        "CREATE VIEW vParts AS SELECT PartID FROM tblParts;"
        "INSERT INTO tblDBSessions (SessionXID) VALUES (1234567);"
        "INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn, LastID) VALUES"
        " ('parts', 'TBLPARTS', 'partid', 99999),"          // partitioned, names in any case
        " ('parts ahead', 'tblParts', 'PartID', 3000000),"  // never moves back
        " ('parts text', 'tblParts', 'Code', 99999),"
        " ('parts qualified', 'public.tblParts', 'PartID', 99999),"
        " ('parts view', 'vParts', 'PartID', 99999)");
    conn_.Run("SELECT CatchUpAutoIDs()");
    // The expected list is in case-blind order; by character code "Session" would come before the
    // "parts" names.
    EXPECT_EQ(conn_.Column("SELECT TableName || ' ' || LastID FROM tblAutoIDMeta "
                           "WHERE TableName IN ('Session', 'tblItems') OR TableName LIKE 'parts%' ORDER BY TableName"),
              (std::vector<std::string>{"parts 2500000", "parts ahead 3000000", "parts qualified 99999",
                                        "parts text 99999", "parts view 99999", "Session 1234567", "tblItems 99999"}));
}

TEST_F(SchemaTest, TwoTerminalsDrawingAtOnceNeverShareAnIdentifier) {
    constexpr int kPerTerminal = 1000;
    // Each thread writes only its own element of drawn and errors, and the test reads them after
    // both joins, so no lock is needed.
    std::vector<long long> drawn[2];
    std::string errors[2];
    auto terminal = [&](int t) {
        // An exception that left a thread's function would end the whole test program through
        // std::terminate. It is kept as text instead, and checked on the main thread.
        try {
            // Each terminal needs its own connection: a libpq connection must not be used by two
            // threads at once, and sharing one would also put both terminals in a single session.
            PgConnection conn(db_);
            for (int i = 0; i < kPerTerminal; ++i)
                drawn[t].push_back(NextId(conn, "sp_lib_nextAutoID('tblItems',1,1,1)"));
        } catch (const std::exception& e) {
            errors[t] = e.what();
        }
    };
    std::thread a(terminal, 0);
    std::thread b(terminal, 1);
    a.join();
    b.join();
    // These stop the test before the set is read, since taking the first or last element of an
    // empty set is undefined.
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");

    std::set<long long> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    // A number drawn twice would collapse into one entry and leave fewer than 2000. Together with
    // the lowest being 100000 and the highest 101999, this also proves that no number was skipped.
    EXPECT_EQ(all.size(), 2u * kPerTerminal);
    EXPECT_EQ(*all.begin(), 100000);
    EXPECT_EQ(*all.rbegin(), 100000 + 2 * kPerTerminal - 1);
}

// ---------------------------------------------------------------------------------------
// The column details that the statement builders read

// The columns the builders are given for one table, as "name type nullable", in order.
std::vector<std::string> BuilderColumns(const PgConnection& conn, const std::string& table) {
    // TrimTo follows as a fourth word, so a nullable varchar(40) reads "note str 1 40". Computed
    // and identity columns are filtered out.
    return conn.Column(
        "SELECT ColumnName || ' ' || TypeCat || ' ' || isnullable || ' ' || TrimTo FROM vColDetailsWithMetadata "
        "WHERE IsComputed=0 AND IsIdentity=0 AND TableName='" +
        table + "' ORDER BY colorder");
}

TEST_F(SchemaTest, TheLoadWritesTheBuildersColumnsAndTheRuleNamesEveryChangeMadeSince) {
    // The rule must find nothing straight after the load; otherwise the breaches expected after
    // each change below could not be put down to that change.
    const auto rule = ostrel::testsupport::DataRuleNamed("column_details_kept");
    EXPECT_TRUE(ostrel::testsupport::Breaches(conn_, rule).rows.empty()) << "as loaded";
    // A table the builders write, made after the load: its metadata row spells one column,
    // and that spelling wins over the catalogue's lower case.
    conn_.Run("INSERT INTO tblColumnMetadata (TableName, ColumnName) VALUES ('tblShiftNotes', 'noteXID')");
    struct Change {
        const char* what;
        const char* sql;
        std::vector<std::string> named;  // what the rule says until the load's step runs again
    };
    // The changes build on one another and must run in this order: later ones alter tblShiftNotes
    // and tblShiftLog, which earlier ones create. A renamed column is named twice, its old name as
    // kept wrongly and its new one as not kept. A column whose default or domain changes is also
    // named twice, under the same name, because the kept details no longer match the catalogue.
    const Change changes[] = {
        {"a new table the builders write",
         "CREATE TABLE tblShiftNotes (NoteXID bigint PRIMARY KEY, Note varchar(40),"
         " Seq integer GENERATED BY DEFAULT AS IDENTITY)",
         {"not kept|tblshiftnotes|note", "not kept|tblshiftnotes|notexid", "not kept|tblshiftnotes|seq"}},
        {"a column with a counter's default",
         "CREATE SEQUENCE shift_note_counter;"
         " ALTER TABLE tblShiftNotes ADD COLUMN Counted integer DEFAULT nextval('shift_note_counter')",
         {"not kept|tblshiftnotes|counted"}},
        {"the counter dropped, and the default with it",
         "DROP SEQUENCE shift_note_counter CASCADE",
         {"kept wrongly|tblshiftnotes|counted", "not kept|tblshiftnotes|counted"}},
        {"a column of a domain",
         "CREATE DOMAIN shift_note_text AS varchar(20); ALTER TABLE tblShiftNotes ADD COLUMN Remark shift_note_text",
         {"not kept|tblshiftnotes|remark"}},
        {"the domain renamed",
         "ALTER DOMAIN shift_note_text RENAME TO shift_remark_text",
         {"kept wrongly|tblshiftnotes|remark", "not kept|tblshiftnotes|remark"}},
        {"a column of a loaded table renamed",
         "ALTER TABLE tblItemAddlPackData RENAME COLUMN EmployeeID TO WorkerID",
         {"kept wrongly|tblitemaddlpackdata|employeeid", "not kept|tblitemaddlpackdata|workerid"}},
        {"a partitioned table and its part",
         "CREATE TABLE tblShiftLog (k integer, at date) PARTITION BY RANGE (at);"
         " CREATE TABLE tblShiftLog2026 PARTITION OF tblShiftLog FOR VALUES FROM ('2026-01-01') TO ('2027-01-01')",
         {}},
        {"a column added to the partitioned table, and so to its part",
         "ALTER TABLE tblShiftLog ADD COLUMN Note text",
         {"not kept|tblshiftlog|note", "not kept|tblshiftlog2026|note"}},
        {"a table of a session's own, which the builders never write", "CREATE TABLE shift_scratch (n integer)", {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        conn_.Run(change.sql);
        // Whole vectors are compared, so the order of the rule's rows counts as well as their
        // text, and an unexpected extra row fails too.
        EXPECT_EQ(ostrel::testsupport::Breaches(conn_, rule).rows, change.named);
        // Running the load's step again brings the details up to date. Without it, the breaches of
        // one change would still be reported after the next, and the expected lists would have to
        // grow with each step.
        ostrel::testsupport::WriteColumnDetails(db_.name());
        EXPECT_TRUE(ostrel::testsupport::Breaches(conn_, rule).rows.empty());
    }
    // Identity columns are left out; a varchar's length is the longest text it takes.
    EXPECT_EQ(BuilderColumns(conn_, "tblShiftNotes"),
              (std::vector<std::string>{"noteXID int 0 0", "note str 1 40", "counted int 1 0", "remark str 1 0"}));
}

// Nothing of the schema runs when a session makes a table of its own, whatever its search
// path leaves out.
TEST_F(SchemaTest, ASessionWithoutThePublicSchemaMakesItsOwnTables) {
    // With only pg_temp on the search path, anything that ran on table creation and named the
    // schema's objects without "public." would fail to find them. Both a temporary and a permanent
    // table are made, the latter qualified because public is not searched. There is no expectation
    // to read: the statements going through is the check. The changed path stays on this
    // connection, which ends with the test.
    conn_.Run(
        "SET search_path = pg_temp; CREATE TEMP TABLE session_rows (n integer); CREATE TABLE public.shift_rows (n "
        "integer)");
}

}  // namespace
