// The in-memory table's sort against the order it is defined by: exchanging greater
// neighbours, pass after pass, until none is left.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "foundation/tables/cl_list.h"
#include "foundation/tables/tests/cl_list_test_fixture.h"
#include "foundation/values/report.h"

namespace ostrel::testing {
namespace {

using Rows = std::vector<std::vector<Variant>>;

// The records' first places (the last field), in their order: what tells two orders apart,
// even where a value (a NaN) does not equal itself.
std::vector<Variant> Places(const Rows& rows) {
    std::vector<Variant> places;
    for (const auto& row : rows) places.push_back(row.back());
    return places;
}

// The defining order, written out plainly: a comparison that fails is neither greater nor equal.
Rows ExchangeSorted(Rows rows, int first, int second) {
    auto greater = [](const Variant& a, const Variant& b) {
        try {
            return VariantGreater(a, b);
        } catch (...) {
            return false;
        }
    };
    auto equal = [](const Variant& a, const Variant& b) {
        try {
            return VariantEquals(a, b);
        } catch (...) {
            return false;
        }
    };
    for (bool swapped = rows.size() > 1; swapped;) {
        swapped = false;
        for (size_t j = 1; j < rows.size(); ++j) {
            const Variant& a = rows[j - 1][first];
            const Variant& b = rows[j][first];
            if (greater(a, b) || (second >= 0 && equal(a, b) && greater(rows[j - 1][second], rows[j][second]))) {
                std::swap(rows[j - 1], rows[j]);
                swapped = true;
            }
        }
    }
    return rows;
}

// Reports go to the event log only while this lives: the sorts below report by the hundred.
struct QuietReports {
    ReportSink before = SetReportSink({});
    ~QuietReports() { SetReportSink(before); }
};

// Values that tell the orders apart: Null, Empty (0 against numbers, "" against texts), an
// error value, numbers of several kinds that compare equal, texts that differ only in case,
// the empty text, a text that reads as a number, and a number that is not one.
const std::vector<Variant>& TrickyValues() {
    static const std::vector<Variant> values = {kNull,
                                                kEmpty,
                                                Variant::FromError(5),
                                                Int(0),
                                                Int(-1),
                                                Int(2),
                                                Variant(2.0),
                                                Variant(2.5),
                                                Variant(true),
                                                Variant(false),
                                                Variant(1LL),
                                                Variant::FromCurrency(2),
                                                Txt(""),
                                                Txt("a"),
                                                Txt("A"),
                                                Txt("b"),
                                                Txt("10"),
                                                Variant(std::nan("")),
                                                Variant(DateValue::FromParts(1899, 12, 31))};
    return values;
}

// Random tables of two key fields and the record's first place, each drawn from a few of the
// tricky values (so that many tables hold one kind only and some mix every kind), sorted on
// one key and on two, in both field orders.
TEST(ClListSort, GivesTheOrderOfTheNeighbourExchangeOnTrickyRecords) {
    QuietReports quiet;
    std::mt19937 random(2024);
    const std::vector<Variant>& tricky = TrickyValues();
    const std::vector<std::pair<int, int>> keys = {{0, -1}, {0, 1}, {1, 0}, {1, -1}};
    for (int table = 0; table < 600; ++table) {
        std::vector<Variant> pool;
        const size_t kinds = 1 + random() % 4;
        for (size_t k = 0; k < kinds; ++k) pool.push_back(tricky[random() % tricky.size()]);
        const int records = static_cast<int>(random() % 24);
        Rows rows;
        for (int r = 0; r < records; ++r) {
            rows.push_back({pool[random() % pool.size()], pool[random() % pool.size()], Variant(r)});
        }
        if (table % 5 == 0) std::reverse(rows.begin(), rows.end());
        for (const auto& [first, second] : keys) {
            clList list = MakeList({"A", "B", "Place"}, rows);
            list.SortListOnFields(static_cast<int16_t>(first), static_cast<int16_t>(second));
            ASSERT_EQ(Places(Records(list)), Places(ExchangeSorted(rows, first, second)))
                << "table " << table << " sorted on " << first << ", " << second;
        }
    }
}

TEST(ClListSort, EqualRecordsKeepTheirOrderInALongList) {
    std::mt19937 random(7);
    Rows rows;
    for (int r = 0; r < 500; ++r) {
        const int grower = static_cast<int>(random() % 40);
        rows.push_back(
            {grower == 0 ? kNull : Txt(grower % 2 ? "G" : "g"), Variant(static_cast<int>(random() % 5)), Variant(r)});
    }
    for (const auto& [first, second] : std::vector<std::pair<int, int>>{{0, -1}, {0, 1}, {1, 0}}) {
        clList list = MakeList({"Grower", "Qty", "Place"}, rows);
        list.SortListOnFields(static_cast<int16_t>(first), static_cast<int16_t>(second));
        EXPECT_EQ(Records(list), ExchangeSorted(rows, first, second));
    }
}

using ClListSortReports = ListTest;

TEST_F(ClListSortReports, AFailingComparisonIsReportedOnceASort) {
    Rows rows;
    for (int r = 40; r > 0; --r) rows.push_back({r == 20 ? Variant::FromError(5) : Int(static_cast<short>(r))});
    clList list = MakeList({"K"}, rows);
    list.SortListOnFields(0);
    EXPECT_EQ(Records(list), ExchangeSorted(rows, 0, -1));
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:compareValue] 13 - Type mismatch"});

    // Equal first keys and an error value in the second: both comparisons report, once each.
    clList two = MakeList({"K", "S"}, {{Int(1), Variant::FromError(5)}, {Int(1), Int(2)}, {Int(1), Int(1)}});
    two.SortListOnFields(0, 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"[clList:compareValue] 13 - Type mismatch",
                                                   "[clList:compareValue] 13 - Type mismatch"}));
    clList errors = MakeList({"K"}, {{Variant::FromError(5)}, {Variant::FromError(6)}});
    errors.SortListOnFields(0, 0);
    EXPECT_EQ(Reports().size(), 4u);
    EXPECT_EQ(Reports().back(), "[clList:compareEquValue] 13 - Type mismatch");
}

TEST_F(ClListSortReports, ASecondFieldOutsideTheTableFailsOnlyWhenFirstKeysAreEqual) {
    clList distinct = MakeList({"K"}, {{Int(3)}, {Int(1)}, {Int(2)}});
    distinct.SortListOnFields(0, 4);
    EXPECT_EQ(Records(distinct), (Rows{{Int(1)}, {Int(2)}, {Int(3)}}));
    EXPECT_TRUE(Reports().empty());

    // The sort stops and the table stays as it was.
    clList tied = MakeList({"K", "P"}, {{Int(3), Int(0)}, {Int(1), Int(1)}, {Int(3), Int(2)}});
    tied.SortListOnFields(0, 4);
    EXPECT_EQ(Records(tied), (Rows{{Int(3), Int(0)}, {Int(1), Int(1)}, {Int(3), Int(2)}}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:SortListOnFields] 9 - Subscript out of range"});
}

}  // namespace
}  // namespace ostrel::testing
