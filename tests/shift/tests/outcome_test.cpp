// What the screens said about a piece of work, read back from a transcript: the
// reconciliation is only as good as this reading.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/shift/walks.h"

namespace ostrel::shift {
namespace {

// Terminal 0's first pallet: cartons 200000 to 200003.
const Unit kPallet = MakeUnit(Station::SessionRun, 0, 0);

// Builds the transcript of a packed pallet: the title, an empty counter, then a scan line and a
// counter line for each code. With refuseSecond the second scan leaves the counter where it was,
// so the counters read 001, 001, 002, 003 instead of 001 to 004.
std::vector<std::string> PackedWith(const std::vector<std::string>& afterScans, bool refuseSecond = false) {
    std::vector<std::string> t = {"print 0 0 5 \"[Add Boxes to P000007]\"", "print 0 1 1 \" 000 Boxes \""};
    int count = 0;
    for (std::size_t k = 0; k < kPallet.codes.size(); ++k) {
        t.push_back("-> scan CODE_128 \"" + kPallet.codes[k] + "\"");
        if (!(refuseSecond && k == 1)) ++count;
        char counter[40];
        std::snprintf(counter, sizeof counter, "print 0 1 17 \" %03d Boxes \"", count);
        t.push_back(counter);
    }
    t.insert(t.end(), afterScans.begin(), afterScans.end());
    return t;
}

// The order matters: the offer of the card counts as a confirmation only once the finalise
// question has been shown.
const std::vector<std::string> kKept = {"-> key \"1\"", "print 0 7 17 \"Conf Finalise?\"", "-> key \"\\r\"",
                                        "print 0 10 9 \"1 - Print Pallet Card\""};

TEST(Outcome, APalletIsConfirmedOnlyWhenTheCardIsOfferedAfterTheFinalise) {
    const Outcome kept = ReadOutcome(kPallet, PackedWith(kKept));
    EXPECT_TRUE(kept.confirmed);
    EXPECT_EQ(kept.record, "P000007");
    EXPECT_EQ(kept.shownCount, 4);
    EXPECT_EQ(kept.accepted, kPallet.serials);
    EXPECT_EQ(kept.numbers, std::vector<std::string>{"P000007"});

    // All four scans raised the counter here too, but no card is offered after the question, so
    // the reader empties accepted and keeps only the number.
    const Outcome lost = ReadOutcome(
        kPallet, PackedWith({"-> key \"1\"", "print 0 7 17 \"Conf Finalise?\"", "-> key \"\\r\"", "-> lost 18"}));
    EXPECT_FALSE(lost.confirmed);
    EXPECT_TRUE(lost.accepted.empty());
    EXPECT_EQ(lost.numbers, std::vector<std::string>{"P000007"}) << "a number shown is shown, kept or not";

    // The refusal stands where the finalise question would be, so the reader sets refusedAsTaken
    // and never reaches the confirmation.
    const Outcome taken = ReadOutcome(kPallet, PackedWith({"-> key \"1\"", "print 0 7 9 \"!! Other Pallet\""}));
    EXPECT_FALSE(taken.confirmed);
    EXPECT_TRUE(taken.refusedAsTaken);
}

TEST(Outcome, AScanTheCounterDidNotTakeIsNoCartonOfThePallet) {
    const Outcome kept = ReadOutcome(kPallet, PackedWith(kKept, true));
    EXPECT_TRUE(kept.confirmed);
    EXPECT_EQ(kept.shownCount, 3);
    // serials[1] is left out because the counter stood at 001 both before and after its scan; the
    // other three scans each raised it by one.
    EXPECT_EQ(kept.accepted, (std::vector<long>{kPallet.serials[0], kPallet.serials[2], kPallet.serials[3]}));
}

TEST(Outcome, AReceivalIsConfirmedWhenItsValidationCountsEveryBin) {
    const Unit receival = MakeUnit(Station::Intake, 3, 0);
    // The first line always names RCV00004, so passing another number puts a different receival in
    // the validation title than the one this run was given.
    const auto validated = [](const std::string& number, int bins) {
        return std::vector<std::string>{"print 0 3 1 \"Receival number is: RCV00004\"",
                                        "print 0 0 5 \"[Validate Receival - " + number + "]\"",
                                        "print 0 2 1 \"Total Bin Count:  " + std::to_string(bins) + "\""};
    };
    const Outcome kept = ReadOutcome(receival, validated("RCV00004", 3));
    EXPECT_TRUE(kept.confirmed);
    EXPECT_EQ(kept.accepted, receival.serials);
    EXPECT_FALSE(ReadOutcome(receival, validated("RCV00004", 2)).confirmed);
    EXPECT_FALSE(ReadOutcome(receival, validated("RCV00003", 3)).confirmed) << "another receival's validation";
}

TEST(Outcome, AConsignmentIsConfirmedWhenSentWithEveryPallet) {
    const Unit load = MakeUnit(Station::Yardkeep, 5, 0, {"P000007", "P000008"});
    // The pallet count has to precede the sent text: the reader compares the last count it saw
    // with the unit's pallets at the moment it meets that text.
    const auto sent = [](int pallets) {
        return std::vector<std::string>{"draw 42 label 0 0 30 0 \"C00002 (Bracken dock Brackenfold)\"",
                                        "draw 44 label 0 2 30 0 \"Pallets: " + std::to_string(pallets) + "\"",
                                        "draw 205 label 0 3 30 0 \"Consignment Sent !\""};
    };
    const Outcome kept = ReadOutcome(load, sent(2));
    EXPECT_TRUE(kept.confirmed);
    EXPECT_EQ(kept.record, "C00002");
    EXPECT_EQ(kept.numbers, std::vector<std::string>{"C00002"});
    EXPECT_FALSE(ReadOutcome(load, sent(1)).confirmed);

    // With a number to resume, the record is filled in before the first line is read, so the
    // header on the screen is not collected as new.
    const Unit resumed = MakeUnit(Station::Yardkeep, 5, 0, {"P000007", "P000008"}, "C00002");
    const Outcome again = ReadOutcome(resumed, sent(2));
    EXPECT_TRUE(again.confirmed);
    EXPECT_TRUE(again.numbers.empty()) << "the consignment it made before is no new number";
}

}  // namespace
}  // namespace ostrel::shift
