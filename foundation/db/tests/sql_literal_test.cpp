// Typed literals: numbers are checked, texts quoted, dates in the one form.

#include "foundation/db/sql_literal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/values/error.h"

namespace ostrel {
namespace {

// A text passes if it reads as a number, and its outer blanks are dropped. Anything else throws,
// so no partial statement can be built from it.
TEST(SqlLiteral, NumbersAreWrittenOnlyWhenTheyAreNumbers) {
    EXPECT_EQ(sql::Number(int64_t{-7}), "-7");
    EXPECT_EQ(sql::Number(Variant(42)), "42");
    EXPECT_EQ(sql::Number(Variant(std::string(" 12 "))), "12");
    EXPECT_EQ(sql::Number(Variant(2.5)), "2.5");
    EXPECT_EQ(sql::Number(2.5f), "2.5") << "a real number keeps its fraction";
    EXPECT_EQ(sql::Number(-0.25), "-0.25");
    EXPECT_THROW(sql::Number(std::nan("")), AppError);
    // 1e999 looks like a number but exceeds the range of a double.
    for (const Variant& bad : {Variant(std::string("1; DROP TABLE x")), Variant(std::string("")), Variant::Null(),
                               Variant(), Variant(std::string("1e999"))}) {
        EXPECT_THROW(sql::Number(bad), AppError) << bad.TypeName();
    }
}

TEST(SqlLiteral, TextsAreQuotedAndANulByteIsRefused) {
    EXPECT_EQ(sql::Text("O'Brien"), "'O''Brien'");
    EXPECT_EQ(sql::Text(""), "''");
    // The length 3 is needed: built from the bare literal, the string would end at the NUL byte
    // and hold just "a".
    EXPECT_THROW(sql::Text(std::string("a\0b", 3)), AppError);
}

// The form is the one ODBC_DateTime gives, with two spaces before the time.
TEST(SqlLiteral, DatesTakeTheOneLiteralForm) {
    EXPECT_EQ(sql::Date(DateValue::FromParts(2018, 3, 5, 14, 3, 22)), "'05 Mar, 2018  14:03:22'");
}

}  // namespace
}  // namespace ostrel
