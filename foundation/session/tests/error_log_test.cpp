/*
 * Checks how errors and trace texts become rows of tblCodeErrorLog, using a real database. A row's
 * text is "JAZ:", the application tag, a colon and the message in quotes, while the session number
 * has its own column. Messages are cut, cleaned and quoted on the way, in that order of concern:
 * the row must be storable whatever the text holds. The later tests take the table or the database
 * away and require that logging still returns and works again once it is back.
 */
#include "foundation/session/error_log.h"

#include <gtest/gtest.h>

#include "foundation/values/helpers.h"
#include "tests/support/db_fixture.h"

namespace ostrel {
namespace {

using ErrorLog = testing::DbTest;
using Texts = std::vector<std::string>;

// The quotes are part of the stored text, so an apostrophe in the message is stored doubled.
// LogString puts "Log String:" before the quoted text, and the 99 given to LogErrorText does not
// show in its row.
TEST_F(ErrorLog, RowsCarryTagSessionAndTheQuotedMessage) {
    LogError("It's down");
    SessionXIDValue = 42;
    LogString("SELECT 'x'");
    LogErrorDetails(5, "Bad thing", "vba Session Management:CreateSession");
    LogErrorText("message", 99, "prefix: ");
    EXPECT_EQ(LoggedTexts(),
              (Texts{"JAZ:T:'It''s down'", "JAZ:T:Log String:'SELECT ''x'''",
                     "JAZ:T:'[vba Session Management:CreateSession] 5 - Bad thing'", "JAZ:T:'prefix: message'"}));
    // The session number is read at the time of each call: the first row was logged before it was
    // set and carries 0.
    EXPECT_EQ(Column("SELECT SessionXID FROM tblCodeErrorLog ORDER BY CodeErrorLogXID"),
              (Texts{"0", "42", "42", "42"}));
    EXPECT_EQ(Column("SELECT count(*) FROM tblCodeErrorLog WHERE ErrorTime > now()::timestamp - interval '1 hour'"),
              (Texts{"4"}));
}

// With no tag the two colons stand side by side, so the row keeps its shape.
TEST_F(ErrorLog, BeforeStartUpTheTagIsEmpty) {
    ApplicationTag.clear();
    LogError("early");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ::'early'"}));
}

TEST_F(ErrorLog, LongTextsAreCutTo3900Characters) {
    // 5000 characters, with an apostrophe as the 3900th, the last one kept.
    const std::string text = std::string(3899, 'a') + "'" + std::string(1100, 'b');
    LogError(text);
    // The cut comes before the quoting. The kept apostrophe is doubled and the closing quote
    // follows, which makes three; cutting afterwards could leave half of a doubled pair.
    const std::string expected = "JAZ:T:'" + std::string(3899, 'a') + "'''";
    EXPECT_EQ(LoggedTexts(), (Texts{expected}));
    // Characters, not bytes: a cut never splits one.
    EXPECT_EQ(CodeErrorLogMessage(std::string(3899, 'a') + "\xC3\xA9\xC3\xA9"),
              "'" + std::string(3899, 'a') + "\xC3\xA9'");
}

TEST_F(ErrorLog, TextsThatCannotBeStoredAsTheyStandAreMadeSafe) {
    // The length is given because a plain literal would end at the NUL, which is stored as "?".
    LogError(std::string("scan a\0b", 8));
    LogError("connect DSN=x;uid=u;pwd=" + std::string("s3cret") + " failed");
    // A Latin-1 byte, a good character, a surrogate, a cut sequence.
    LogError("scan \xE9t\xC3\xA9 \xED\xA0\x80 \xC3");
    // The text after "pwd=" is masked to its end, " failed" included. Invalid UTF-8 gives one "?"
    // for each byte, so the three-byte surrogate gives three, while the valid two-byte character
    // stays.
    EXPECT_EQ(LoggedTexts(),
              (Texts{"JAZ:T:'scan a?b'", "JAZ:T:'connect DSN=x;uid=u;pwd=***'", "JAZ:T:'scan ?t\xC3\xA9 ??? ?'"}));
}

// Each call gets an input its helper cannot handle, such as a negative length or a lone quote, and
// each leaves exactly one row. The reports come in two forms, "name: Error n - text" and "[source]
// n - text".
TEST_F(ErrorLog, HelpersReportWithTheirOwnTexts) {
    PadTrimStr("ab", -1, "L", " ");
    Un_q_dq("'");
    SqlFormat(Variant());
    q(Variant(std::string("a\0", 2)));
    std::string list = "a";
    AddToDelimList(list, Variant::Null());
    EXPECT_EQ(
        LoggedTexts(),
        (Texts{"JAZ:T:'PadTrimStr: Error 5 - Invalid procedure call or argument'",
               "JAZ:T:'[_lib_DB_RW:Un_q_dq] 5 - Invalid procedure call or argument'",
               "JAZ:T:'SqlFormat: Error 1 - Invalid Number (Empty) passed to function ''SqlFormat''(typename=Empty)'",
               "JAZ:T:'q: Error 5 - Text holds a NUL character and cannot be quoted'",
               "JAZ:T:'[_lib_GeneralBasic:AddToDelimList] 94 - Invalid use of Null'"}));
}

TEST_F(ErrorLog, ALogThatCannotBeWrittenDoesNotReportItselfWithoutEnd) {
    Exec("ALTER TABLE tblCodeErrorLog RENAME TO tblCodeErrorLogAway");
    LogError("first");  // the row fails, and the report of that failure goes to the event log only
    LogString("second");
    Exec("ALTER TABLE tblCodeErrorLogAway RENAME TO tblCodeErrorLog");
    LogError("third");
    // The failed messages are not kept for later: once the table is back, only the new one is
    // written.
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'third'"}));
}

TEST_F(ErrorLog, NoDatabaseAtAllStillReturns) {
    // Disconnecting comes first because ALLOW_CONNECTIONS false stops new connections in
    // PostgreSQL but does not end open ones.
    ODBC_Disconnect();
    testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS false");
    LogError("while the database is away");
    // A read without a database gives an Empty value instead of throwing.
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant());
    testsupport::RunSuperuserSql("postgres", "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS true");
    // No call reconnects here, so the logger itself has to open the connection again.
    LogError("back");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'back'"}));
}

using ErrorLogText = testing::ProcessStateTest;

TEST_F(ErrorLogText, InsertStatementShape) {
    ApplicationTag = "T";
    SessionXIDValue = 7;
    // The text is quoted twice, once as a message and once as an SQL literal, so the single
    // apostrophe in "It's" becomes four.
    const std::string sql = CodeErrorLogInsert("It's", false);
    const std::string head =
        "INSERT INTO tblCodeErrorLog (SessionXID, ErrorText, ErrorTime) VALUES (7,'JAZ:T:''It''''s''', '";
    // The comparison stops at the quote that opens the time, since the time differs on each run.
    EXPECT_EQ(sql.substr(0, head.size()), head);
    EXPECT_EQ(sql.back(), ')');
}

}  // namespace
}  // namespace ostrel
