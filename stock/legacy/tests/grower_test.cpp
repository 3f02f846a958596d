// Stock control's grower, line number and item type: the lookups of the current generation,
// their failures posted to the event log only.

#include "stock/legacy/grower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/domain_fixture.h"
#include "foundation/session/startup.h"
#include "stock/legacy/item_type.h"
#include "stock/legacy/line_number.h"
#include "stock/legacy/tests/posted_events.h"

namespace ostrel::stockgen {
namespace {

class StockGrowers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        OwnerEntityIDValue = 1;
        Exec(
            "INSERT INTO tblEntities (EntityID, EntityListName, EntityAnonRef, EntityRef) VALUES "
            "(140001, 'Ridge Farm', '42', NULL), (140002, 'Hill Orchard', 'A12', 'HILL'), "
            "(140003, 'Quote Grove', 'Q''1', 'QG')");
        Exec("INSERT INTO tblLocations (LocationID, EntityID, LocationTypeID) VALUES (140101, 140001, 103)");
    }
    PostedEvents posted;
};

TEST_F(StockGrowers, AnonymousReferencesMatchAsTypedOrAsANumber) {
    struct Case {
        std::string ref;
        bool result;
        int32_t entityID;  // 0: not found
    };
    const std::vector<Case> cases{
        {"0042", true, 140001},                            // 0042 or 42
        {"42", true, 140001},      {"A12", true, 140002},  // A12 or -1
        {"Q'1", true, 140003},                             // the quote is part of the reference
        {"x' OR '1'='1", true, 0}, {"40000", false, 0},    // past a 16-bit number
    };
    for (const Case& c : cases) {
        clsGrower grower;
        EXPECT_EQ(grower.LoadFromAnonymousReference(c.ref), c.result) << c.ref;
        EXPECT_EQ(grower.DoesExist, c.entityID != 0) << c.ref;
        EXPECT_EQ(grower.GrowerEntityID, c.entityID) << c.ref;
        if (c.entityID != 0) {
            EXPECT_EQ(grower.GrowerAnonReference, c.ref);
        }
    }
    EXPECT_EQ(posted.Starting("An error occurred in LoadFromAnonymousReference: ").size(), 1u);
    EXPECT_EQ(posted.Texts().size(), 1u);
    EXPECT_TRUE(Column("SELECT ErrorText FROM tblCodeErrorLog").empty());
}

TEST_F(StockGrowers, LoadsByIdentifierAndKeepsMissingDefaults) {
    clsGrower grower;
    EXPECT_TRUE(grower.LoadGrower(140999));
    EXPECT_FALSE(grower.DoesExist);
    // A null EntityRef is not read in this generation.
    EXPECT_TRUE(grower.LoadGrower(140001));
    EXPECT_TRUE(grower.DoesExist);
    EXPECT_EQ(grower.GrowerName, "Ridge Farm");
    EXPECT_EQ(grower.GrowerAnonReference, "42");
    grower.DefaultPickupLocationID = 5;
    grower.LoadDefaults();
    EXPECT_EQ(grower.DefaultBillingLocationID, 140101);
    EXPECT_EQ(grower.DefaultPickupLocationID, 5);  // no pickup location: kept
    EXPECT_TRUE(posted.Texts().empty());
}

class StockLineNumbers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        OwnerEntityIDValue = 1;
        // L5 of owner 2 comes before L6 of owner 1 with the same attributes.
        Exec(
            "INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, OwnerEntityID, ProduceTypeID, VarietyID, "
            "ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID) VALUES "
            "(140201, 'L1', 1, 10, 11, 60, 50, 3, 4, 5, 6), (140202, 'L9', 2, 10, 11, 60, 50, 3, 4, 5, 6), "
            "(140203, 'L5', 2, 20, 21, 61, 50, 3, 4, 5, 6), (140204, 'L6', 1, 20, 21, 61, 50, 3, 4, 5, 6), "
            "(140205, 'L''Q', 1, 30, 31, 61, 50, 3, 4, 5, NULL)");
    }
    PostedEvents posted;
};

TEST_F(StockLineNumbers, CodesBelongToTheOwner) {
    struct Case {
        std::string code;
        bool result;
        bool found;
    };
    const std::vector<Case> cases{
        {"L1", true, true},
        {"L9", true, false},  // another owner's
        {"L1' OR '1'='1", true, false},
        {"L'Q", false, true},  // found; its null colour is an error after DoesExist
    };
    for (const Case& c : cases) {
        clsLineNumber line;
        EXPECT_EQ(line.LoadLineNumber(c.code), c.result) << c.code;
        EXPECT_EQ(line.DoesExist, c.found) << c.code;
    }
    clsLineNumber line;
    line.LoadLineNumber("L1");
    EXPECT_EQ(line.LineNumber, "L1");
    EXPECT_EQ(line.ItemTypeID, 60);
    EXPECT_EQ(line.ContainerItemTypeID, 50);
    EXPECT_EQ(line.ColourID, 6);
    EXPECT_EQ(posted.Starting("An error occurred in LoadLineNumber: ").size(), 1u);
}

TEST_F(StockLineNumbers, MatchingDetailsStopAtTheFirstRowWhoeverOwnsIt) {
    clsLineNumber line;
    // Arguments: produce type, variety, grade, colour, brand, class, item type.
    EXPECT_TRUE(line.FindLoadMatchingDetails(10, 11, 5, 6, 3, 4, 60));
    EXPECT_EQ(line.LineNumber, "L1");
    clsLineNumber other;
    EXPECT_FALSE(other.FindLoadMatchingDetails(20, 21, 5, 6, 3, 4, 61));  // L5 of owner 2 first
    EXPECT_FALSE(other.DoesExist);
    EXPECT_TRUE(posted.Texts().empty());
    EXPECT_EQ(clsItemType().ItemTypeID(), 0);
}

}  // namespace
}  // namespace ostrel::stockgen
