// clSQLCache: query results kept as in-memory tables.

#include "foundation/tables/sql_cache.h"

#include <limits>

#include "foundation/values/error.h"
#include "foundation/values/report.h"

namespace ostrel {

// Answers a repeated query from memory: a search over the used slots returns the shared table, and
// a miss fills a new one through AddRecordSet. The delimited text is built from that same table on
// each call, so both forms share one entry per query. Clearing empties the slots and resets the
// count, and later misses fill them again.
std::shared_ptr<clList> clSQLCache::CacheSqlAsVBList(const std::string& SQLStr, bool UseJet) {
    return TrappedPlain("CacheSqlAsVBList", std::shared_ptr<clList>(), [&]() -> std::shared_ptr<clList> {
        for (int32_t i = 0; i < count_; ++i) {
            if (TextEquals(texts_[static_cast<size_t>(i)], SQLStr)) return tables_[static_cast<size_t>(i)];
        }
        if (count_ == std::numeric_limits<int32_t>::max()) RaiseOverflow();
        auto table = std::make_shared<clList>();
        // The slots of a cleared cache are used again before the lists grow.
        const size_t slot = static_cast<size_t>(count_);
        if (slot < texts_.size()) {
            texts_[slot] = SQLStr;
            tables_[slot] = table;
        } else {
            texts_.push_back(SQLStr);
            tables_.push_back(table);
        }
        // Counted before the fill, so a query whose fill fails is still found next time and is not
        // sent again.
        ++count_;
        table->AddRecordSet(UseJet, SQLStr, "", false);  // reports its own failure
        return table;
    });
}

std::string clSQLCache::CacheSqlAsDelimList(const std::string& SQLStr, bool UseJet) {
    return TrappedPlain("CacheSqlAsDelimList", std::string(), [&]() -> std::string {
        const std::shared_ptr<clList> table = CacheSqlAsVBList(SQLStr, UseJet);
        return table ? table->AllValsAsList(true) : std::string();
    });
}

Variant clSQLCache::ClearCache() {
    return TrappedPlain("ClearCache", Variant(), [&] {
        for (int32_t i = 0; i < count_; ++i) {
            // Drops only the cache's own reference: a caller that still holds the table keeps it
            // alive.
            tables_[static_cast<size_t>(i)].reset();
            texts_[static_cast<size_t>(i)].clear();
        }
        count_ = 0;
        return Variant();
    });
}

}  // namespace ostrel
