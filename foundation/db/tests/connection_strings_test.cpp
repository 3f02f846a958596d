/*
 * Checks how a connection string is turned into libpq keywords and how secrets are blanked from
 * texts bound for logs, without needing a database. Each test walks a table of inputs and expected
 * texts, so a new case is a new row. The last test feeds the same strings to both functions and
 * strips the resulting conninfo once more, so a change in how one of them reads a password shows
 * up against the other.
 */
#include <gtest/gtest.h>

#include "foundation/db/gendb.h"
#include "foundation/values/error.h"

namespace ostrel {
namespace {

// A made-up password; the strings below are built around it.
const std::string kMadeUp = "s3cret";

TEST(ConnectionStrings, ProgramFormBecomesLibpqKeywords) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"DSN=ostrel;uid=jaz;pwd=" + kMadeUp,
         "service='ostrel' user='jaz' password='" + kMadeUp + "' connect_timeout='600' client_encoding='UTF8'"},
        {"dsn=a; UID = b ;Pwd=it's\\",
         "service='a' user='b' password='it\\'s\\\\' connect_timeout='600' client_encoding='UTF8'"},
        {"host=/tmp/x;port=5432;dbname=d;uid=postgres",
         "host='/tmp/x' port='5432' dbname='d' user='postgres' connect_timeout='600' client_encoding='UTF8'"},
        {"Database=d;connect_timeout=5;", "dbname='d' connect_timeout='5' client_encoding='UTF8'"},
        {"host=/tmp port=5432 dbname=d", "host=/tmp port=5432 dbname=d"},  // already libpq form
        {"", "connect_timeout='600' client_encoding='UTF8'"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConnectionStringToConninfo(c.in), c.out) << c.in;
}

TEST(ConnectionStrings, SecretsAreBlankedForLogs) {
    struct Case {
        std::string in;
        std::string out;
    };
    // In the third row QuotedEnd steps over the backslash with its quote, so the value ends after
    // c' and host=h stays. In the fourth the word before '=' is oldpwd as a whole, which does not
    // count as the key pwd.
    const Case cases[] = {
        {"DSN=x;uid=u;pwd=" + kMadeUp, "DSN=x;uid=u;pwd=***"},
        {"DSN=x;PWD=" + kMadeUp + ";uid=u", "DSN=x;PWD=***;uid=u"},
        {"user='u' password='a b\\'c' host=h", "user='u' password=*** host=h"},
        {"SELECT 'oldpwd="
         "1'",
         "SELECT 'oldpwd="
         "1'"},
        {"no secrets here", "no secrets here"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripSecrets(c.in), c.out) << c.in;
}

// Both readings of a string agree on its secret: whatever libpq would take as the password,
// the logged text hides; a string libpq could read in another form is refused without a word
// of the secret.
TEST(ConnectionStrings, TheSecretNeverReachesALogOrAnotherReading) {
    // What the converter must do with the row: return conninfo, throw, or not be called because
    // the text is a SQL statement. StripSecrets is checked for all three.
    enum class Use { Connect, Refused, LogOnly };
    struct Case {
        std::string in;
        Use use;
        std::string conninfo;  // for Connect
        std::string stripped;
    };
    // A password of two words: the space belongs to it.
    const std::string twoWords = "two " + kMadeUp;
    // An unquoted secret runs to the next ';' or line end, so in "password = s3cret port=5" the
    // port is hidden too: too much rather than too little. In service='a pwd=' the inner key has
    // an empty value, so no stars are added there.
    const Case cases[] = {
        {"DSN=x;uid=u;pwd = " + kMadeUp, Use::Connect,
         "service='x' user='u' password='" + kMadeUp + "' connect_timeout='600' client_encoding='UTF8'",
         "DSN=x;uid=u;pwd = ***"},
        {"DSN=x;pwd=" + twoWords + ";uid=u", Use::Connect,
         "service='x' password='" + twoWords + "' user='u' connect_timeout='600' client_encoding='UTF8'",
         "DSN=x;pwd=***;uid=u"},
        {"DSN=x;pwd='" + kMadeUp + "'x;uid=u", Use::Connect,
         "service='x' password='\\'" + kMadeUp + "\\'x' user='u' connect_timeout='600' client_encoding='UTF8'",
         "DSN=x;pwd=***;uid=u"},
        {"service='a pwd=' password='" + kMadeUp + "'", Use::Connect, "service='a pwd=' password='" + kMadeUp + "'",
         "service='a pwd=' password=***"},
        {"host=h password = " + kMadeUp + " port=5", Use::Connect, "host=h password = " + kMadeUp + " port=5",
         "host=h password = ***"},
        {"DSN=x;postgresql://h/db?password=" + kMadeUp, Use::Refused, "", "DSN=x;postgresql://h/db?password=***"},
        {";postgresql://u:" + kMadeUp + "@h/db?sslmode=require", Use::Refused, "",
         ";postgresql://u:***@h/db?sslmode=require"},
        {"postgresql://u:" + kMadeUp + "@h/db", Use::Refused, "", "postgresql://u:***@h/db"},
        {"DSN=x;" + kMadeUp, Use::Refused, "", "DSN=x;" + kMadeUp},  // no key: nothing marks it secret
        {"DSN=x;host name=" + kMadeUp, Use::Refused, "", "DSN=x;host name=" + kMadeUp},
        {"UPDATE tblSettings SET Value='DSN=x;pwd=" + kMadeUp + "' WHERE k=1", Use::LogOnly, "",
         "UPDATE tblSettings SET Value='DSN=x;pwd=***' WHERE k=1"},
        {"UPDATE tblUsers SET Password = 'it''s " + kMadeUp + "' WHERE k=1", Use::LogOnly, "",
         "UPDATE tblUsers SET Password = *** WHERE k=1"},
        {"SELECT 1 WHERE pwd=" + kMadeUp + "\nAND k=1", Use::LogOnly, "", "SELECT 1 WHERE pwd=***\nAND k=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StripSecrets(c.in), c.stripped);
        switch (c.use) {
            case Use::Connect:
                EXPECT_EQ(ConnectionStringToConninfo(c.in), c.conninfo);
                // The converted form must hide the password as well. For pwd='s3cret'x it holds
                // password='\'s3cret\'x', where the escaped quote must not end the blanked value
                // early.
                EXPECT_EQ(StripSecrets(c.conninfo).find(kMadeUp), std::string::npos) << StripSecrets(c.conninfo);
                break;
            case Use::Refused:
                try {
                    ConnectionStringToConninfo(c.in);
                    ADD_FAILURE() << "taken";
                } catch (const AppError& e) {
                    EXPECT_EQ(e.number(), kErrConnection);
                    // StripSecrets leaves a secret without a key in view, as in DSN=x;s3cret, so
                    // the error text itself must not quote the input.
                    EXPECT_EQ(e.description().find(kMadeUp), std::string::npos) << e.description();
                }
                break;
            case Use::LogOnly: break;
        }
    }
}

}  // namespace
}  // namespace ostrel
