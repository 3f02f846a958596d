// Carton serials: one carton whatever zeros its labels print in front, and the list look-up
// that the add, rescan and move screens count repeats with.
#include "stations/packer/carton_serial.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::packer {
namespace {

TEST(CartonSerial, TwoSerialsNameOneCartonWhenTheirNumbersAreEqual) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"010150", "10150", true},
        {"00010150", "010150", true},
        {"10150", "10150", true},
        {"0", "000", true},
        {"10150", "101500", false},
        {"10150", "10151", false},
        {"9223372036854775807", "09223372036854775807", true},
        // too long for a number, or no number at all: the texts, case ignored
        {"99999999999999999999", "099999999999999999999", false},
        {"ab12", "AB12", true},
        {"12", "12 ", false},
        {"", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameCartonSerial(c.a, c.b), c.same);
        EXPECT_EQ(SameCartonSerial(c.b, c.a), c.same);
    }
}

TEST(CartonSerial, AListFindsTheCartonHoweverItsSerialIsPadded) {
    clList list;
    list.Setup(2);
    list.AddVals({Variant("01"), Variant::Null()});  // label data without a serial
    list.AddVals({Variant("01"), Variant("00005501")});
    list.AddVals({Variant("03"), Variant("010150")});
    EXPECT_EQ(LocateCartonSerial(list, 1, "5501"), 1);
    EXPECT_EQ(LocateCartonSerial(list, 1, "005501"), 1);
    EXPECT_EQ(LocateCartonSerial(list, 1, "10150"), 2);
    EXPECT_EQ(LocateCartonSerial(list, 1, "55010"), -1);
    EXPECT_EQ(LocateCartonSerial(list, 5, "1"), -1) << "no such column";
}

}  // namespace
}  // namespace ostrel::packer
