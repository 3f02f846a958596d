// The owner's registered packer and sales manager, and whether they are linked: read from
// the owner system defaults that the login cached.

#include "stock/legacy/owner_flags.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/session/owner_defaults.h"
#include "tests/support/db_fixture.h"

namespace ostrel::stockgen {
namespace {

// The two SQL values are pasted into a SELECT as they stand, so a null is written NULL::integer to
// give the column a number type. The two IDs are what the functions should return for them, 0
// standing for null.
struct EntitiesCase {
    const char* name;
    const char* packer;        // SQL value of PackerRegEntityID
    const char* salesManager;  // SQL value of SalesManagerRegEntityID
    int32_t packerID;
    int32_t salesManagerID;
    bool linked;
};

void PrintTo(const EntitiesCase& c, std::ostream* os) { *os << c.name; }

class OwnerEntities : public testing::DbTest, public ::testing::WithParamInterface<EntitiesCase> {};

TEST_P(OwnerEntities, LinkedWhenPackerAndSalesManagerDiffer) {
    const EntitiesCase& c = GetParam();
    // The aliases must stay as they are, since the functions take no arguments and find their
    // values in this list by column name.
    SysDefaultsList.AddRecordSet(false, std::string("SELECT ") + c.packer + " AS PackerRegEntityID, " + c.salesManager +
                                            " AS SalesManagerRegEntityID");
    EXPECT_EQ(QORPackerEntityID(), c.packerID);
    EXPECT_EQ(QORSalesManagerEntityID(), c.salesManagerID);
    EXPECT_EQ(QORLinked_SM_PK(), c.linked);
    EXPECT_TRUE(LoggedTexts().empty());
}

// Linked means only that the two IDs differ after null has become 0. PackerOnly compares 7 with 0
// and is linked, although no sales manager is registered; NeitherRegistered compares 0 with 0 and
// is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerEntities,
    ::testing::Values(EntitiesCase{"NeitherRegistered", "NULL::integer", "NULL::integer", 0, 0, false},
                      EntitiesCase{"PackerOnly", "7", "NULL::integer", 7, 0, true},
                      EntitiesCase{"SalesManagerOnly", "NULL::integer", "9", 0, 9, true},
                      EntitiesCase{"BothTheSame", "7", "7", 7, 7, false},
                      EntitiesCase{"BothDifferent", "7", "9", 7, 9, true}),
    [](const ::testing::TestParamInfo<EntitiesCase>& info) { return std::string(info.param.name); });

class OwnerFlags : public testing::DbTest {};

// Nothing is added to SysDefaultsList here, so the test depends on the list being empty when it
// starts. Both IDs then read 0, and equal IDs are not linked.
TEST_F(OwnerFlags, OwnerEntitiesBeforeAnyLoginAreNotRegistered) {
    EXPECT_EQ(QORPackerEntityID(), 0);
    EXPECT_EQ(QORSalesManagerEntityID(), 0);
    EXPECT_FALSE(QORLinked_SM_PK());
}

// The text abc cannot become a number, so the packer reads 0 and the error is logged. Two entries
// are expected because QORLinked_SM_PK reads the packer again and fails the same way; the 9 beside
// it reads normally.
TEST_F(OwnerFlags, AnEntityThatIsNoNumberIsReportedAndReadsZero) {
    SysDefaultsList.AddRecordSet(false, "SELECT 'abc'::text AS PackerRegEntityID, 9 AS SalesManagerRegEntityID");
    EXPECT_EQ(QORPackerEntityID(), 0);
    EXPECT_TRUE(QORLinked_SM_PK());  // 0 against 9
    const auto logged = LoggedTexts();
    // This has to be an ASSERT, since the next line indexes the first entry and must not run on an
    // empty list.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("[vba Odds and Ends:QORPackerEntityID()] 13 - "), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace ostrel::stockgen
