#pragma once
// Shared pieces of the in-memory table, SQL cache and builder tests: a test database with
// the shared connection on it, the reports the code made (decoded from the code error log),
// and small builders of tables and expected values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/helpers.h"
#include "tests/support/db_fixture.h"

namespace ostrel::testing {

class ListTest : public DbTest {
protected:
    // Messages given to LogError since the test began, oldest first.
    std::vector<std::string> Reports() const { return Decoded(":"); }
    // Texts given to LogString (the SQL log) since the test began.
    std::vector<std::string> LoggedStrings() const { return Decoded(":Log String:"); }

private:
    std::vector<std::string> Decoded(const std::string& marker) const {
        const std::string prefix = "JAZ:" + ApplicationTag + marker + "'";
        std::vector<std::string> out;
        for (const std::string& row : LoggedTexts()) {
            if (row.rfind(prefix, 0) == 0) out.push_back(Un_q_dq(row.substr(prefix.size() - 1)));
        }
        return out;
    }
};

// A table with the given field names (display names the same) and records.
inline clList MakeList(const std::vector<std::string>& names, const std::vector<std::vector<Variant>>& records) {
    clList list;
    list.Setup(static_cast<int16_t>(names.size()));
    for (size_t f = 0; f < names.size(); ++f) {
        list.SetFieldName(static_cast<int16_t>(f), Variant(names[f]));
        list.SetDisplayName(static_cast<int16_t>(f), Variant(names[f]));
    }
    for (const auto& record : records) list.AddVals(record);
    return list;
}

// Every record of a table, field by field, read without reports.
inline std::vector<std::vector<Variant>> Records(const clList& list) {
    std::vector<std::vector<Variant>> out;
    for (int16_t r = 0; r < list.GetTotalCount(); ++r) {
        std::vector<Variant> record;
        for (int16_t f = 0; f < list.FieldCount(); ++f) record.push_back(list.ReadVal(r, f, true));
        out.push_back(record);
    }
    return out;
}

inline Variant Txt(const char* s) { return Variant(s); }
inline Variant Int(short n) { return Variant(n); }
// A row number or count the table writes: 32 bits.
inline Variant Lng(int n) { return Variant(n); }
inline const Variant kNull = Variant::Null();
inline const Variant kEmpty = Variant();

}  // namespace ostrel::testing
