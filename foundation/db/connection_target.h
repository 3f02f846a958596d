#pragma once
// Whom a connection was to reach, for the message of one that failed: libpq's reason alone
// ("fe_sendauth: no password supplied") does not say which service or user it tried.

#include <string>

struct pg_conn;

namespace ostrel {

// "service S, database D, user U", each part where known, "" when none is: the database and
// user as libpq settled them for the connection, else as conninfo (libpq's keyword form)
// gives them; the service from conninfo, else libpq's environment (PGSERVICE, PGUSER). Never a
// password. conn may be nullptr.
std::string ConnectionTarget(const pg_conn* conn, const std::string& conninfo);

// Why the connection failed, as libpq says it (its last line end taken off), then whom it
// tried: "fe_sendauth: no password supplied (tried service S, database D, user U)".
std::string ConnectFailureReason(const pg_conn* conn, const std::string& conninfo);

}  // namespace ostrel
