#include <gtest/gtest.h>

#include "foundation/db/gendb.h"
#include "foundation/values/error.h"

namespace ostrel {
namespace {

TEST(ConnectionStrings, ProgramFormBecomesLibpqKeywords) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"DSN=ostrel;uid=jaz;pwd="
         "s3cret",
         "service='ostrel' user='jaz' password='s3cret' connect_timeout='600' client_encoding='UTF8'"},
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
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"DSN=x;uid=u;pwd="
         "s3cret",
         "DSN=x;uid=u;pwd=***"},
        {"DSN=x;PWD=s3cret;uid=u", "DSN=x;PWD=***;uid=u"},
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
    enum class Use { Connect, Refused, LogOnly };
    struct Case {
        const char* in;
        Use use;
        const char* conninfo;  // for Connect
        const char* stripped;
    };
    const Case cases[] = {
        {"DSN=x;uid=u;pwd = s3cret", Use::Connect,
         "service='x' user='u' password='s3cret' connect_timeout='600' client_encoding='UTF8'",
         "DSN=x;uid=u;pwd = ***"},
        {"DSN=x;pwd=two s3cret;uid=u", Use::Connect,
         "service='x' password='two s3cret' user='u' connect_timeout='600' client_encoding='UTF8'",
         "DSN=x;pwd=***;uid=u"},
        {"DSN=x;pwd='s3cret'x;uid=u", Use::Connect,
         "service='x' password='\\'s3cret\\'x' user='u' connect_timeout='600' client_encoding='UTF8'",
         "DSN=x;pwd=***;uid=u"},
        {"service='a pwd=' password='s3cret'", Use::Connect, "service='a pwd=' password='s3cret'",
         "service='a pwd=' password=***"},
        {"host=h password = s3cret port=5", Use::Connect, "host=h password = s3cret port=5", "host=h password = ***"},
        {"DSN=x;postgresql://h/db?password=s3cret", Use::Refused, nullptr, "DSN=x;postgresql://h/db?password=***"},
        {";postgresql://u:s3cret@h/db?sslmode=require", Use::Refused, nullptr,
         ";postgresql://u:***@h/db?sslmode=require"},
        {"postgresql://u:s3cret@h/db", Use::Refused, nullptr, "postgresql://u:***@h/db"},
        {"DSN=x;s3cret", Use::Refused, nullptr, "DSN=x;s3cret"},  // no key: nothing marks it secret
        {"DSN=x;host name=s3cret", Use::Refused, nullptr, "DSN=x;host name=s3cret"},
        {"UPDATE tblSettings SET Value='DSN=x;pwd=s3cret' WHERE k=1", Use::LogOnly, nullptr,
         "UPDATE tblSettings SET Value='DSN=x;pwd=***' WHERE k=1"},
        {"UPDATE tblUsers SET Password = 'it''s s3cret' WHERE k=1", Use::LogOnly, nullptr,
         "UPDATE tblUsers SET Password = *** WHERE k=1"},
        {"SELECT 1 WHERE pwd=s3cret\nAND k=1", Use::LogOnly, nullptr, "SELECT 1 WHERE pwd=***\nAND k=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StripSecrets(c.in), c.stripped);
        switch (c.use) {
            case Use::Connect:
                EXPECT_EQ(ConnectionStringToConninfo(c.in), c.conninfo);
                EXPECT_EQ(StripSecrets(c.conninfo).find("s3cret"), std::string::npos) << StripSecrets(c.conninfo);
                break;
            case Use::Refused:
                try {
                    ConnectionStringToConninfo(c.in);
                    ADD_FAILURE() << "taken";
                } catch (const AppError& e) {
                    EXPECT_EQ(e.number(), kErrConnection);
                    EXPECT_EQ(e.description().find("s3cret"), std::string::npos) << e.description();
                }
                break;
            case Use::LogOnly: break;
        }
    }
}

}  // namespace
}  // namespace ostrel
