// The mixed-batch packer as a whole program: it never switches the trace log on, logs in with
// its own banner, and its menu opens its screens without any code screen.

#include <cstdlib>
#include <fstream>

#include "domain/tests/domain_fixture.h"
#include "stations/mixed_run/mixed_run.h"
#include "stations/packer/tests/packer_fixture.h"

namespace ostrel::testing {
namespace {

class MixedRunProgram : public PackerTest {
protected:
    void TearDown() override {
        ::unsetenv("OSTREL_CONNECTION");
        PackerTest::TearDown();
    }
};

TEST_F(MixedRunProgram, TheTraceLogStaysOffEvenWithItsFileBesideTheProgram) {
    domaintest::ProgramFolder home;
    home.Write("applog.txt", "");
    ODBC_Disconnect();
    ::setenv("OSTREL_CONNECTION", db.connection_string().c_str(), 1);
    UseTerminal({Event::Text("pack42"), Event::Key(".")});
    ApplicationTag.clear();
    packer::Main(mixed_run::kOstrelMixedRun);

    std::ifstream in(home.path() + "/applog.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "");
    EXPECT_FALSE(packer::AppLogOn);
    EXPECT_EQ(ApplicationTag, "OstrelMixedRun");
    EXPECT_TRUE(Printed("(Ext label multi batch)"));
    EXPECT_FALSE(Printed(" Create applog.txt for diagnostics"));
    EXPECT_TRUE(Printed("[QOR Ostrel Unit]"));
    EXPECT_TRUE(Printed("4 - Move Boxes"));
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
}

// The keys 7, 8 and 9 do nothing; a cancelled first MERGE picker asks for no second one;
// NEW cancelled writes no pallet. Each action ends on the menu again.
TEST_F(MixedRunProgram, MenuKeysWithoutAScreenComeBackToTheMenu) {
    UseTerminal({Event::Key("7"), Event::Key("8"), Event::Key("9"), Event::Key("4"), Event::Key("."), Event::Key("1"),
                 Event::Key("."), Event::Key(".")});
    packer::RFSessionOK = true;
    packer::fm2__MainMenu(mixed_run::kOstrelMixedRun);
    EXPECT_TRUE(Printed("[Move FROM Pallet]"));
    EXPECT_FALSE(Printed("[Move TO Pallet]"));
    EXPECT_TRUE(Printed("[New Pallet]"));
    EXPECT_FALSE(Printed("Line code: -"));
    EXPECT_EQ(Traced("print 0 0 5 \"[QOR Ostrel Unit]\"").size(), 3u) << "drawn first and after the two actions";
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems WHERE OtherCode = 'P000003'"), (Texts{"0"}));
}

// Finalising with nothing scanned on an empty pallet shows "No Boxes !" for two seconds and
// keeps the add screen; nothing is written.
TEST_F(MixedRunProgram, NothingToWriteIsABox) {
    packer::CurrentPalletXID = "150201";
    packer::CurrentPalletCode = "P000100";
    auto& script = UseTerminal({Event::Key("1"), Event::Key("."), Event::Enter()});
    mixed_run::frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Printed("     No Boxes !     "));
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 2000);
    EXPECT_FALSE(Printed("Conf Finalise?"));
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems WHERE ParentItemXID = 150201"), (Texts{"0"}));
}

}  // namespace
}  // namespace ostrel::testing
