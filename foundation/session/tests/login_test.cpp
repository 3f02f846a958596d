/*
 * Checks Do_Login against a small set of rows that a valid login needs. An empty result means
 * accepted; anything else is the message for the operator. The login looks up the user, compares
 * the password, resolves the user's rights, remembers the name, and then looks for an entity with
 * its defaults and packhouse location, which it leaves in process-wide state. Tests spoil one row
 * or table at a time and look at the message, the log and the state. A refusal leaves no log row,
 * whereas a failed read or an unexpected error does.
 */
#include "foundation/session/login.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/session/owner_defaults.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

// The name that the rows below store for user 5; tests type it in other cases to show that the
// lookup ignores case.
constexpr const char* kUser = "Kim";
// Mixes capitals and small letters, so that exact and case-blind comparison give different
// answers.
constexpr const char* kPassword = "Pw-42x";

// One owner entity (200) working in database 7, its user Kim (5) with rights on it, its
// defaults and its packhouse location (300); Lee (6), another user with the same password.
std::string LoginRows() {
    // The stored passwords are made with fixed seeds and bound to the user's name, so Kim's and
    // Lee's records differ although the password is the same. The identifiers agree across the
    // tables: entity 200 owns itself, works in database 7 and has location 300. Breaking any one
    // of these links refuses the login.
    return "INSERT INTO tblSharedGlobal (SharedGlobalID, DatabaseID, JAZSignIn, DefJazUser) VALUES (1, 7, 1, "
           "'someone');"
           "INSERT INTO tblUsers (UserID, UserName, Password) VALUES (5, 'Kim', '" +
           MakeStoredPassword(kUser, kPassword, 0x12, 0xE4) + "'), (6, 'Lee', '" +
           MakeStoredPassword("Lee", kPassword, 1, 2) +
           "');"
           "INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden) VALUES (200, 200, 0), (201, 200, 0);"
           "INSERT INTO tblResolvedSecurity (TrustsRecipientID, EntityID, TrustLevelMask) VALUES (5, 200, 3);"
           "INSERT INTO tblOwnerEntityDatabases (EntityID, DatabaseID) VALUES (200, 7);"
           "INSERT INTO tblOwnerEntityDefaults (OwnerEntityID, JAZPalletNSID, JAZPalletItemTypeID, JAZFloorLocationID)"
           "  VALUES (200, 101, 100100, 300);"
           "INSERT INTO tblOwnerEntityDefaultsPk (OwnerEntityID, DefPackerLocationID) VALUES (200, 300);"
           "INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefProcLotNS) VALUES (200, 105);"
           "INSERT INTO tblLocations (LocationID, EntityID, IsHidden) VALUES (300, 200, 0);";
}

class Login : public testing::StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        // Needs the database that the station's set-up provides, so it comes after it.
        Exec(LoginRows());
    }
};

TEST_F(Login, AcceptedUserLeavesEntityAndDefaultsForTheProcess) {
    // The state checked below is read without a further login, so it must all have been set by
    // this one call.
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "");
    EXPECT_EQ(GetOwnerEntityID(), 200);
    EXPECT_EQ(LoginUserID, 5);
    EXPECT_EQ(LoginDatabaseID, 7);
    EXPECT_EQ(QORDefault("JAZPalletNSID"), Variant(101));
    EXPECT_EQ(QORPkDefault("DefPackerLocationID"), Variant(300));
    EXPECT_EQ(QORSysDefault("DefProcLotNS"), Variant(105));
    // The name is written back in place of "someone", the value the rows started with.
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"Kim"}));
    EXPECT_TRUE(LoggedTexts().empty());
    EXPECT_TRUE(sleeps.empty());
}

// Each case is a test of its own, so its change to the login's rows is made in a database of
// its own and no case sees another's.
struct LoginCase {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters and
    // digits.
    const char* name;
    const char* user;
    const char* password;
    bool skipPasswordCheck;
    // Empty where the standard rows are used as they are.
    const char* change;  // SQL run before the attempt
    const char* message;
};

// GoogleTest finds this by the type's namespace and prints the case by name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

// Joins the rows of Login with the parameter, so each case starts from a valid login.
class LoginChecks : public Login, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginChecks, EachCheckHasItsMessage) {
    const LoginCase& c = GetParam();
    // An empty change is skipped, so no empty statement is sent to the database.
    if (*c.change != '\0') Exec(c.change);
    EXPECT_EQ(Do_Login(c.user, c.password, c.skipPasswordCheck), c.message);
    EXPECT_EQ(LoggedTexts(), Texts{}) << "refusals are answers, not errors";
}

// The order of the cases follows the login. An empty password is refused even when the check is
// skipped, but with the check skipped any other text will do and the stored one may be Null. In
// AnotherUsersPassword the password typed is the right one for the copied record, yet the record
// carries Lee's check characters and is refused for Kim. Missing rights, a different database and
// a hidden entity share one message, as do a hidden packhouse location and one that is not set.
INSTANTIATE_TEST_SUITE_P(
    Login, LoginChecks,
    ::testing::Values(
        LoginCase{"NoPassword", kUser, "", false, "", "Both a login name and password must be specified !"},
        LoginCase{"NoPasswordCheckSkipped", kUser, "", true, "", "Both a login name and password must be specified !"},
        LoginCase{"NoUser", "", kPassword, false, "", "Both a login name and password must be specified !"},
        LoginCase{"UnknownUser", "Kym", kPassword, false, "", "Unrecognised User Name"},
        LoginCase{"StoredPasswordOfThreeDigits", kUser, kPassword, false,
                  "UPDATE tblUsers SET Password='ABC' WHERE UserID=5", "Improper Stored Password Detected !"},
        LoginCase{"NoStoredPassword", kUser, kPassword, false, "UPDATE tblUsers SET Password=NULL WHERE UserID=5",
                  "Improper Stored Password Detected !"},
        LoginCase{"PasswordInAnotherCase", kUser, "pw-42X", false, "", "Incorrect password !"},
        LoginCase{"AnotherUsersPassword", kUser, kPassword, false,
                  "UPDATE tblUsers SET Password=(SELECT Password FROM tblUsers WHERE UserID=6) WHERE UserID=5",
                  "Incorrect password !"},
        LoginCase{"NoDatabaseIdentifier", kUser, kPassword, false, "UPDATE tblSharedGlobal SET DatabaseID=NULL",
                  "User Login Invalid or Database ID not present ! Shutting down Application !"},
        LoginCase{"NoRights", kUser, kPassword, false, "UPDATE tblResolvedSecurity SET TrustLevelMask=0",
                  "No Entity found for user !"},
        LoginCase{"EntityNotInThisDatabase", kUser, kPassword, false, "UPDATE tblOwnerEntityDatabases SET DatabaseID=8",
                  "No Entity found for user !"},
        LoginCase{"HiddenEntity", kUser, kPassword, false, "UPDATE tblEntities SET IsHidden=1 WHERE EntityID=200",
                  "No Entity found for user !"},
        LoginCase{"NoDefaultsRow", kUser, kPassword, false, "DELETE FROM tblOwnerEntityDefaults",
                  "No Defaults found for Entity !"},
        LoginCase{"HiddenPackhouseLocation", kUser, kPassword, false, "UPDATE tblLocations SET IsHidden=1",
                  "No valid packhouse defaults found for Entity !"},
        LoginCase{"NoPackhouseLocationSet", kUser, kPassword, false,
                  "UPDATE tblOwnerEntityDefaultsPk SET DefPackerLocationID=NULL",
                  "No valid packhouse defaults found for Entity !"},
        LoginCase{"NameInAnotherCase", "KIM", kPassword, false, "", ""},
        LoginCase{"CheckSkippedThePasswordIsNotRead", kUser, "frond", true,
                  "UPDATE tblUsers SET Password=NULL WHERE UserID=5", ""}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(Login, RightsAreResolvedAndTheUserRememberedBeforeTheEntityCheck) {
    Exec("UPDATE tblResolvedSecurity SET TrustLevelMask=0");
    JAZ_LogAllSQL = true;  // to see the statements
    EXPECT_EQ(Do_Login("kim", kPassword, false), "No Entity found for user !");
    // The name is stored as typed, "kim", not as the users table has it, and it is stored although
    // the login goes on to fail.
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"kim"}));
    const Texts logged = LoggedTexts();
    // Stops the test before the entries are read by index if there are fewer than three.
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0], "JAZ:T:Log String:'SELECT UserID FROM tblUsers WHERE UserName=''kim'''");
    // The logged statement asks for the password but does not hold its value, so logging the SQL
    // gives nothing away.
    EXPECT_EQ(logged[1], "JAZ:T:Log String:'SELECT Password FROM tblUsers WHERE UserID=5'");
    // Rights are resolved after the password has been read and before the entity is looked for, so
    // that lookup works on fresh rights.
    EXPECT_EQ(logged[2], "JAZ:T:Log String:'SELECT * FROM sp_qor_ResolveSecurity(5)'");
}

TEST_F(Login, NoPasswordReachesTheLogOrTheScreen) {
    // With statements logged too, the search below covers the SQL of the login as well as its
    // error reports.
    JAZ_LogAllSQL = true;
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "");
    EXPECT_EQ(Do_Login(kUser, "Wr0ngPass", false), "Incorrect password !");
    Exec("UPDATE tblUsers SET Password='ZZZZ' WHERE UserID=5");  // digits that are no digits: reported
    // Four characters have the length of a record, so the answer is a wrong password and not the
    // message for an improper stored one, which the three characters "ABC" get.
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "Incorrect password !");
    const Texts logged = LoggedTexts();
    // Without rows the loop would pass without testing anything.
    EXPECT_FALSE(logged.empty());
    for (const std::string& text : logged) {
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        EXPECT_EQ(text.find("Wr0ngPass"), std::string::npos) << text;
    }
    // Looks for the start of the password, which would be found even if the edge of the screen had
    // cut the rest.
    for (const testing::RecordedSleep& s : sleeps)
        for (const std::string& row : s.screen) EXPECT_EQ(row.find("Pw-42"), std::string::npos) << row;
}

// Ignoring case loosens nothing else: a password one character short is still refused.
TEST_F(Login, ACaseBlindComparisonIsTheCallersChoice) {
    EXPECT_EQ(Do_Login(kUser, "pw-42X", false, PasswordCase::Ignored), "");
    EXPECT_EQ(Do_Login(kUser, "PW-42X", false, PasswordCase::Ignored), "");
    EXPECT_EQ(Do_Login(kUser, "Pw-42", false, PasswordCase::Ignored), "Incorrect password !");
    EXPECT_EQ(Do_Login(kUser, "pw-42X", false, PasswordCase::Exact), "Incorrect password !");
}

TEST_F(Login, AUserNameWithQuotesIsJustAName) {
    // The quotes must reach the query as part of the name. If the first one ended the literal, the
    // condition would hold for all users and the name would be recognised. The password check is
    // skipped, so the answer rests on the name alone.
    EXPECT_EQ(Do_Login("x' OR '1'='1", kPassword, true), "Unrecognised User Name");
    Exec("UPDATE tblUsers SET UserName='O''Brien' WHERE UserID=5");
    // The check has to be skipped here, since the stored record was made for the name Kim and
    // would not match the new one.
    EXPECT_EQ(Do_Login("O'Brien", "frond", true), "");
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"O'Brien"}));
}

TEST_F(Login, AnUnexpectedErrorIsNeverASuccess) {
    // An identifier beyond 32 bits cannot be held: the login fails with the report.
    BreakSchema(
        "ALTER TABLE tblUsers ALTER COLUMN UserID TYPE bigint;"
        "UPDATE tblUsers SET UserID=5000000000 WHERE UserID=5");
    // 5000000000 is beyond 2147483647, the largest 32-bit value. The password check is skipped, so
    // the identifier alone can cause the failure.
    const std::string result = Do_Login(kUser, kPassword, true);
    EXPECT_EQ(result, "Do_Login: Error 6 - Overflow");
    // The caller gets the same text as the log row, and the operator sees the usual box.
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'Do_Login: Error 6 - Overflow'"}));
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].screen[4], "Server Error Occurr>");
}

TEST_F(Login, AFailedReadIsNotASuccessEither) {
    // The users table cannot be read: the login says the server failed, not a fact about the
    // user, with the reader's report alone.
    BreakSchema("ALTER TABLE tblUsers RENAME TO tblUsersGone");
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "Server Error Occurred");
    EXPECT_EQ(Do_Login(kUser, kPassword, true), "Server Error Occurred");
    // One row for each of the two attempts: the login adds no report of its own to the reader's.
    EXPECT_EQ(LoggedTexts().size(), 2u);
}

// Each read of the login failing in its turn (the table renamed away): the login is refused
// with the server's failure, never with what the read's neutral value would suggest.
TEST_F(Login, EachFailedReadRefusesTheLoginAsAServerFailure) {
    const char* const tables[] = {
        "tblUsers",    "tblSharedGlobal", "tblResolvedSecurity", "tblOwnerEntityDefaults", "tblOwnerEntityDefaultsPk",
        "tblLocations"};
    for (const char* table : tables) {
        // One table at a time is missing and the others are intact, so the failure belongs to the
        // read of that table.
        Exec(std::string("ALTER TABLE ") + table + " RENAME TO gone");
        EXPECT_EQ(Do_Login(kUser, kPassword, false), "Server Error Occurred") << table;
        // Put back before the next pass, both to isolate the cases and to free the name "gone".
        // PostgreSQL folds unquoted names to lower case, so the mixed-case spelling gives the same
        // table again.
        Exec(std::string("ALTER TABLE gone RENAME TO ") + table);
    }
    // The six failures leave nothing behind that would spoil a later login in the same process.
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "") << "the server back";
}

}  // namespace
}  // namespace ostrel
