#include "tools/user_password/users_table.h"

#include <vector>

#include "foundation/db/connection_target.h"
#include "tools/user_password/pack_house_look.h"

namespace ostrel::userpassword {
namespace {

struct ResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The server's message; where the role may not write the table, who may.
StatementFailure Failure(const PGresult* result) {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    std::string message = primary ? primary : WithoutLineEnd(PQresultErrorMessage(result));
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state && std::string(state) == "42501") message += " (sign in as the schema's owner)";
    return StatementFailure(message);
}

// The catalogs and the schema only, whatever the server, database, role or PGOPTIONS set; and
// a bounded wait for a row another session holds locked. Before the schema joins the path, the
// look of the administrator's tools (db/pack_house_look.sql), with the catalogs alone: a
// pack-house's database, and nothing another role planted where the statements below look for
// what they run (the comparison of names, say). It calls none of the schema's functions.
constexpr const char* kPinSession =
    "SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false), "
    "pg_catalog.set_config('lock_timeout', '10s', false), "
    "pg_catalog.set_config('ostrel.look_calls', '', false), "
    "pg_catalog.set_config('ostrel.look_runs_owner', 'off', false)";
constexpr const char* kSchemaOnPath = "SELECT pg_catalog.set_config('search_path', 'pg_catalog, public', false)";

// A statement of one row.
Result RunOne(PGconn* conn, const char* statement) {
    Result done(PQexec(conn, statement));
    if (PQresultStatus(done.get()) != PGRES_TUPLES_OK || PQntuples(done.get()) != 1) throw Failure(done.get());
    return done;
}

// citext's own comparison, as the login's: without regard to case. The name is unique so.
constexpr const char* kFindUser =
    "SELECT u.userid::pg_catalog.text, u.username::pg_catalog.text FROM public.tblusers u WHERE u.username = $1";

constexpr const char* kStorePassword =
    "UPDATE public.tblusers SET password = $1 WHERE userid = $2::pg_catalog.int4 AND username = $3";

}  // namespace

UsersTable::UsersTable(const std::string& conninfo) {
    std::vector<const char*> keywords{"fallback_application_name"};
    std::vector<const char*> values{"OstrelUserPassword"};
    if (!conninfo.empty()) {
        keywords.push_back("dbname");  // expanded when it is a connection string or URI, as psql's -d
        values.push_back(conninfo.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    conn_.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
    if (!conn_ || PQstatus(conn_.get()) != CONNECTION_OK)
        throw ConnectFailure(ConnectFailureReason(conn_.get(), conninfo));
    RunOne(conn_.get(), kPinSession);
    const Result look = RunOne(conn_.get(), kPackHouseLook);
    const std::string problem = PQgetvalue(look.get(), 0, 0);
    if (!problem.empty())
        throw StatementFailure(std::string("OstrelUserPassword stopped before running anything in database ") +
                               PQgetvalue(look.get(), 0, 1) + ": " + problem);
    RunOne(conn_.get(), kSchemaOnPath);
}

std::optional<UserRow> UsersTable::Find(const std::string& userName) const {
    const char* params[] = {userName.c_str()};
    Result found(PQexecParams(conn_.get(), kFindUser, 1, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(found.get()) != PGRES_TUPLES_OK) throw Failure(found.get());
    if (PQntuples(found.get()) == 0) return std::nullopt;
    return UserRow{PQgetvalue(found.get(), 0, 0), PQgetvalue(found.get(), 0, 1)};
}

bool UsersTable::StorePassword(const UserRow& user, const std::string& stored) const {
    const char* params[] = {stored.c_str(), user.id.c_str(), user.name.c_str()};
    Result done(PQexecParams(conn_.get(), kStorePassword, 3, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(done.get()) != PGRES_COMMAND_OK) throw Failure(done.get());
    return std::string(PQcmdTuples(done.get())) == "1";
}

}  // namespace ostrel::userpassword
