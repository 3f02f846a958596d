#pragma once
// The data rules of db/checks.sql: each rule a query returning the rows that break it. Tests
// run them on a database after the code under test wrote to it, so that a write that leaves
// the data wrong fails even where the test's own checks look elsewhere.

#include <set>
#include <string>
#include <vector>

#include "tests/support/pg_connection.h"

namespace ostrel::testsupport {

struct DataRule {
    std::string name;
    std::string sql;  // without the closing ";"
};

// A broken rule, with the rows that break it (columns joined by "|", NULL as "<null>").
struct BrokenRule {
    std::string name;
    std::vector<std::string> rows;
};

// The rules of a checks file in the format of db/checks.sql; the checkout's own by default.
std::vector<DataRule> ReadDataRules(const std::string& path = SourceDir() + "/db/checks.sql");

// The rule of that name; throws std::invalid_argument when there is none.
DataRule DataRuleNamed(const std::string& name);

// The rows breaking one rule (none when it holds): for a test that checks one rule again and
// again while other sessions write, where the others (no transaction left open) cannot hold.
BrokenRule Breaches(const PgConnection& db, const DataRule& rule);

// Runs every rule but the allowed ones; throws std::invalid_argument when an allowed name is
// no rule, so that a misspelt allowance cannot hide a rule.
std::vector<BrokenRule> BrokenDataRules(const PgConnection& db, const std::set<std::string>& allowed = {});

// A report of broken rules for a test's failure message, one block per rule.
std::string Describe(const std::vector<BrokenRule>& broken);

}  // namespace ostrel::testsupport
