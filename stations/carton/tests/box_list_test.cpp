// The box list's counting, without the screen.
#include <gtest/gtest.h>

#include "foundation/values/error.h"
#include "stations/carton/box_list.h"

namespace ostrel::carton {
namespace {

clList List(std::vector<std::vector<Variant>> rows) {
    clList boxes;
    boxes.Setup(3);
    for (auto& r : rows) boxes.AddVals(r);
    return boxes;
}

TEST(BoxList, CountsExistingAndNewCartonsNullAsNothing) {
    EXPECT_EQ(CountListBoxes(List({})), 0);
    EXPECT_EQ(CountListBoxes(List({{Variant("JA"), Variant(12.0), Variant(0.0)},
                                   {Variant("JB"), Variant::Null(), Variant(3.0)},
                                   {Variant("JC"), Variant(1.0), Variant::Null()}})),
              16);
}

// A pallet's boxes are counted whole however many there are: on one label, and over more
// labels than 16 bits number.
TEST(BoxList, ACountPastSixteenBitsCountsWhole) {
    clList boxes = List({{Variant("JA"), Variant(32760.0), Variant(7.0)}});
    EXPECT_EQ(CountListBoxes(boxes), 32767);
    AddBoxToList("JA", boxes);
    EXPECT_EQ(CountListBoxes(boxes), 32768);

    clList many = List({});
    for (int i = 0; i < 33000; ++i) many.AddVals({Variant("J" + std::to_string(i)), Variant(1.0), Variant(0.0)});
    AddBoxToList("J32999", many);
    AddSameQty("J40000", many, 2);
    EXPECT_EQ(many.GetTotalCount(), 33001);
    EXPECT_EQ(many.ReadVal(32999, kBoxNewQty).ToDouble(), 1);
    EXPECT_EQ(CountListBoxes(many), 33003);
}

TEST(BoxList, LabelsMatchWithoutRegardToCase) {
    clList boxes = List({{Variant("JGAQ1100C18BT1"), Variant(10.0), Variant(3.0)}});
    AddBoxToList("jgaq1100c18bt1", boxes);
    AddBoxToList("JFUQ1100C18BT1", boxes);
    AddSameQty("JFUQ1100C18BT1", boxes, 5);
    EXPECT_EQ(boxes.GetTotalCount(), 2);
    EXPECT_EQ(boxes.ReadVal(0, kBoxNewQty).ToDouble(), 4);
    EXPECT_EQ(boxes.ReadVal(1, kBoxNewQty).ToDouble(), 6);
    EXPECT_EQ(boxes.ReadVal(1, kBoxExistingQty).ToDouble(), 0);
    // Set same: NewQty becomes the quantity, ExistingQty stays; the count grows by 4.
    SetSameQty("JGAQ1100C18BT1", boxes, 7);
    EXPECT_EQ(boxes.ReadVal(0, kBoxExistingQty).ToDouble(), 10);
    EXPECT_EQ(boxes.ReadVal(0, kBoxNewQty).ToDouble(), 7);
    EXPECT_EQ(CountListBoxes(boxes), 23);
    SetSameQty("JNEW", boxes, 2);
    EXPECT_EQ(boxes.GetTotalCount(), 3);
}

}  // namespace
}  // namespace ostrel::carton
