// The later generation's in-memory table: LocateVal with its 16-bit row number.

#include "foundation/tables/gen2_cl_list.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "foundation/tables/tests/cl_list_test_fixture.h"

namespace ostrel {
namespace {

using testing::Int;
using testing::kNull;
using testing::Txt;

using Gen2List = testing::ListTest;

// MakeList returns the base table, so its fields and records are assigned to the base part of the
// derived object. Whatever the derived type adds keeps its default state.
gen2::clList MakeGen2List(const std::vector<std::string>& names, const std::vector<std::vector<Variant>>& records) {
    gen2::clList list;
    static_cast<clList&>(list) = testing::MakeList(names, records);
    return list;
}

TEST_F(Gen2List, LocateValFindsTheFirstRowMatchingEveryPairWithoutRegardToCase) {
    // Fixes the return type at compile time: a 16-bit result could not carry row 39999, used
    // further down.
    static_assert(std::is_same_v<decltype(std::declval<gen2::clList&>().LocateVal({})), int32_t>);
    // Rows 0, 1 and 3 hold the same shed in different case, so the serial has to decide between
    // them.
    gen2::clList list = MakeGen2List({"Shed", "Serial"}, {{Txt("ab01"), Txt("0001234")},
                                                          {Txt("AB01"), Txt("0001235")},
                                                          {Txt("ab02"), Int(1235)},
                                                          {Txt("Ab01"), Txt("0001235")}});
    struct Case {
        const char* what;
        std::vector<Variant> pairs;
        int16_t row;
    };
    // With both pairs, row 0 fails on its serial and row 1 matches; row 3 would match as well but
    // comes later. "AB02" with "0001235" finds each value somewhere, but not in one row, and gives
    // -1.
    const std::vector<Case> cases = {
        {"case ignored", {Txt("aB01"), Int(0)}, 0},
        {"both pairs: the first row matching both", {Txt("ab01"), Int(0), Txt("0001235"), Int(1)}, 1},
        {"a row matching one pair only is passed over", {Txt("AB02"), Int(0), Txt("0001235"), Int(1)}, -1},
        {"numbers compare by their text", {Txt("ab02"), Int(0), Txt("1235"), Int(1)}, 2},
        {"no row", {Txt("zz99"), Int(0)}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(list.LocateVal(c.pairs), c.row) << c.what;
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Gen2List, LocateValOnAnEmptyTableOrAfterAnErrorIsMinusOne) {
    gen2::clList empty = MakeGen2List({"Shed"}, {});
    EXPECT_EQ(empty.LocateVal({Txt("x"), Int(0)}), -1);
    gen2::clList list = MakeGen2List({"Shed"}, {{kNull}, {Txt("ab01")}});
    // The Null in row 0 ends the search before the matching row 1 is reached. The report carries
    // the base table's tag.
    EXPECT_EQ(list.LocateVal({Txt("ab01"), Int(0)}), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"[clList:LocateVal] 94 - Invalid use of Null"}));
}

TEST_F(Gen2List, ARowPastSixteenBitsIsFoundByItsOwnNumber) {
    gen2::clList list;
    list.Setup(1);
    // Each value equals its row number, so the row found can be checked directly against the text
    // searched for.
    for (int i = 0; i < 40000; ++i) list.AddVals({Variant(i)});
    ASSERT_EQ(list.GetTotalCount(), 40000);
    EXPECT_EQ(list.LocateVal({Variant("39999"), Int(0)}), 39999);
    EXPECT_EQ(list.LocateVal({Variant("32768"), Int(0)}), 32768);
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace ostrel
