// NEW: a pallet numbered from its stream, written once confirmed, and nothing else.

#include "stations/packer/tests/packer_fixture.h"

namespace ostrel::testing {
namespace {

using NewPallet = PackerTest;

TEST_F(NewPallet, CreateWritesThePalletNumberedFromItsStreamAndOpensTheCountingScreen) {
    RunCode("NEW", {Event::Key("1")});

    EXPECT_TRUE(Printed("[New Pallet]"));
    EXPECT_TRUE(Printed("1 - Create 'P000003'"));
    // concat_ws skips NULLs, so nine values in the result also show that none of the nine
    // expressions is NULL.
    EXPECT_EQ(Column("SELECT concat_ws('|', ItemXID = PhysicalItemXID, ParentItemXID IS NULL, ItemTypeID, Barcode, "
                     "ItemRefStreamID, ItemStatusStr, RecursionDepth, PartCount, OwnerEntityID) FROM tblItems "
                     "WHERE OtherCode = 'P000003'"),
              (Texts{"t|t|100100|P000003|101|PCP|2|0|100001"}));
    EXPECT_EQ(packer::CurrentPalletXID, Column("SELECT ItemXID FROM tblItems WHERE OtherCode = 'P000003'")[0]);
    EXPECT_EQ(opened, (Texts{"add P000003"}));
}

TEST_F(NewPallet, CancelWritesNothingAndGivesTheNumberBack) {
    RunCode("NEW", {Event::Key(".")});
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems WHERE OtherCode = 'P000003'"), (Texts{"0"}));
    EXPECT_TRUE(packer::CurrentPalletXID.empty());
    EXPECT_TRUE(opened.empty());

    RunCode("NEW", {Event::Key("1")});
    EXPECT_EQ(opened, (Texts{"add P000003"})) << "the cancelled number is handed out again";
}

TEST_F(NewPallet, AFailedInsertLeavesNoCurrentPalletAndOpensNothing) {
    RunCode("NEW", {Event::Key(".")});  // a pallet made current before
    // Set by hand so that the empty value checked below shows the failed insert clearing it, not a
    // value that was never set.
    packer::CurrentPalletXID = "100601";
    // Refuses this one number, so the demo's own pallets do not stop the constraint from being
    // added.
    Exec("ALTER TABLE tblItems ADD CONSTRAINT refuse_new CHECK (OtherCode <> 'P000003')");
    RunCode("NEW", {Event::Key("1")});

    EXPECT_TRUE(packer::CurrentPalletXID.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Column("SELECT count(*) FROM tblCodeErrorLog WHERE ErrorText LIKE '%ODBC_RunSQL(): Error%'"),
              (Texts{"1"}));
}

TEST_F(NewPallet, APalletRowThatCannotBeWrittenGivesItsNumberBack) {
    Exec("ALTER TABLE tblItems ADD CONSTRAINT refuse_new CHECK (OtherCode <> 'P000003')");
    RunCode("NEW", {Event::Key("1")});
    EXPECT_TRUE(packer::CurrentPalletXID.empty());

    Exec("ALTER TABLE tblItems DROP CONSTRAINT refuse_new");
    RunCode("NEW", {Event::Key("1")});
    EXPECT_EQ(opened, (Texts{"add P000003"})) << "the number of the failed pallet is handed out again";
}

TEST_F(NewPallet, AStreamThatGivesNoNumberWritesNoRow) {
    JAZPalletNSID = 999;  // no such stream
    RunCode("NEW", {Event::Key("1")});

    EXPECT_TRUE(Printed("1 - Create ''"));
    // AND binds tighter than OR: an empty code counts on any item, a NULL code just on items of
    // type 100100.
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems WHERE OtherCode = '' OR OtherCode IS NULL AND ItemTypeID = 100100"),
              (Texts{"0"}));
    EXPECT_TRUE(packer::CurrentPalletXID.empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(NewPallet, AScanIsNotTaken) {
    // The full stop is needed to leave the screen, which is still waiting after the scan.
    RunCode("NEW", {Event::Scan("C01B100001001"), Event::Key(".")});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems WHERE OtherCode = 'P000003'"), (Texts{"0"}));
}

}  // namespace
}  // namespace ostrel::testing
