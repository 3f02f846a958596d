/*
 * Reads single values from the database and checks identifiers before they enter a statement;
 * Null, meaning no row, is the one case that gives the caller's default.
 */
#include "stock/app/lookup_values.h"

#include <cctype>

#include "foundation/db/gen2_sql_runners.h"

namespace ostrel::stock {

std::string TextOr(const std::string& sql, const std::string& whenNone) {
    const Variant value = gen2::ReturnRec(sql);
    if (value.IsNull()) return whenNone;
    return value.ToText();
}

int64_t WholeOr(const std::string& sql, int64_t whenNone) {
    const Variant value = gen2::ReturnRec(sql);
    if (value.IsNull()) return whenNone;
    return value.ToLongLong();
}

std::string IdSql(const std::string& id) {
    size_t start = (!id.empty() && id[0] == '-') ? 1 : 0;
    // The limit of 19 counts the sign. "-7" passes, while "-" alone has no digit and gives NULL.
    if (id.size() == start || id.size() > 19) return "NULL";
    for (size_t i = start; i < id.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return "NULL";
    return id;
}

}  // namespace ostrel::stock
