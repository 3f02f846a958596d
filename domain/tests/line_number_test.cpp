/*
 * Checks the three ways a line number object gets its attributes: by its code, by a search on the
 * attributes, and from the parts of a scanned label. Loads by code see only the rows of the
 * current owner, held in the process value OwnerEntityIDValue, and the attribute search ends in
 * the same owner check. The label tests use their own fixture with lookup tables, where the
 * variety decides the produce type and this in turn narrows brand, class and grade.
 */
#include "domain/line_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::Texts;

// ProduceTypeID, VarietyID, ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID.
std::vector<int32_t> Attributes(const clsLineNumber& ln) {
    return {ln.ProduceTypeID, ln.VarietyID, ln.ItemTypeID, ln.ContainerItemTypeID,
            ln.BrandID,       ln.ClassID,   ln.GradeID,    ln.ColourID};
}

class LineNumbers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        // Set after the base SetUp, which puts the process values back at their first state. Owner
        // 1 has L1, O'Brien and LN; L1 also exists for owner 2 with other attributes, so a load
        // that ignored the owner could show 20 to 27.
        OwnerEntityIDValue = 1;
        Exec(
            "INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, OwnerEntityID, ProduceTypeID, VarietyID, "
            "ItemTypeID, "
            "ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID) VALUES "
            "(1, 'L1', 1, 10, 11, 12, 13, 14, 15, 16, 17),"
            "(2, 'L1', 2, 20, 21, 22, 23, 24, 25, 26, 27),"
            "(3, 'O''Brien', 1, 30, 31, 32, 33, 34, 35, 36, 37),"
            "(4, 'L9', 2, 40, 41, 42, 43, 44, 45, 46, 47),"
            "(5, 'L9', 3, 40, 41, 42, 43, 44, 45, 46, 47),"
            "(6, 'LN', 1, 50, NULL, 52, 53, 54, 55, 56, 57)");
    }
};

TEST_F(LineNumbers, LoadingByCode) {
    struct Case {
        std::string code;
        bool exists;
        std::vector<int32_t> attributes;
    };
    // A miss on a fresh object leaves all eight attributes at zero.
    const std::vector<int32_t> none(8, 0);
    const std::vector<Case> cases{
        {"L1", true, {10, 11, 12, 13, 14, 15, 16, 17}},
        {"l1", true, {10, 11, 12, 13, 14, 15, 16, 17}},  // codes compare as the database does
        {"O'Brien", true, {30, 31, 32, 33, 34, 35, 36, 37}},
        {"L9", false, none},  // another owner's line number
        {"L2", false, none},
        {"L1' OR '1'='1", false, none},
        {"x'; DELETE FROM tblEntitiesRefCodes; --", false, none},
    };
    for (const Case& c : cases) {
        clsLineNumber ln;
        EXPECT_TRUE(ln.LoadLineNumber(c.code)) << c.code;
        EXPECT_EQ(ln.DoesExist, c.exists) << c.code;
        EXPECT_EQ(ln.LineNumber, c.exists ? c.code : "") << c.code;
        EXPECT_EQ(Attributes(ln), c.attributes) << c.code;
    }
    // All six rows are still there, so the DELETE inside the scanned code was compared as text and
    // not run.
    EXPECT_EQ(Column("SELECT count(*) FROM tblEntitiesRefCodes"), Texts{"6"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(LineNumbers, ACodeNotFoundLeavesTheLoadedOne) {
    clsLineNumber ln;
    ASSERT_TRUE(ln.LoadLineNumber("L1"));
    EXPECT_TRUE(ln.LoadLineNumber("L2"));
    // DoesExist still speaks of the earlier load, so after a miss on a used object only the
    // unchanged LineNumber shows that L2 was not loaded.
    EXPECT_TRUE(ln.DoesExist);
    EXPECT_EQ(ln.LineNumber, "L1");
    EXPECT_EQ(ln.ProduceTypeID, 10);
}

TEST_F(LineNumbers, ANullAttributeStopsTheLoad) {
    clsLineNumber ln;
    ASSERT_TRUE(ln.LoadLineNumber("L1"));
    EXPECT_FALSE(ln.LoadLineNumber("LN"));
    EXPECT_TRUE(ln.DoesExist);
    EXPECT_EQ(ln.LineNumber, "LN");
    // Fields are filled one by one: the produce type is already LN's 50 when the null variety
    // stops the load, and the other seven values are still those of L1.
    EXPECT_EQ(Attributes(ln), (std::vector<int32_t>{50, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[clsLineNumber.LoadLineNumber()] 94 - Invalid use of Null'"});
}

TEST_F(LineNumbers, FindingByAttributes) {
    clsLineNumber ln;
    // ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID, ItemTypeID
    EXPECT_TRUE(ln.FindLoadMatchingDetails(10, 11, 16, 17, 14, 15, 12));
    EXPECT_EQ(ln.LineNumber, "L1");
    // The container type 13 is not among the search arguments; it comes from loading the row of
    // the code that was found.
    EXPECT_EQ(Attributes(ln), (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16, 17}));
    // The first match is another owner's code, which this owner does not have.
    EXPECT_FALSE(ln.FindLoadMatchingDetails(40, 41, 46, 47, 44, 45, 42));
    // Unlike a missed load by code, a failed search clears DoesExist, which the search before had
    // left true.
    EXPECT_FALSE(ln.DoesExist);
    EXPECT_FALSE(ln.FindLoadMatchingDetails(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

class LineCodeLabels : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        Exec("INSERT INTO tblVarieties (VarietyID, ProduceTypeID, VarietyBarcode) VALUES (5, 3, '12'), (6, 4, 'O''')");
        Exec("INSERT INTO tblBrands (BrandID, ProduceTypeID, BrandBarcode) VALUES (60, 3, '1'), (61, 4, '1')");
        Exec("INSERT INTO tblClasses (ClassID, ProduceTypeID, ClassBarcode) VALUES (70, 3, '2'), (71, 4, '2')");
        // Grade 81 belongs to produce type 5, which neither variety has, so a label of variety 6
        // finds no grade for the same '345'.
        Exec("INSERT INTO tblGrades (GradeID, ProduceTypeID, GradeBarcode) VALUES (80, 3, '345'), (81, 5, '345')");
        Exec("INSERT INTO tblItemTypes (ItemTypeID, ItemTypeBarcode) VALUES (90, '678')");
    }
    // Parses a scan and applies it to an object with a preset code and container type, which the
    // label must leave alone. EXPECT is used because the ASSERT macros cannot stand in a function
    // that returns a value.
    clsLineNumber FromLabel(const std::string& scan) {
        clsBarcode bc;
        EXPECT_TRUE(bc.ParseBarcode(scan));
        clsLineNumber ln;
        ln.LineNumber = "kept";
        ln.ContainerItemTypeID = 99;
        EXPECT_TRUE(ln.SetLineCodeFromBrackmereBarcode(bc));
        EXPECT_TRUE(ln.DoesExist);
        EXPECT_EQ(ln.LineNumber, "kept");
        return ln;
    }
    domaintest::ProgramFolder home;
};

TEST_F(LineCodeLabels, AttributesComeFromTheLabelsParts) {
    struct Case {
        std::string scan;
        std::vector<int32_t> attributes;
    };
    // J12123456789 is read as variety 12, brand 1, class 2, grade 345 and item type 678. Variety
    // 12 is id 5 of produce type 3, which leads to brand 60, class 70 and grade 80. Item types
    // have no produce type, so 678 gives 90 even where the variety is unknown. The colour is 2 for
    // each label.
    const std::vector<Case> cases{
        {"J12123456789", {3, 5, 90, 99, 60, 70, 80, 2}},
        {"JO'123456789", {4, 6, 90, 99, 61, 71, -1, 2}},    // a quote in a part is data
        {"J99123456789", {-1, -1, 90, 99, -1, -1, -1, 2}},  // variety not on file
        {"J12999999999", {3, 5, -1, 99, -1, -1, -1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Attributes(FromLabel(c.scan)), c.attributes) << c.scan;
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A program's id for codes not on file may be a variety's own id: the produce type, and with it
// the brand, class and grade, are then that variety's, as when each code was looked up in turn.
TEST_F(LineCodeLabels, TheNotFoundIdIsLookedUpAsAVariety) {
    clsBarcode bc;
    ASSERT_TRUE(bc.ParseBarcode("J99123456789"));
    clsLineNumber ln;
    // Code 99 is not on file, so the variety becomes the given id 5; that is a real variety of
    // produce type 3, and brand, class and grade are then found under it. The container type is 0
    // here because nothing preset it.
    EXPECT_TRUE(ln.SetLineCodeFromBrackmereBarcode(bc, 5));
    EXPECT_EQ(Attributes(ln), (std::vector<int32_t>{3, 5, 90, 0, 60, 70, 80, 2}));
    ASSERT_TRUE(bc.ParseBarcode("J99999999999"));
    // No variety has id 8, so the produce type becomes 8 as well, and so does each code looked up
    // after it.
    EXPECT_TRUE(ln.SetLineCodeFromBrackmereBarcode(bc, 8));
    EXPECT_EQ(Attributes(ln), (std::vector<int32_t>{8, 8, 8, 0, 8, 8, 8, 2}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel
