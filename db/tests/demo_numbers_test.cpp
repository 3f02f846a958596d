// Each demo file keeps to its own numbers: no two files add records under one identifier,
// pallet number or carton serial, none takes the numbers that tests make their own records
// with, and each marks the numbers it puts on records as taken in their streams. Files loaded
// together, or a test's rows beside some of them, never collide, nor does a new record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/data_rules.h"
#include "tests/support/fixture_numbers.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

using Numbers = std::set<std::string>;

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> DemoFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ostrel::testsupport::SourceDir() + "/db/demo"))
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The numbers on file of each kind: every identifier (the single-column integer key of a
// table, as "table key"), pallet and bin numbers, carton serials.
struct OnFile {
    Numbers ids, pallets, serials;
};

Numbers Keys(const PgConnection& conn) {
    Numbers keys;
    const auto tables = conn.Rows(
        "SELECT c.relname, a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'public' "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0] "
        "WHERE i.indisprimary AND i.indnatts = 1 AND a.atttypid IN ('int4'::regtype, 'int8'::regtype) "
        "ORDER BY 1");
    for (const auto& table : tables)
        for (const std::string& key : conn.Column("SELECT " + *table[1] + " FROM " + *table[0]))
            keys.insert(*table[0] + " " + key);
    return keys;
}

OnFile Read(const PgConnection& conn) {
    OnFile now;
    now.ids = Keys(conn);
    for (const std::string& number :
         conn.Column("SELECT OtherCode FROM tblItems WHERE ItemStatusStr IN ('PCP', 'PCB') AND OtherCode IS NOT NULL"))
        now.pallets.insert(number);
    for (const std::string& serial : conn.Column("SELECT CartonRef FROM tblItemAddlPackData WHERE CartonRef IS NOT "
                                                 "NULL"))
        now.serials.insert(serial);
    return now;
}

Numbers Added(const Numbers& before, const Numbers& after) {
    Numbers added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.begin()));
    return added;
}

// What each file adds, loading them in order as db/load.sh does.
std::map<std::string, OnFile> AddedByEachFile(const PgConnection& conn) {
    std::map<std::string, OnFile> added;
    OnFile before = Read(conn);
    for (const auto& file : DemoFiles()) {
        conn.Run(FileText(file));
        const OnFile after = Read(conn);
        OnFile& own = added[file.filename().string()];
        own.ids = Added(before.ids, after.ids);
        own.pallets = Added(before.pallets, after.pallets);
        own.serials = Added(before.serials, after.serials);
        before = after;
    }
    return added;
}

class DemoNumbersTest : public ::testing::Test {
protected:
    TestDatabase db_;
    PgConnection conn_{db_};
};

// The identifier numbers whatever their table: two files that number different records
// alike still meet in the tests that take a file's range for their own rows.
Numbers IdNumbers(const Numbers& ids) {
    Numbers numbers;
    for (const std::string& id : ids) numbers.insert(id.substr(id.find(' ') + 1));
    return numbers;
}

std::string Shared(const Numbers& a, const Numbers& b) {
    std::string shared;
    for (const std::string& number : a)
        if (b.count(number)) shared += (shared.empty() ? "" : ", ") + number;
    return shared;
}

TEST_F(DemoNumbersTest, NoTwoFilesShareAnIdPalletNumberOrSerial) {
    const auto added = AddedByEachFile(conn_);
    for (auto a = added.begin(); a != added.end(); ++a) {
        for (auto b = std::next(a); b != added.end(); ++b) {
            const std::string pair = a->first + " and " + b->first;
            EXPECT_EQ(Shared(IdNumbers(a->second.ids), IdNumbers(b->second.ids)), "") << pair;
            EXPECT_EQ(Shared(a->second.pallets, b->second.pallets), "") << pair;
            EXPECT_EQ(Shared(a->second.serials, b->second.serials), "") << pair;
        }
    }
}

TEST_F(DemoNumbersTest, NoFileTakesTheTestsOwnPalletNumbers) {
    for (const auto& [file, own] : AddedByEachFile(conn_)) {
        for (const std::string& number : own.pallets) {
            if (number.size() != 7 || number[0] != 'P') continue;
            const int n = std::stoi(number.substr(1));
            EXPECT_FALSE(n >= ostrel::testsupport::kFirstFixturePallet && n <= ostrel::testsupport::kLastFixturePallet)
                << file << " takes " << number;
        }
    }
}

// Loaded in order, each file leaves every number on file taken in its stream: the numbers of
// a file's own records are marked by that file, whatever is loaded beside it.
TEST_F(DemoNumbersTest, EachFileMarksItsNumbersTakenInTheirStreams) {
    const auto rules = ostrel::testsupport::ReadDataRules();
    const auto taken = std::find_if(rules.begin(), rules.end(), [](const ostrel::testsupport::DataRule& rule) {
        return rule.name == "number_taken_in_its_stream";
    });
    ASSERT_NE(taken, rules.end());
    Numbers reported;  // each number once, against the file that left it untaken first
    for (const auto& file : DemoFiles()) {
        conn_.Run(FileText(file));
        for (const auto& row : conn_.Rows(taken->sql)) {
            const std::string number =
                row[0].value_or("") + " " + row[2].value_or("") + " of stream " + row[1].value_or("");
            if (reported.insert(number).second) ADD_FAILURE() << file.filename() << " leaves " << number << " untaken";
        }
    }
}

}  // namespace
