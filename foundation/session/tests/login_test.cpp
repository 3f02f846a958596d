#include "foundation/session/login.h"

#include <gtest/gtest.h>

#include "foundation/session/owner_defaults.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kUser = "Kim";
constexpr const char* kPassword = "Pw-42x";

// One owner entity (200) working in database 7, its user Kim (5) with rights on it, its
// defaults and its packhouse location (300).
class Login : public testing::StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        Exec(
            "INSERT INTO tblSharedGlobal (SharedGlobalID, DatabaseID, JAZSignIn, DefJazUser) VALUES (1, 7, 1, "
            "'someone');"
            "INSERT INTO tblUsers (UserID, UserName, Password) VALUES (5, 'Kim', '" +
            MakeStoredPassword(kUser, kPassword, 0x12, 0xE4) +
            "');"
            "INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden) VALUES (200, 200, 0), (201, 200, 0);"
            "INSERT INTO tblResolvedSecurity (TrustsRecipientID, EntityID, TrustLevelMask) VALUES (5, 200, 3);"
            "INSERT INTO tblOwnerEntityDatabases (EntityID, DatabaseID) VALUES (200, 7);"
            "INSERT INTO tblOwnerEntityDefaults (OwnerEntityID, JAZPalletNSID, JAZPalletItemTypeID, JAZFloorLocationID)"
            "  VALUES (200, 101, 100100, 300);"
            "INSERT INTO tblOwnerEntityDefaultsPk (OwnerEntityID, DefPackerLocationID) VALUES (200, 300);"
            "INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefProcLotNS) VALUES (200, 105);"
            "INSERT INTO tblLocations (LocationID, EntityID, IsHidden) VALUES (300, 200, 0);");
    }
};

TEST_F(Login, AcceptedUserLeavesEntityAndDefaultsForTheProcess) {
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "");
    EXPECT_EQ(GetOwnerEntityID(), 200);
    EXPECT_EQ(LoginUserID, 5);
    EXPECT_EQ(LoginDatabaseID, 7);
    EXPECT_EQ(QORDefault("JAZPalletNSID"), Variant(101));
    EXPECT_EQ(QORPkDefault("DefPackerLocationID"), Variant(300));
    EXPECT_EQ(QORSysDefault("DefProcLotNS"), Variant(105));
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"Kim"}));
    EXPECT_TRUE(LoggedTexts().empty());
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(Login, EachCheckHasItsMessage) {
    struct Case {
        const char* what;
        std::string user, password;
        bool skip;
        std::string change, undo;  // SQL around the attempt
        std::string message;
    };
    const Case cases[] = {
        {"no password", kUser, "", false, "", "", "Both a login name and password must be specified !"},
        {"no password, check skipped", kUser, "", true, "", "", "Both a login name and password must be specified !"},
        {"no user", "", kPassword, false, "", "", "Both a login name and password must be specified !"},
        {"unknown user", "Kym", kPassword, false, "", "", "Unrecognised User Name"},
        {"stored password of 3 digits", kUser, kPassword, false, "UPDATE tblUsers SET Password='ABC' WHERE UserID=5",
         "", "Improper Stored Password Detected !"},
        {"no stored password", kUser, kPassword, false, "UPDATE tblUsers SET Password=NULL WHERE UserID=5", "",
         "Improper Stored Password Detected !"},
        {"password in another case", kUser, "pw-42X", false, "", "", "Incorrect password !"},
        {"another user's password", kUser, kPassword, false,
         "UPDATE tblUsers SET Password='" + MakeStoredPassword("Lee", kPassword, 1, 2) + "' WHERE UserID=5", "",
         "Incorrect password !"},
        {"no database identifier", kUser, kPassword, false, "UPDATE tblSharedGlobal SET DatabaseID=NULL",
         "UPDATE tblSharedGlobal SET DatabaseID=7",
         "User Login Invalid or Database ID not present ! Shutting down Application !"},
        {"no rights", kUser, kPassword, false, "UPDATE tblResolvedSecurity SET TrustLevelMask=0",
         "UPDATE tblResolvedSecurity SET TrustLevelMask=3", "No Entity found for user !"},
        {"entity not in this database", kUser, kPassword, false, "UPDATE tblOwnerEntityDatabases SET DatabaseID=8",
         "UPDATE tblOwnerEntityDatabases SET DatabaseID=7", "No Entity found for user !"},
        {"hidden entity", kUser, kPassword, false, "UPDATE tblEntities SET IsHidden=1 WHERE EntityID=200",
         "UPDATE tblEntities SET IsHidden=0 WHERE EntityID=200", "No Entity found for user !"},
        {"no defaults row", kUser, kPassword, false, "DELETE FROM tblOwnerEntityDefaults",
         "INSERT INTO tblOwnerEntityDefaults (OwnerEntityID, JAZPalletNSID) VALUES (200, 101)",
         "No Defaults found for Entity !"},
        {"hidden packhouse location", kUser, kPassword, false, "UPDATE tblLocations SET IsHidden=1",
         "UPDATE tblLocations SET IsHidden=0", "No valid packhouse defaults found for Entity !"},
        {"no packhouse location set", kUser, kPassword, false,
         "UPDATE tblOwnerEntityDefaultsPk SET DefPackerLocationID=NULL",
         "UPDATE tblOwnerEntityDefaultsPk SET DefPackerLocationID=300",
         "No valid packhouse defaults found for Entity !"},
        {"name in another case", "KIM", kPassword, false, "", "", ""},
        {"check skipped: the password is not read", kUser, "frond", true,
         "UPDATE tblUsers SET Password=NULL WHERE UserID=5", "", ""},
    };
    for (const Case& c : cases) {
        Exec("UPDATE tblUsers SET Password='" + MakeStoredPassword(kUser, kPassword, 0x12, 0xE4) + "' WHERE UserID=5");
        if (!c.change.empty()) Exec(c.change);
        EXPECT_EQ(Do_Login(c.user, c.password, c.skip), c.message) << c.what;
        if (!c.undo.empty()) Exec(c.undo);
    }
    EXPECT_TRUE(LoggedTexts().empty()) << "refusals are answers, not errors";
}

TEST_F(Login, RightsAreResolvedAndTheUserRememberedBeforeTheEntityCheck) {
    Exec("UPDATE tblResolvedSecurity SET TrustLevelMask=0");
    JAZ_LogAllSQL = true;  // to see the statements
    EXPECT_EQ(Do_Login("kim", kPassword, false), "No Entity found for user !");
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"kim"}));
    const Texts logged = LoggedTexts();
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0], "JAZ:T:Log String:'SELECT UserID FROM tblUsers WHERE UserName=''kim'''");
    EXPECT_EQ(logged[1], "JAZ:T:Log String:'SELECT Password FROM tblUsers WHERE UserID=5'");
    EXPECT_EQ(logged[2], "JAZ:T:Log String:'SELECT * FROM sp_qor_ResolveSecurity(5)'");
}

TEST_F(Login, NoPasswordReachesTheLogOrTheScreen) {
    JAZ_LogAllSQL = true;
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "");
    EXPECT_EQ(Do_Login(kUser, "Wr0ngPass", false), "Incorrect password !");
    Exec("UPDATE tblUsers SET Password='ZZZZ' WHERE UserID=5");  // digits that are no digits: reported
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "Incorrect password !");
    const Texts logged = LoggedTexts();
    EXPECT_FALSE(logged.empty());
    for (const std::string& text : logged) {
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        EXPECT_EQ(text.find("Wr0ngPass"), std::string::npos) << text;
    }
    for (const testing::RecordedSleep& s : sleeps)
        for (const std::string& row : s.screen) EXPECT_EQ(row.find("Pw-42"), std::string::npos) << row;
}

TEST_F(Login, AUserNameWithQuotesIsJustAName) {
    EXPECT_EQ(Do_Login("x' OR '1'='1", kPassword, true), "Unrecognised User Name");
    Exec("UPDATE tblUsers SET UserName='O''Brien' WHERE UserID=5");
    EXPECT_EQ(Do_Login("O'Brien", "frond", true), "");
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"O'Brien"}));
}

TEST_F(Login, AnUnexpectedErrorIsNeverASuccess) {
    // An identifier beyond 32 bits cannot be held: the login fails with the report.
    Exec(
        "ALTER TABLE tblUsers ALTER COLUMN UserID TYPE bigint;"
        "UPDATE tblUsers SET UserID=5000000000 WHERE UserID=5");
    const std::string result = Do_Login(kUser, kPassword, true);
    EXPECT_EQ(result, "Do_Login: Error 6 - Overflow");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'Do_Login: Error 6 - Overflow'"}));
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].screen[4], "Server Error Occurre");
}

TEST_F(Login, AFailedReadIsNotASuccessEither) {
    // The users table cannot be read: the empty value passes the null test and counts as 0.
    Exec("ALTER TABLE tblUsers RENAME TO tblUsersGone");
    EXPECT_EQ(Do_Login(kUser, kPassword, false), "Improper Stored Password Detected !");
    EXPECT_EQ(Do_Login(kUser, kPassword, true),
              "User Login Invalid or Database ID not present ! Shutting down Application !");
}

}  // namespace
}  // namespace ostrel
