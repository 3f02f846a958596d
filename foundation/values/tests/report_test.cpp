/*
 * Checks what the trapping templates return and what they report. The Trapped and TrappedPlain
 * tests first create a CapturedReports, run bodies that return or throw, and then compare the
 * collected texts in order.
 */
#include "foundation/values/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/error.h"
#include "tests/support/captured_reports.h"

namespace ostrel {
namespace {

using testing::CapturedReports;

TEST(Trapped, ReturnsTheBodysResultAndReportsNothing) {
    CapturedReports reports;
    EXPECT_EQ(Trapped("clList:ReadVal", 0, [] { return 42; }), 42);
    int runs = 0;
    Trapped("clList:setup", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(CapturedReports::Texts().empty());
}

TEST(Trapped, OnAThrowReportsUnderTheSourceAndReturnsTheNeutral) {
    CapturedReports reports;
    // The lambda needs its written return type: its body only raises, so it would otherwise return
    // void, which Trapped cannot return as a std::string.
    const std::string result =
        Trapped("clsGrower.LoadGrower()", std::string("none"), []() -> std::string { RaiseSubscriptOutOfRange(); });
    EXPECT_EQ(result, "none");
    Trapped("Display", [] { throw AppError(3001, "the server said no"); });
    // A thrown int carries no number or description of its own, so the report falls back to 51 and
    // "Unknown error".
    Trapped("Other", [] { throw 7; });  // not one of ours: still trapped
    // ASSERT stops the test here when the count is wrong, before the lines below index past the
    // end.
    ASSERT_EQ(CapturedReports::Texts().size(), 3u);
    EXPECT_EQ(CapturedReports::Texts()[0], "[clsGrower.LoadGrower()] 9 - Subscript out of range");
    EXPECT_EQ(CapturedReports::Texts()[1], "[Display] 3001 - the server said no");
    EXPECT_EQ(CapturedReports::Texts()[2], "[Other] 51 - Unknown error");
}

TEST(Trapped, ThePlainFormReportsUnderTheRoutinesName) {
    CapturedReports reports;
    EXPECT_EQ(TrappedPlain("PadTrimStr", std::string(), []() -> std::string { RaiseOverflow(); }), "");
    TrappedPlain("EncryptStr", [] { RaiseTypeMismatch(); });
    EXPECT_EQ(TrappedPlain("DelimStrCount", 0, [] { return 3; }), 3);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(CapturedReports::Texts(),
              (std::vector<std::string>{"PadTrimStr: Error 6 - Overflow", "EncryptStr: Error 13 - Type mismatch"}));
}

// The call stands inside the handler because CaughtErrorText reads the error being handled; the
// prefix is used exactly as given, with no space added.
TEST(Trapped, CaughtErrorTextPutsThePrefixBeforeNumberAndDescription) {
    try {
        RaiseInvalidUseOfNull();
    } catch (...) {
        EXPECT_EQ(CaughtErrorText("ReturnRec - Err:"), "ReturnRec - Err:94 - Invalid use of Null");
    }
}

}  // namespace
}  // namespace ostrel
