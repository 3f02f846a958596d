// Checks on table and column names written into SQL text.

#include "foundation/db/sql_names.h"

#include "foundation/values/error.h"

namespace ostrel {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool IsSimpleName(std::string_view name) {
    // The empty test must come before front(); it also refuses "dbo." and ".x", whose split leaves
    // an empty part.
    if (name.empty() || !IsNameStart(name.front())) return false;
    for (char c : name) {
        if (!IsNameChar(c)) return false;
    }
    return true;
}

}  // namespace

bool IsPlainSqlName(std::string_view name) {
    // Only the first point splits: "a.b.c" gives "a" and "b.c", and the second part fails because
    // a point is no name character.
    const size_t point = name.find('.');
    if (point == std::string_view::npos) return IsSimpleName(name);
    return IsSimpleName(name.substr(0, point)) && IsSimpleName(name.substr(point + 1));
}

// Returns the caller's own string by reference, so the result must not outlive it.
const std::string& RequirePlainSqlName(const std::string& name) {
    if (!IsPlainSqlName(name)) throw AppError(kErrInvalidCall, "Not a plain SQL name: " + name);
    return name;
}

}  // namespace ostrel
