/*
 * Checks how a grower is read from the entity table, by id or by anonymous reference, and how its
 * default locations are filled in by a separate call. The return value says whether the load ran
 * without an error, while DoesExist says whether a row was found, so on a fresh object a miss
 * gives true with DoesExist still false. LoadDefaults works on the grower that was loaded before
 * it.
 */
#include "domain/grower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::Texts;

class Growers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        // The base comes first, because the inserts below need its test database.
        DomainDbTest::SetUp();
        Exec(
            "INSERT INTO tblEntities (EntityID, EntityListName, EntityRef, EntityAnonRef) VALUES "
            "(100, 'Smith Orchards', 'SMITH', '7'),"
            "(101, 'O''Neil Farms', 'ONEIL', 'A''B'),"
            "(102, NULL, 'NONAME', '55'),"
            "(103, 'Hill Top', 'HILL', 'ABC')");
        // Type 106 is read as the pickup location and 103 as the billing location; the 105 row of
        // grower 100 must end up as neither.
        Exec(
            "INSERT INTO tblLocations (LocationID, EntityID, LocationTypeID) VALUES "
            "(500, 100, 106), (501, 101, 103), (502, 101, 106), (503, 100, 105)");
    }
};

TEST_F(Growers, LoadingByEntity) {
    clsGrower g;
    EXPECT_TRUE(g.LoadGrower(999));
    EXPECT_FALSE(g.DoesExist);
    EXPECT_TRUE(g.LoadGrower(101));
    EXPECT_TRUE(g.DoesExist);
    EXPECT_EQ(g.GrowerEntityID, 101);
    EXPECT_EQ(g.GrowerName, "O'Neil Farms");
    EXPECT_EQ(g.GrowerRef, "ONEIL");
    EXPECT_EQ(g.GrowerAnonReference, "A'B");
    EXPECT_EQ(g.DefaultBillingLocationID, 0);  // not loaded here
    // Not found: nothing changes.
    EXPECT_TRUE(g.LoadGrower(999));
    EXPECT_EQ(g.GrowerEntityID, 101);
}

TEST_F(Growers, ANullNameIsAnError) {
    clsGrower g;
    EXPECT_FALSE(g.LoadGrower(102));
    // DoesExist and the id are set before the name is read, so they hold the new row even though
    // the load fails.
    EXPECT_TRUE(g.DoesExist);
    EXPECT_EQ(g.GrowerEntityID, 102);
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[clsGrower.LoadGrower()] 94 - Invalid use of Null'"});
}

TEST_F(Growers, LoadingByAnonymousReference) {
    struct Case {
        std::string ref;
        bool exists;
        int32_t entity;
    };
    const std::vector<Case> cases{
        {"007", true, 100},                                                  // the label's reference or its number
        {" 7", true, 100},  {"7", true, 100},           {"A'B", true, 101},  // quotes are data
        {"abc", true, 103},                                                  // references compare as the database does
        {"ABD", false, 0},  {"x' OR '1'='1", false, 0}, {"-1", false, 0},
    };
    for (const Case& c : cases) {
        clsGrower g;
        EXPECT_TRUE(g.LoadFromAnonymousReference(c.ref)) << c.ref;
        EXPECT_EQ(g.DoesExist, c.exists) << c.ref;
        EXPECT_EQ(g.GrowerEntityID, c.entity) << c.ref;
        // The object keeps the reference as it was asked for, not as stored: "007" stays "007"
        // though the row holds '7'.
        EXPECT_EQ(g.GrowerAnonReference, c.exists ? c.ref : "") << c.ref;
        EXPECT_EQ(g.GrowerRef, "") << c.ref;  // not read here
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Growers, AReferenceBeyondSixteenBitsIsAnOverflow) {
    clsGrower g;
    // A numeric reference must fit a signed 16-bit integer, at most 32767, so 40000 fails before a
    // grower is found.
    EXPECT_FALSE(g.LoadFromAnonymousReference("40000"));
    EXPECT_FALSE(g.DoesExist);
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[clsGrower.LoadFromAnonymousReference()] 6 - Overflow'"});
}

TEST_F(Growers, DefaultLocations) {
    clsGrower g;
    ASSERT_TRUE(g.LoadGrower(100));
    EXPECT_TRUE(g.LoadDefaults());
    EXPECT_EQ(g.DefaultBillingLocationID, 0);  // no billing location: kept
    EXPECT_EQ(g.DefaultPickupLocationID, 500);
    // The same object is loaded again, so both defaults of the first grower must give way: 0
    // becomes 501 and 500 becomes 502.
    ASSERT_TRUE(g.LoadGrower(101));
    EXPECT_TRUE(g.LoadDefaults());
    EXPECT_EQ(g.DefaultBillingLocationID, 501);
    EXPECT_EQ(g.DefaultPickupLocationID, 502);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel
