#pragma once
// clSQLCache: the result of each distinct query, kept in memory for the life of the process
// (or until ClearCache), so that a query asked again is answered without the database.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel {

class clSQLCache {
public:
    // The cached result of SQLStr as text: every cell, record by record, joined with ";".
    std::string CacheSqlAsDelimList(const std::string& SQLStr, bool UseJet);
    // The table cached for SQLStr (query texts compare without regard to case); filled with
    // AddRecordSet on first use. A query that failed stays cached as the table it left.
    // nullptr only when the cache itself failed (reported).
    std::shared_ptr<clList> CacheSqlAsVBList(const std::string& SQLStr, bool UseJet);
    // Releases every cached table. Always Empty.
    Variant ClearCache();

    int32_t Count() const { return count_; }

private:
    std::vector<std::string> texts_;               // entries 0 .. count_-1 are in use
    std::vector<std::shared_ptr<clList>> tables_;  // entry i belongs to text i
    int32_t count_ = 0;
};

}  // namespace ostrel
