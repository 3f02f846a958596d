/*
 * Parses a checks file into named queries and runs them over a PgConnection; a rule holds when its
 * query returns no rows. ReadDataRules() supplies the rules both to the lookup by name and to
 * BrokenDataRules(), which passes each rule that is not allowed to Breaches() and keeps those with
 * rows. The checks file is read anew on each of these calls.
 */
#include "tests/support/data_rules.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ostrel::testsupport {
namespace {

constexpr const char* kHeader = "-- check: ";

std::string WithoutClosingSemicolon(std::string sql) {
    while (!sql.empty() && (sql.back() == '\n' || sql.back() == ' ' || sql.back() == ';')) sql.pop_back();
    return sql;
}

std::string RowText(const PgRow& row) {
    std::string line;
    // A row of 7 and NULL becomes "7|<null>".
    for (std::size_t c = 0; c < row.size(); ++c) line += (c > 0 ? "|" : "") + row[c].value_or("<null>");
    return line;
}

}  // namespace

std::vector<DataRule> ReadDataRules(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the data rules in " + path);
    std::vector<DataRule> rules;
    for (std::string line; std::getline(in, line);) {
        // A header line opens a new rule, named by the rest of the line. Lines before the first
        // header belong to no rule and are dropped.
        if (line.starts_with(kHeader)) {
            rules.push_back({line.substr(std::string(kHeader).size()), ""});
        } else if (!rules.empty()) {
            rules.back().sql += line + "\n";
        }
    }
    // Trimmed only now, because a rule's SQL grows line by line until the next header or the end
    // of the file.
    for (DataRule& rule : rules) rule.sql = WithoutClosingSemicolon(rule.sql);
    return rules;
}

DataRule DataRuleNamed(const std::string& name) {
    for (DataRule& rule : ReadDataRules())
        if (rule.name == name) return rule;
    throw std::invalid_argument("no data rule is called '" + name + "'");
}

BrokenRule Breaches(const PgConnection& db, const DataRule& rule) {
    BrokenRule found{rule.name, {}};
    for (const PgRow& row : db.Rows(rule.sql)) found.rows.push_back(RowText(row));
    return found;
}

std::vector<BrokenRule> BrokenDataRules(const PgConnection& db, const std::set<std::string>& allowed) {
    const std::vector<DataRule> rules = ReadDataRules();
    // The names are checked before the first query, so a wrong one throws whatever the data holds.
    for (const std::string& name : allowed) {
        bool known = false;
        for (const DataRule& rule : rules) known = known || rule.name == name;
        if (!known) throw std::invalid_argument("no data rule is called '" + name + "'");
    }
    std::vector<BrokenRule> broken;
    for (const DataRule& rule : rules) {
        if (allowed.contains(rule.name)) continue;
        BrokenRule found = Breaches(db, rule);
        if (!found.rows.empty()) broken.push_back(std::move(found));
    }
    return broken;
}

std::string Describe(const std::vector<BrokenRule>& broken) {
    std::ostringstream out;
    for (const BrokenRule& rule : broken) {
        out << "data rule " << rule.name << " broken by:\n";
        for (const std::string& row : rule.rows) out << "  " << row << "\n";
    }
    return out.str();
}

}  // namespace ostrel::testsupport
