/*
 * Builds the message for a failed connection: libpq's reason, then the service, database and user
 * it tried. Each of these comes from the first source that knows it, with conninfo parsed once per
 * call for its share. A conn that is passed must not have been finished yet, since its names and
 * error text are read here.
 */
#include "foundation/db/connection_target.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <utility>

namespace ostrel {
namespace {

// The settings conninfo gives, by keyword; none when it is not in libpq's keyword form (a
// database name alone, say).
std::map<std::string, std::string> GivenSettings(const std::string& conninfo) {
    std::map<std::string, std::string> given;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    PQfreemem(error);
    if (!options) return given;
    // libpq lists every option it knows, val null where conninfo gave none, and ends the list with
    // a null keyword.
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && *o->val) given[o->keyword] = o->val;
    PQconninfoFree(options);
    return given;
}

std::string FirstKnown(std::initializer_list<const char*> values) {
    for (const char* value : values)
        if (value && *value) return value;
    return "";
}

}  // namespace

std::string ConnectionTarget(const pg_conn* conn, const std::string& conninfo) {
    const std::map<std::string, std::string> given = GivenSettings(conninfo);
    // The pointer reaches into given, which must outlive its use.
    const auto setting = [&](const char* keyword) {
        const auto found = given.find(keyword);
        return found == given.end() ? nullptr : found->second.c_str();
    };
    // given may hold a password too; only what is listed here reaches the message.
    const std::pair<const char*, std::string> parts[] = {
        {"service", FirstKnown({setting("service"), std::getenv("PGSERVICE")})},
        {"database", FirstKnown({conn ? PQdb(conn) : nullptr, setting("dbname")})},
        {"user", FirstKnown({conn ? PQuser(conn) : nullptr, setting("user"), std::getenv("PGUSER")})},
    };
    std::string target;
    // With no service known: "database D, user U".
    for (const auto& [name, value] : parts)
        if (!value.empty()) target += (target.empty() ? "" : ", ") + std::string(name) + " " + value;
    return target;
}

std::string ConnectFailureReason(const pg_conn* conn, const std::string& conninfo) {
    // PQconnectdb returns null only when it cannot allocate the connection object.
    std::string reason = conn ? PQerrorMessage(conn) : "out of memory";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    if (reason.empty()) reason = "Could not connect to the database";
    const std::string target = ConnectionTarget(conn, conninfo);
    return target.empty() ? reason : reason + " (tried " + target + ")";
}

}  // namespace ostrel
