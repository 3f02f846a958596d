#include "domain/number_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "domain/tests/domain_fixture.h"
#include "foundation/db/gendb.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/pg_connection.h"

namespace ostrel {
namespace {

using domaintest::Texts;

constexpr int32_t kLoose = 20;   // B-nnnn, not strict
constexpr int32_t kStrict = 21;  // S-nnnn, strict
constexpr int32_t kOther = 22;   // A-nnnn, not strict

class NumberStreams : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, SuffixText, DigitCount, "
            "StartNumber, EndNumber, RangeStart, RangeEnd, StrictIncrease, _NextNum) VALUES "
            "(20, 'Receivals', 'B-', NULL, 4, 1, 9999, 0, 9999, 0, 7),"
            "(21, 'Batches', 'S-', '', 4, 1, 9999, 0, 9999, 1, 7),"
            "(22, 'Other', 'A-', NULL, 4, 1, 9999, 0, 9999, 0, 7)");
    }

    void SetStream(int32_t stream, const std::string& assignments) const {
        Exec("UPDATE tblNumberStreams SET " + assignments + " WHERE NumberStreamID = " + std::to_string(stream));
    }
    std::string NextNum(int32_t stream) const {
        return Column("SELECT coalesce(_NextNum::text, '<null>') FROM tblNumberStreams WHERE NumberStreamID = " +
                      std::to_string(stream))[0];
    }
    // Allocation rows of a stream as "code:state", state being free, reserved, old (reserved
    // two days ago) or committed.
    Texts Rows(int32_t stream) const {
        return Column(
            "SELECT AllocRef || ':' || CASE WHEN AllocDateTime IS NULL THEN 'free' "
            "WHEN AllocDateTime = '9999-12-31' THEN 'committed' "
            "WHEN AllocDateTime > getdate() - interval '1 hour' THEN 'reserved' ELSE 'old' END "
            "FROM tblNumberStreamAlloc WHERE NumberStreamID = " +
            std::to_string(stream) + " ORDER BY AllocRef");
    }
    // state: NULL, now, old, committed
    void AddRow(int32_t stream, const std::string& code, const std::string& state) const {
        const std::string date = state == "free"       ? "NULL"
                                 : state == "reserved" ? "getdate()"
                                 : state == "old"      ? "getdate() - interval '2 days'"
                                                       : "'9999-12-31'";
        Exec("INSERT INTO tblNumberStreamAlloc VALUES (" + std::to_string(stream) + ", '" + code + "', " + date + ")");
    }
    // The state of one code of a stream, as in Rows; "none" without a row.
    std::string StateOf(int32_t stream, const std::string& code) const {
        for (const std::string& row : Rows(stream))
            if (row.compare(0, code.size() + 1, code + ":") == 0) return row.substr(code.size() + 1);
        return "none";
    }
    std::string Draw(int32_t stream) {
        clNextStreamID ns;
        ns.SetInitialVals(stream, Variant(""));
        std::string code = ns.UpdateRefAuto(stream);
        ns.commitNextStreamID();
        return code;
    }
};

TEST_F(NumberStreams, CodesArePrefixPaddedNumberAndSuffix) {
    struct Case {
        std::string settings;
        std::string code;
    };
    const std::vector<Case> cases{
        {"DigitCount = 4, _NextNum = 7", "B-0007"},
        {"DigitCount = 0, _NextNum = 7", "B-7"},
        {"DigitCount = 4, _NextNum = 12345", "B-12345"},
        {"DigitCount = NULL, SuffixText = '/X', _NextNum = 40000", "B-40000/X"},
        {"DigitCount = 6, PrefixText = NULL, _NextNum = 3", "000003/X"},
    };
    SetStream(kLoose, "EndNumber = 100000, RangeEnd = 100000");
    for (const Case& c : cases) {
        SetStream(kLoose, c.settings);
        EXPECT_EQ(Draw(kLoose), c.code) << c.settings;
    }
    EXPECT_EQ(FormatStreamNumber(-7, 4), "-0007");
}

TEST_F(NumberStreams, ANullNextNumberStartsAtTheStartNumber) {
    SetStream(kLoose, "_NextNum = NULL, StartNumber = 5");
    EXPECT_EQ(Draw(kLoose), "B-0005");
    EXPECT_EQ(NextNum(kLoose), "6");
    SetStream(kLoose, "_NextNum = NULL, StartNumber = 0");
    EXPECT_EQ(Draw(kLoose), "B-0000");
    EXPECT_EQ(Draw(kLoose), "B-0001");
    EXPECT_EQ(NextNum(kLoose), "2");
}

TEST_F(NumberStreams, FreeCodesAreHandedOutLowestFirstWithoutMovingTheStream) {
    AddRow(kLoose, "B-0005", "free");
    AddRow(kLoose, "B-0003", "free");
    AddRow(kLoose, "B-0004", "reserved");
    AddRow(kLoose, "B-0002", "old");   // a reservation never committed: free after a day
    AddRow(kLoose, "B-0009", "free");  // above the next new code: not yet
    AddRow(kLoose, "B-0001", "committed");
    EXPECT_EQ(Draw(kLoose), "B-0002");
    EXPECT_EQ(Draw(kLoose), "B-0003");
    EXPECT_EQ(Draw(kLoose), "B-0005");
    EXPECT_EQ(NextNum(kLoose), "7");
    EXPECT_EQ(Draw(kLoose), "B-0007");
    EXPECT_EQ(NextNum(kLoose), "8");
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0001:committed", "B-0002:committed", "B-0003:committed", "B-0004:reserved",
                                   "B-0005:committed", "B-0007:committed", "B-0009:free"}));
}

TEST_F(NumberStreams, CodesCompareByCharacterCode) {
    // Lower-case letters sort after the digits and upper case by character code; a free code
    // "B-000a" lies above B-0007 and is not reused.
    AddRow(kLoose, "B-000a", "free");
    AddRow(kLoose, "b-0001", "free");
    EXPECT_EQ(Draw(kLoose), "B-0007");
    EXPECT_EQ(clNextStreamID().RefCodeInStream(kLoose, "b-0001"), "X");
}

TEST_F(NumberStreams, ARecordKeepsItsSavedCode) {
    clNextStreamID ns;
    ns.SetInitialVals(kLoose, Variant("B-0002"));
    EXPECT_EQ(ns.UpdateRefAuto(kLoose), "B-0002");
    ns.commitNextStreamID();
    EXPECT_EQ(Rows(kLoose), Texts{});
    EXPECT_EQ(NextNum(kLoose), "7");
    // Asked for another stream, it draws a new code there.
    EXPECT_EQ(ns.UpdateRefAuto(kOther), "A-0007");
    EXPECT_EQ(ns.GetCachedRefCode(), "B-0002");
    EXPECT_EQ(ns.GetCurrentRefCode(), "A-0007");
    EXPECT_EQ(ns.GetCurrentStreamID(), "22");
    EXPECT_EQ(ns.LastGeneratedRefCode(), "A-0007");
    // Back to its own stream: the new code is given back, the saved one kept.
    EXPECT_EQ(ns.UpdateRefAuto(kLoose), "B-0002");
    EXPECT_EQ(Rows(kOther), Texts{"A-0007:free"});
}

TEST_F(NumberStreams, WarningsNearAndPastTheCutoff) {
    struct Case {
        int next;
        std::string code;
        Texts reports;
    };
    const std::string near =
        "JAZ:T:'The Sequence number is near or beyond the range specified in the Sequence ''Receivals'' !  "
        "Please adjust the sequence numbers for a new current range !'";
    auto fromEnd = [](const std::string& n) {
        return "JAZ:T:'The Sequence number is " + n +
               " number(s) from the end of the absolute cutoff range specified in the Sequence ''Receivals'' !'";
    };
    const std::string cutoff =
        "JAZ:T:'The Sequence number is outside the absolute cutoff range specified in the Sequence ''Receivals'' !  "
        "The next number has not been generated !'";
    const std::vector<Case> cases{
        {9979, "B-9979", {}},
        {9980, "B-9980", {fromEnd("19"), near}},
        {9999, "B-9999", {fromEnd("0"), near}},
        {10000, "", {cutoff, fromEnd("-1"), near}},
    };
    for (const Case& c : cases) {
        ClearLog();
        SetStream(kLoose, "_NextNum = " + std::to_string(c.next));
        EXPECT_EQ(Draw(kLoose), c.code) << c.next;
        EXPECT_EQ(LoggedTexts(), c.reports) << c.next;
    }
    // Past the cutoff the code is withheld, but its row stays reserved and the stream moved on.
    EXPECT_EQ(Rows(kLoose), (Texts{"B-10000:reserved", "B-9979:committed", "B-9980:committed", "B-9999:committed"}));
    EXPECT_EQ(NextNum(kLoose), "10001");
}

TEST_F(NumberStreams, TheCurrentRangeWarnsPastItsEndToo) {
    SetStream(kLoose, "EndNumber = 100, _NextNum = 150");
    EXPECT_EQ(Draw(kLoose), "B-0150");
    EXPECT_EQ(LoggedTexts(),
              Texts{"JAZ:T:'The Sequence number is near or beyond the range specified in the Sequence ''Receivals'' !  "
                    "Please adjust the sequence numbers for a new current range !'"});
}

TEST_F(NumberStreams, AReusedCodeIsNotCheckedAgainstTheRanges) {
    SetStream(kLoose, "_NextNum = 10002");
    AddRow(kLoose, "B-10000", "old");
    EXPECT_EQ(Draw(kLoose), "B-10000");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(NumberStreams, GenerationGivesUpAfterAHundredTakenNumbers) {
    // B-0007 to B-0105 taken, committed and reserved by turns.
    Exec(
        "INSERT INTO tblNumberStreamAlloc SELECT 20, 'B-' || lpad(n::text, 4, '0'), "
        "CASE WHEN n % 2 = 1 THEN '9999-12-31' ELSE getdate() END FROM generate_series(7, 105) n");
    EXPECT_EQ(Draw(kLoose), "B-0106");  // free at the hundredth attempt
    EXPECT_EQ(LoggedTexts(), Texts{});

    SetStream(kLoose, "_NextNum = 7");
    Exec("UPDATE tblNumberStreamAlloc SET AllocDateTime = getdate() WHERE AllocRef = 'B-0106'");
    EXPECT_EQ(Draw(kLoose), "");
    EXPECT_EQ(
        LoggedTexts(),
        Texts{"JAZ:T:'generateNextStreamID : Next Reference Code aborted after 100 existing values generated !'"});
    EXPECT_EQ(NextNum(kLoose), "107");
}

TEST_F(NumberStreams, TheFreeEntryStreamAndMissingStreams) {
    clNextStreamID ns;
    ns.SetInitialVals(kLoose, Variant(""));
    EXPECT_EQ(ns.UpdateRefAuto(kFreeEntryStreamID), "");
    EXPECT_EQ(ns.GetCurrentStreamID(), "10");
    EXPECT_EQ(ns.RefCodeInStream(kFreeEntryStreamID, "B-0001"), "E");
    EXPECT_EQ(ns.UpdateRefManual(kFreeEntryStreamID, Variant("any text 'at' all")), 10);
    EXPECT_EQ(ns.GetCurrentRefCode(), "any text 'at' all");
    ns.commitNextStreamID();

    clNextStreamID missing;
    EXPECT_EQ(missing.UpdateRefAuto(99), "");
    EXPECT_EQ(missing.RefCodeInStream(99, "B-0001"), "E");
    EXPECT_EQ(missing.UpdateRefManual(99, Variant("B-0001")), -1);
    EXPECT_EQ(missing.GetCurrentRefCode(), "");
    EXPECT_EQ(Column("SELECT count(*) FROM tblNumberStreamAlloc"), Texts{"0"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(NumberStreams, StreamZeroIsNeverReadFromTheTable) {
    // A new object's definition list is empty, which counts as stream 0 already loaded.
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, DigitCount, StartNumber, _NextNum) "
        "VALUES (0, 'Z-', 4, 1, 7)");
    clNextStreamID ns;
    ns.SetInitialVals(0, Variant(""));
    EXPECT_EQ(ns.UpdateRefAuto(0), "");
    EXPECT_EQ(ns.RefCodeInStream(0, "Z-0007"), "E");
    EXPECT_EQ(ns.UpdateRefManual(0, Variant("Z-0007")), -1);
    // Once another stream has been read, stream 0 is looked up like any other.
    EXPECT_EQ(ns.RefCodeInStream(kLoose, "B-0007"), "R");
    EXPECT_EQ(ns.RefCodeInStream(0, "Z-0007"), "R");
    EXPECT_EQ(Column("SELECT count(*) FROM tblNumberStreamAlloc"), Texts{"0"});
    EXPECT_EQ(NextNum(0), "7");
}

TEST_F(NumberStreams, ClassifyingCodes) {
    SetStream(kLoose, "StartNumber = 1, EndNumber = 50, SuffixText = '/x'");
    const std::vector<std::pair<std::string, std::string>> cases{
        {"B-0001/x", "R"}, {"B-0050/x", "R"}, {"B-0000/x", "S"},  {"B-0051/x", "S"},  {"B-9999/x", "S"},
        {"", "X"},         {"B-001/x", "X"},  {"B-00001/x", "X"}, {"b-0001/x", "X"},  {"B-0001/X", "X"},
        {"B-00a1/x", "X"}, {"B-0001", "X"},   {"xB-0001/x", "X"}, {"B-0001/x ", "X"}, {"B-0' OR '1/x", "X"},
    };
    clNextStreamID ns;
    for (const auto& [code, kind] : cases) EXPECT_EQ(ns.RefCodeInStream(kLoose, code), kind) << code;
}

TEST_F(NumberStreams, TypedCodes) {
    AddRow(kLoose, "B-0003", "free");
    AddRow(kLoose, "B-0004", "reserved");
    AddRow(kLoose, "B-0005", "old");
    AddRow(kLoose, "B-0006", "committed");
    AddRow(kStrict, "S-0002", "free");
    struct Case {
        int32_t stream;
        std::string code;
        int32_t result;
        std::string current;  // the working code afterwards
    };
    const std::vector<Case> cases{
        {kLoose, "", 10, ""},                    // nothing typed: free entry
        {kLoose, "XYZ", 10, "XYZ"},              // not of the pattern: free entry
        {kLoose, "B-12345", 10, "B-12345"},      // too many digits: free entry
        {kLoose, "B-0000", 10, "B-0000"},        // of the pattern, outside the range: free entry
        {kLoose, "B-0003", kLoose, "B-0003"},    // given back earlier: taken again
        {kLoose, "B-0004", -1, ""},              // reserved by another record
        {kLoose, "B-0005", kLoose, "B-0005"},    // reserved two days ago: lapsed, taken anew
        {kLoose, "B-0006", -1, ""},              // committed
        {kLoose, "B-0002", kLoose, "B-0002"},    // never handed out, loose stream
        {kStrict, "S-0002", kStrict, "S-0002"},  // given back: taken again even below the next number
        {kStrict, "S-0006", -1, ""},             // never handed out, below the next number
        {kStrict, "S-0007", kStrict, "S-0007"},  // the next number itself
        {kStrict, "S-0042", kStrict, "S-0042"},  // ahead of the stream
    };
    for (const Case& c : cases) {
        clNextStreamID ns;
        ns.SetInitialVals(c.stream, Variant(""));
        EXPECT_EQ(ns.UpdateRefManual(c.stream, Variant(c.code)), c.result) << c.code;
        EXPECT_EQ(ns.GetCurrentRefCode(), c.current) << c.code;
        ns.commitNextStreamID();
    }
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:committed", "B-0003:committed", "B-0004:reserved", "B-0005:committed",
                                   "B-0006:committed"}));
    // Strict: codes behind the stream leave the table; a code the stream has not passed yet
    // keeps a committed row, so that generation passes over it.
    EXPECT_EQ(Rows(kStrict), (Texts{"S-0007:committed", "S-0042:committed"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A reservation lapses after a day for a typed code as it does for generation: the code is
// taken anew under a date of its own, by which the record then commits it. A younger
// reservation, and a committed code, stay refused.
TEST_F(NumberStreams, ATypedCodeTakesAReservationOnceItHasLapsed) {
    struct Case {
        int32_t stream;
        std::string code;
        std::string reserved;  // when: an interval ago, or "committed"
        bool taken;
        std::string after;  // the code's row once the record committed: committed, none, as before
    };
    const std::vector<Case> cases{
        {kLoose, "B-0002", "2 days", true, "committed"},
        {kLoose, "B-0003", "25 hours", true, "committed"},
        {kLoose, "B-0004", "5 hours", false, "as before"},
        {kLoose, "B-0005", "23 hours", false, "as before"},
        {kLoose, "B-0006", "committed", false, "as before"},
        {kStrict, "S-0002", "2 days", true, "none"},  // behind the stream: the commit forgets it
        {kStrict, "S-0009", "2 days", true, "committed"},
        {kStrict, "S-0003", "5 hours", false, "as before"},
        {kStrict, "S-0010", "5 hours", false, "as before"},
        {kStrict, "S-0004", "committed", false, "as before"},
    };
    const auto state = [this](int32_t stream, const std::string& code, const std::string& before) {
        const Texts rows = Column("SELECT CASE WHEN AllocDateTime::text = '" + before +
                                  "' THEN 'as before' WHEN AllocDateTime = '9999-12-31' THEN 'committed' "
                                  "WHEN AllocDateTime > getdate() - interval '1 minute' THEN 'new' "
                                  "ELSE AllocDateTime::text END FROM tblNumberStreamAlloc WHERE NumberStreamID = " +
                                  std::to_string(stream) + " AND AllocRef = '" + code + "'");
        return rows.empty() ? std::string("none") : rows[0];
    };
    for (const Case& c : cases) {
        const std::string date =
            c.reserved == "committed" ? "'9999-12-31'" : "getdate() - interval '" + c.reserved + "'";
        Exec("INSERT INTO tblNumberStreamAlloc VALUES (" + std::to_string(c.stream) + ", '" + c.code + "', " + date +
             ")");
        const std::string before =
            Column("SELECT AllocDateTime::text FROM tblNumberStreamAlloc WHERE AllocRef = '" + c.code + "'")[0];
        const std::string what = c.code + " reserved " + c.reserved;

        clNextStreamID ns;
        ns.SetInitialVals(c.stream, Variant(""));
        EXPECT_EQ(ns.UpdateRefManual(c.stream, Variant(c.code)), c.taken ? c.stream : -1) << what;
        EXPECT_EQ(state(c.stream, c.code, before), c.taken ? "new" : "as before") << what;
        EXPECT_TRUE(ns.commitNextStreamID()) << what;
        EXPECT_EQ(ns.GetCachedRefCode(), c.taken ? c.code : "") << what;
        EXPECT_EQ(state(c.stream, c.code, before), c.after) << what;
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// Two takes of one lapsed code at once, each in a transaction of its own: the second waits
// for the first, and finds the code free only when the first did not keep its take.
TEST_F(NumberStreams, OfTwoTakesOfALapsedCodeAtOnceOnlyOneHoldsIt) {
    struct Case {
        const char* first;  // the statement of the take that comes first
        const char* end;    // how its transaction ends
        bool secondTakes;
    };
    const char* typed = "SELECT sp_lib_ReserveTypedStreamCode(20, 'B-0003', false, 'B-', 4, '', 1)";
    const char* generated = "SELECT sp_lib_NextStreamCode(20, 'B-', 4, '', 1)";
    const std::vector<Case> cases{
        {typed, "COMMIT", false},
        {typed, "ROLLBACK", true},
        {generated, "COMMIT", false},
        {generated, "ROLLBACK", true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.first) + " then " + c.end;
        Exec(
            "DELETE FROM tblNumberStreamAlloc; "
            "INSERT INTO tblNumberStreamAlloc VALUES (20, 'B-0003', getdate() - interval '2 days')");
        const testsupport::PgConnection first(db);
        const testsupport::PgConnection second(db);
        first.Run("BEGIN");
        const std::optional<std::string> firstTake = first.Value(c.first);
        ASSERT_TRUE(firstTake.has_value()) << what;
        // A typed take answers with its stamp only; generation names the code it reused.
        if (c.first == generated) {
            EXPECT_NE(firstTake->find("|R|B-0003"), std::string::npos) << *firstTake;
        }

        const std::string secondPid = second.Value("SELECT pg_backend_pid()").value_or("");
        std::optional<std::string> secondTake;
        std::string secondError;
        std::thread taker([&] {
            try {
                secondTake = second.Value(typed);
            } catch (const std::exception& e) {
                secondError = e.what();
            }
        });
        // The second take waits on the first one's lock of the row.
        bool waits = false;
        for (int i = 0; i < 200 && !waits; ++i) {
            waits = Column("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND pid = " +
                           secondPid)[0] == "1";
            if (!waits) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        EXPECT_TRUE(waits) << what;
        first.Run(c.end);
        taker.join();
        EXPECT_EQ(secondError, "") << what;
        EXPECT_EQ(secondTake.has_value(), c.secondTakes) << what;
        EXPECT_EQ(Rows(kLoose), Texts{"B-0003:reserved"}) << what;
    }
}

TEST_F(NumberStreams, ATypedCodeAheadOfAStrictStreamIsNeverGeneratedAgain) {
    clNextStreamID typed;
    typed.SetInitialVals(kStrict, Variant(""));
    ASSERT_EQ(typed.UpdateRefManual(kStrict, Variant("S-0008")), kStrict);
    typed.commitNextStreamID();
    EXPECT_EQ(Draw(kStrict), "S-0007");
    EXPECT_EQ(Draw(kStrict), "S-0009");
    EXPECT_EQ(Draw(kStrict), "S-0010");
}

TEST_F(NumberStreams, ReplacingATypedCodeGivesThePreviousOneBack) {
    clNextStreamID ns;
    ns.SetInitialVals(kLoose, Variant(""));
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0002")), kLoose);
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0002")), kLoose);  // the same code again: nothing changes
    EXPECT_EQ(Rows(kLoose), Texts{"B-0002:reserved"});
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0003")), kLoose);
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0003:reserved"}));
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("XYZ")), 10);
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0003:free"}));
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0002")), kLoose);
    // Switching to the free-entry stream gives the reserved code back as well.
    EXPECT_EQ(ns.UpdateRefManual(kFreeEntryStreamID, Variant("B-0002")), 10);
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0003:free"}));
}

TEST_F(NumberStreams, CommittingAStrictStream) {
    // A record that held A-0002 (stream 22) takes a new code of the strict stream.
    clNextStreamID ns;
    ns.SetInitialVals(kOther, Variant("A-0002"));
    EXPECT_EQ(ns.UpdateRefAuto(kStrict), "S-0007");
    EXPECT_EQ(Rows(kStrict), Texts{"S-0007:reserved"});
    ns.commitNextStreamID();
    EXPECT_EQ(Rows(kStrict), Texts{});
    EXPECT_EQ(Rows(kOther), Texts{"A-0002:free"});  // the old code back, as a free row
    EXPECT_EQ(ns.GetCachedRefCode(), "S-0007");
    EXPECT_EQ(ns.GetCachedStreamID(), "21");
}

TEST_F(NumberStreams, CommittingALooseStream) {
    AddRow(kLoose, "B-0002", "committed");
    clNextStreamID ns;
    ns.SetInitialVals(kLoose, Variant("B-0002"));
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0003")), kLoose);
    ns.commitNextStreamID();
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0003:committed"}));
    ns.commitNextStreamID();  // nothing more to do
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0003:committed"}));
}

TEST_F(NumberStreams, ACodeTypedAheadOfAStrictStreamCanBeGivenBack) {
    // A record saved with S-0009, typed ahead of the stream: a committed row holds it.
    clNextStreamID record;
    record.SetInitialVals(kStrict, Variant(""));
    ASSERT_EQ(record.UpdateRefManual(kStrict, Variant("S-0009")), kStrict);
    ASSERT_TRUE(record.commitNextStreamID());
    EXPECT_EQ(Rows(kStrict), Texts{"S-0009:committed"});
    // The record changes to a free-entry code: S-0009 is free again, and handed out once only.
    EXPECT_EQ(record.UpdateRefManual(kStrict, Variant("XYZ")), kFreeEntryStreamID);
    ASSERT_TRUE(record.commitNextStreamID());
    EXPECT_EQ(Rows(kStrict), Texts{"S-0009:free"});
    EXPECT_EQ(Draw(kStrict), "S-0007");
    EXPECT_EQ(Draw(kStrict), "S-0008");
    EXPECT_EQ(Draw(kStrict), "S-0009");
    EXPECT_EQ(Draw(kStrict), "S-0010");
    clNextStreamID typed;
    typed.SetInitialVals(kStrict, Variant(""));
    EXPECT_EQ(typed.UpdateRefManual(kStrict, Variant("S-0009")), -1);
}

TEST_F(NumberStreams, AReservationTakenOverByAnotherRecordIsNotCommitted) {
    AddRow(kLoose, "B-0002", "committed");
    clNextStreamID slow;
    slow.SetInitialVals(kLoose, Variant("B-0002"));
    ASSERT_EQ(slow.UpdateRefManual(kLoose, Variant("B-0003")), kLoose);
    // Two days later the reservation counts as free, and another record takes B-0003.
    Exec("UPDATE tblNumberStreamAlloc SET AllocDateTime = getdate() - interval '2 days' WHERE AllocRef = 'B-0003'");
    EXPECT_EQ(Draw(kLoose), "B-0003");
    // The slow record keeps its saved code, and frees nothing of the other's.
    EXPECT_FALSE(slow.commitNextStreamID());
    EXPECT_EQ(slow.GetCachedRefCode(), "B-0002");
    slow.abortNextStreamID();
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:committed", "B-0003:committed"}));
}

TEST_F(NumberStreams, ALostConnectionIsOpenedAgainForTheTakeAndTheCommit) {
    auto endConnection = [this] {
        const std::string pid = ReturnRecVal("SELECT pg_backend_pid()").ToText();
        Exec("SELECT pg_terminate_backend(" + pid + ", 10000)");
    };
    for (const int32_t stream : {kLoose, kStrict}) {
        clNextStreamID ns;
        ns.SetInitialVals(stream, Variant(""));
        endConnection();
        const std::string code = ns.UpdateRefAuto(stream);
        EXPECT_EQ(code, stream == kLoose ? "B-0007" : "S-0007");
        endConnection();
        EXPECT_TRUE(ns.commitNextStreamID());
        EXPECT_EQ(Rows(stream), stream == kLoose ? Texts{"B-0007:committed"} : Texts{});
        EXPECT_EQ(NextNum(stream), "8");
    }
    // Each connection was ended while the program waited: the next statement finds it so and
    // goes over a new one, so nothing failed and nothing is reported.
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(NumberStreams, ACommitThatGotNoAnswerIsNeverCountedTwice) {
    struct Case {
        int32_t stream;
        bool wentThrough;   // the commit reached the server, only its answer was lost
        bool commitAgain;   // the record commits again; otherwise it abandons the code
        std::string state;  // the code's row afterwards
    };
    const std::vector<Case> cases{
        {kLoose, false, false, "free"}, {kLoose, true, false, "free"},      {kStrict, false, false, "free"},
        {kStrict, true, false, "free"}, {kLoose, false, true, "committed"}, {kLoose, true, true, "committed"},
        {kStrict, false, true, "none"}, {kStrict, true, true, "none"},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.stream) + (c.wentThrough ? " went through" : " lost") +
                                 (c.commitAgain ? ", committed again" : ", abandoned");
        clNextStreamID ns;
        ns.SetInitialVals(c.stream, Variant(""));
        const std::string code = ns.UpdateRefAuto(c.stream);
        // No try of the commit is answered.
        Exec("ALTER FUNCTION sp_lib_CommitStreamCode RENAME TO commit_away");
        EXPECT_FALSE(ns.commitNextStreamID()) << what;
        EXPECT_EQ(ns.GetCachedRefCode(), "") << what;
        Exec("ALTER FUNCTION commit_away RENAME TO sp_lib_CommitStreamCode");
        if (c.wentThrough)
            Exec(c.stream == kStrict
                     ? "DELETE FROM tblNumberStreamAlloc WHERE AllocRef = '" + code + "'"
                     : "UPDATE tblNumberStreamAlloc SET AllocDateTime = '9999-12-31' WHERE AllocRef = '" + code + "'");
        if (c.commitAgain) {
            EXPECT_TRUE(ns.commitNextStreamID()) << what;
            EXPECT_EQ(ns.GetCachedRefCode(), code) << what;
        } else {
            ns.abortNextStreamID();
        }
        EXPECT_EQ(StateOf(c.stream, code), c.state) << what;
    }
    // A reservation older than a day may have been taken over: a code found committed then is
    // not counted as the caller's.
    AddRow(kLoose, "B-0100", "committed");
    EXPECT_EQ(Column("SELECT sp_lib_CommitStreamCode(20, 'B-0100', getdate() - interval '2 days', false, 'B-', 4, "
                     "'', true)"),
              Texts{"f"});
    Exec("SELECT sp_lib_ReclaimStreamCode(20, 'B-0100', (getdate() - interval '2 days')::timestamp)");
    EXPECT_EQ(StateOf(kLoose, "B-0100"), "committed");
}

// A typed take whose answer the connection lost, at each point, in a loose stream and in a
// strict one (whose take locks the stream's row): the object holds the code exactly when its
// reservation stands, and no reservation is left that nobody holds, so the record can take the
// code afterwards (never refused by a reservation of its own).
TEST_F(NumberStreams, ATypedTakeWhoseAnswerWasLostHoldsTheCodeOnlyWhenItsReservationStands) {
    using testsupport::CommitCutter;
    struct Case {
        const char* name;
        std::function<void(CommitCutter&)> fault;
        bool held;          // the take that met the fault holds the code
        std::string state;  // the code's row after it
    };
    const std::vector<Case> cases{
        {"the take ran, its answer lost",
         [](CommitCutter& c) { c.LoseAnswerOfStatement("sp_lib_ReserveTypedStreamCode", 1); }, false, "none"},
        {"the take's COMMIT kept, its answer lost", [](CommitCutter& c) { c.LoseAnswerOfCommit(1); }, true, "reserved"},
        {"that, and the COMMIT could not be looked up", [](CommitCutter& c) { c.LoseAnswerOfCommit(1, 1); }, true,
         "reserved"},
        {"the take's COMMIT lost on its way, not looked up", [](CommitCutter& c) { c.LoseCommit(1, 1); }, false,
         "none"},
        {"that, and the reservation could not be looked for either",
         [](CommitCutter& c) {
             c.LoseAnswerOfCommit(1, 1);
             c.EndConnectionAtStatement("SELECT AllocRef FROM tblNumberStreamAlloc", 1);
         },
         false, "free"},
    };
    int n = 40;
    for (const int32_t stream : {kLoose, kStrict}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stream == kStrict ? ", strict" : ", loose"));
            // Ahead of the stream's next number: a strict stream keeps a committed row of it.
            const std::string code = (stream == kStrict ? "S-00" : "B-00") + std::to_string(++n);
            CommitCutter cutter;
            ASSERT_NE(ODBC_Connection(db.connection_string(cutter.host()), true), nullptr);
            {
                clNextStreamID ns;
                ns.SetInitialVals(stream, Variant(""));
                c.fault(cutter);
                EXPECT_EQ(ns.UpdateRefManual(stream, Variant(code)), c.held ? stream : 0);
                EXPECT_EQ(StateOf(stream, code), c.state);
                EXPECT_EQ(ns.UpdateRefManual(stream, Variant(code)), stream);
                EXPECT_TRUE(ns.commitNextStreamID());
            }
            EXPECT_EQ(StateOf(stream, code), "committed");
            ODBC_Disconnect();
        }
    }
}

// A code committed inside the caller's transaction is kept only when that transaction
// commits: rolled back, or with a COMMIT the server refuses, the code is free again at once
// (not reserved for a day), the record keeps its former code, and the next take offers it.
TEST_F(NumberStreams, ACodeCommittedInATransactionThatDoesNotCommitIsGivenBack) {
    Exec(
        "CREATE TABLE t (k integer); "
        "CREATE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'refused at commit'; END $$; "
        "CREATE CONSTRAINT TRIGGER refuses AFTER INSERT ON t DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()");
    enum class End { Rollback, CommitRefused, Commit };
    struct Case {
        int32_t stream;
        End end;
        std::string state;  // the code's row afterwards
        std::string next;   // what the next take offers
    };
    const std::vector<Case> cases{
        {kLoose, End::Rollback, "free", "B-0007"},       {kLoose, End::CommitRefused, "free", "B-0007"},
        {kLoose, End::Commit, "committed", "B-0008"},    {kStrict, End::Rollback, "free", "S-0007"},
        {kStrict, End::CommitRefused, "free", "S-0007"}, {kStrict, End::Commit, "none", "S-0008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stream) + " " + std::to_string(static_cast<int>(c.end)));
        Exec("DELETE FROM tblNumberStreamAlloc; UPDATE tblNumberStreams SET _NextNum = 7");
        clNextStreamID ns;
        ns.SetInitialVals(c.stream, Variant(""));
        const std::string code = ns.UpdateRefAuto(c.stream);
        ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
        if (c.end == End::CommitRefused) {
            ASSERT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (1)"));
        }
        ASSERT_TRUE(ns.commitNextStreamID());
        EXPECT_EQ(ODBC_RunSQL(c.end == End::Rollback ? "ROLLBACK" : "COMMIT", true), c.end != End::CommitRefused);
        ns.SetInitialVals(c.stream, Variant(""));
        EXPECT_EQ(StateOf(c.stream, code), c.state);
        EXPECT_EQ(ns.UpdateRefAuto(c.stream), c.next);
        ns.abortNextStreamID();
    }
}

// An object that ends inside the caller's transaction settles once that transaction has
// ended: a code committed in a transaction that is rolled back is free again at once (not
// reserved for a day, which would make a strict stream hand it out late), and a working code
// never committed is given back whichever way the transaction ends.
TEST_F(NumberStreams, AnObjectThatEndsInsideATransactionSettlesAtItsEnd) {
    struct Case {
        int32_t stream;
        bool committed;     // the object committed its code before it ended
        bool kept;          // the transaction commits; otherwise it is rolled back
        std::string state;  // the code's row afterwards
    };
    const std::vector<Case> cases{
        {kLoose, true, false, "free"},   {kLoose, true, true, "committed"}, {kLoose, false, false, "free"},
        {kLoose, false, true, "free"},   {kStrict, true, false, "free"},    {kStrict, true, true, "none"},
        {kStrict, false, false, "free"}, {kStrict, false, true, "free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stream) + (c.committed ? " committed" : " not committed") +
                     (c.kept ? ", kept" : ", rolled back"));
        Exec("DELETE FROM tblNumberStreamAlloc; UPDATE tblNumberStreams SET _NextNum = 7");
        std::string code;
        {
            clNextStreamID ns;
            ns.SetInitialVals(c.stream, Variant(""));
            code = ns.UpdateRefAuto(c.stream);  // reserved before the caller's transaction
            ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
            if (c.committed) {
                ASSERT_TRUE(ns.commitNextStreamID());
            }
        }
        ASSERT_TRUE(ODBC_RunSQL(c.kept ? "COMMIT" : "ROLLBACK"));
        EXPECT_EQ(StateOf(c.stream, code), c.state);
        EXPECT_EQ(Draw(c.stream) == code, c.state == "free");
    }
}

// A record whose transaction was rolled back after it committed its code, and which commits
// again in the next try, keeps the code committed, and gives back the code it held before:
// the code is never handed out to a second record.
TEST_F(NumberStreams, ACommitSentAgainAfterItsTransactionWasRolledBackCommits) {
    struct Case {
        int32_t stream;
        bool againInATransaction;
        std::string state;  // the code's row afterwards
    };
    const std::vector<Case> cases{
        {kLoose, true, "committed"}, {kLoose, false, "committed"}, {kStrict, true, "none"}, {kStrict, false, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stream) + (c.againInATransaction ? " again in a transaction" : " again alone"));
        Exec("DELETE FROM tblNumberStreamAlloc; UPDATE tblNumberStreams SET _NextNum = 7");
        AddRow(kOther, "A-0002", "committed");
        clNextStreamID record;
        record.SetInitialVals(kOther, Variant("A-0002"));
        const std::string code = record.UpdateRefAuto(c.stream);
        ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
        ASSERT_TRUE(record.commitNextStreamID());
        ASSERT_TRUE(record.commitNextStreamID()) << "the same transaction: nothing more to do";
        ASSERT_TRUE(ODBC_RunSQL("ROLLBACK"));
        if (c.againInATransaction) {
            ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
        }
        EXPECT_TRUE(record.commitNextStreamID());
        if (c.againInATransaction) {
            ASSERT_TRUE(ODBC_RunSQL("COMMIT"));
        }
        EXPECT_EQ(record.GetCachedRefCode(), code);
        record.SetInitialVals(c.stream, Variant(code));
        EXPECT_EQ(StateOf(c.stream, code), c.state);
        EXPECT_EQ(Rows(kOther), Texts{"A-0002:free"});
        EXPECT_NE(Draw(c.stream), code);
    }
}

TEST_F(NumberStreams, AnAbortedCodeIsGivenBackAndForgotten) {
    clNextStreamID first;
    first.SetInitialVals(kLoose, Variant(""));
    EXPECT_EQ(first.UpdateRefAuto(kLoose), "B-0007");
    first.abortNextStreamID();
    EXPECT_EQ(Rows(kLoose), Texts{"B-0007:free"});
    EXPECT_EQ(first.GetCurrentRefCode(), "");

    // Another record takes the code given back; the first object must not free it again.
    clNextStreamID second;
    second.SetInitialVals(kLoose, Variant(""));
    EXPECT_EQ(second.UpdateRefAuto(kLoose), "B-0007");
    first.abortNextStreamID();
    first.commitNextStreamID();
    EXPECT_EQ(Rows(kLoose), Texts{"B-0007:reserved"});
}

TEST_F(NumberStreams, TheEndOfAnObjectGivesItsUncommittedCodeBack) {
    {
        clNextStreamID ns;
        ns.SetInitialVals(kLoose, Variant(""));
        EXPECT_EQ(ns.UpdateRefAuto(kLoose), "B-0007");
    }
    {
        clNextStreamID ns;
        ns.SetInitialVals(kLoose, Variant(""));
        EXPECT_EQ(ns.UpdateRefAuto(kLoose), "B-0007");
        ns.commitNextStreamID();
    }
    EXPECT_EQ(Rows(kLoose), Texts{"B-0007:committed"});
}

TEST_F(NumberStreams, CodesManagedElsewhereAreLeftAlone) {
    AddRow(kLoose, "B-0009", "reserved");
    clNextStreamID ns;
    ns.SetInitialVals(kLoose, Variant(""));
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0009"), true), kLoose);
    ns.abortNextStreamID();
    EXPECT_EQ(Rows(kLoose), Texts{"B-0009:reserved"});
    // Replacing it does not free it either.
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0002")), kLoose);
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:reserved", "B-0009:reserved"}));
    EXPECT_EQ(ns.UpdateRefManual(kLoose, Variant("B-0009"), true), kLoose);
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0009:reserved"}));
    ns.commitNextStreamID();
    EXPECT_EQ(Rows(kLoose), (Texts{"B-0002:free", "B-0009:reserved"}));
}

TEST_F(NumberStreams, ANullCodeIsReportedAndChangesNothing) {
    clNextStreamID ns;
    ns.SetInitialVals(kLoose, Variant("B-0001"));
    ns.SetInitialVals(kOther, Variant::Null());
    EXPECT_EQ(ns.GetCachedRefCode(), "B-0001");
    EXPECT_EQ(ns.GetCurrentStreamID(), "20");
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'clNextStreamID:SetInitialVals94 - Invalid use of Null'"});
}

TEST_F(NumberStreams, ASavedDefinitionIsUsedInsteadOfTheTable) {
    Exec("CREATE TABLE saved_stream AS SELECT * FROM tblNumberStreams WHERE NumberStreamID = 20");
    Exec("UPDATE saved_stream SET PrefixText = 'Q-'");
    clList saved;
    saved.AddRecordSet(false, "SELECT * FROM saved_stream");
    clNextStreamID ns;
    ns.SetExternalSavedNumberStreamValsObject(&saved);
    ns.SetInitialVals(kLoose, Variant(""));
    EXPECT_EQ(ns.UpdateRefAuto(kLoose), "Q-0007");
    // Another stream is read from the table.
    EXPECT_EQ(ns.UpdateRefAuto(kOther), "A-0007");
}

}  // namespace
}  // namespace ostrel
