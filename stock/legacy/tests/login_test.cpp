// Stock control's login on the demo rows: the foundation's checks, the password compared
// without regard to letter case.

#include "stock/legacy/login.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/station_fixture.h"

namespace ostrel::stockgen {
namespace {

using Texts = std::vector<std::string>;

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

TEST_F(StockLogin, RefusalsAfterTheSecurityStepStillLeaveTheDefaultUserWritten) {
    Exec("UPDATE tblSharedGlobal SET DatabaseID=NULL, DefJazUser='someone'");
    EXPECT_EQ(Do_Login("demo", "PACK42", false),
              "User Login Invalid or Database ID not present ! Shutting down Application !");
    EXPECT_EQ(Column("SELECT DefJazUser FROM tblSharedGlobal"), (Texts{"demo"}));
}

TEST_F(StockLogin, SignInOffSkipsThePasswordButNotTheUser) {
    EXPECT_EQ(Do_Login("demo", "frond", true), "");
    EXPECT_EQ(Do_Login("nobody", "frond", true), "Unrecognised User Name");
}

}  // namespace
}  // namespace ostrel::stockgen
