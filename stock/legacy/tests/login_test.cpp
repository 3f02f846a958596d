// Stock control's login on the demo rows: the foundation's checks, the password compared
// without regard to letter case.

#include "stock/legacy/login.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/station_fixture.h"

namespace ostrel::stockgen {
namespace {

using Texts = std::vector<std::string>;

// The demo rows are loaded after the base set-up, and the tests below lean on them: a user demo
// whose password is accepted as pack42.
class StockLogin : public testing::StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        LoadDemoRows();
    }
};

TEST_F(StockLogin, ThePasswordIsComparedWithoutRegardToCase) {
    struct Case {
        const char* password;
        const char* message;
    };
    // The three spellings of pack42 get an empty message, which means the login was accepted. The
    // entry pack4 shows that a matching beginning is not enough, and an empty password gets a
    // message of its own instead of counting as a wrong one.
    const Case cases[] = {
        {"pack42", ""},
        {"PACK42", ""},
        {"Pack42", ""},
        {"pack43", "Incorrect password !"},
        {"pack4", "Incorrect password !"},
        {"", "Both a login name and password must be specified !"},
    };
    for (const Case& c : cases) EXPECT_EQ(Do_Login("demo", c.password, false), c.message) << c.password;
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// The password is right but in another case, so the login passes that step and is refused for the
// null DatabaseID. DefJazUser is set to someone beforehand, so reading demo afterwards proves that
// the attempt wrote it and that the refusal did not undo it.
TEST_F(StockLogin, RefusalsAfterTheSecurityStepStillLeaveTheDefaultUserWritten) {
    Exec("UPDATE tblSharedGlobal SET DatabaseID=NULL, DefJazUser='someone'");
    EXPECT_EQ(Do_Login("demo", "PACK42", false),
              "User Login Invalid or Database ID not present ! Shutting down Application !");
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"demo"}));
}

// With the third argument true, frond is accepted for demo although the password is pack42. The
// user must still be found, so nobody is refused as before.
TEST_F(StockLogin, SignInOffSkipsThePasswordButNotTheUser) {
    EXPECT_EQ(Do_Login("demo", "frond", true), "");
    EXPECT_EQ(Do_Login("nobody", "frond", true), "Unrecognised User Name");
}

// Each of the eight refusals, one case each; the rights are resolved and the user made the
// default user before the checks that follow the password.
struct RefusalCase {
    const char* name;
    const char* user;
    const char* password;
    // An empty string leaves the demo rows as they are.
    const char* change;  // SQL run before the attempt
    const char* message;
    // Stays someone when the refusal comes at or before the password check, and is the user name
    // as typed once the password has passed.
    const char* defaultUser;  // DefJazUser afterwards
};

// Googletest finds this through the namespace of RefusalCase, so it must stay beside the struct; a
// failure then prints the case name instead of the raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// StockLogin already brings the test base class, so only the parameter interface is added. The
// leading :: selects googletest's own namespace.
class StockLoginRefusals : public StockLogin, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StockLoginRefusals, EachRefusalHasItsMessage) {
    const RefusalCase& c = GetParam();
    // The marker is written first and the case's own SQL follows the semicolon in the same string,
    // so an empty change still leaves a valid statement.
    Exec(std::string("UPDATE tblSharedGlobal SET DefJazUser='someone';") + c.change);
    EXPECT_EQ(Do_Login(c.user, c.password, false), c.message);
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{c.defaultUser}));
    EXPECT_EQ(LoggedTexts(), Texts{}) << "refusals are answers, not errors";
}

// The rows follow the order of the checks, so the expected default user turns from someone to demo
// after WrongPassword. StoredPasswordTooShort gives the usual password, yet the stored ABC is
// refused before any comparison. Accepted types DEMO: the name matches in another case and is
// stored as typed. The case names become part of the test names, so they must be unique and hold
// no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockLoginRefusals,
    ::testing::Values(
        RefusalCase{"NoPassword", "demo", "", "", "Both a login name and password must be specified !", "someone"},
        RefusalCase{"UnknownUser", "nobody", "pack42", "", "Unrecognised User Name", "someone"},
        RefusalCase{"StoredPasswordTooShort", "demo", "pack42", "UPDATE tblUsers SET Password='ABC'",
                    "Improper Stored Password Detected !", "someone"},
        RefusalCase{"WrongPassword", "demo", "pack43", "", "Incorrect password !", "someone"},
        RefusalCase{"NoDatabaseID", "demo", "PACK42", "UPDATE tblSharedGlobal SET DatabaseID=NULL",
                    "User Login Invalid or Database ID not present ! Shutting down Application !", "demo"},
        RefusalCase{"NoEntity", "demo", "PACK42", "UPDATE tblResolvedSecurity SET TrustLevelMask=0",
                    "No Entity found for user !", "demo"},
        RefusalCase{"NoDefaults", "demo", "PACK42", "DELETE FROM tblOwnerEntityDefaults",
                    "No Defaults found for Entity !", "demo"},
        RefusalCase{"HiddenPackhouseLocation", "demo", "PACK42", "UPDATE tblLocations SET IsHidden=1",
                    "No valid packhouse defaults found for Entity !", "demo"},
        RefusalCase{"Accepted", "DEMO", "Pack42", "", "", "DEMO"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::stockgen
