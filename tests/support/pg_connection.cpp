/*
 * Opens a libpq connection and turns results into C++ strings, or into exceptions on failure.
 * Exec() is the one path to the server: Rows() adds the status check and copies the cells out, and
 * the other query methods build on Rows().
 */
#include "tests/support/pg_connection.h"

#include <stdexcept>

namespace ostrel::testsupport {
namespace {

bool Succeeded(const PgResult& result) {
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    // libpq hands back a connection object even when connecting fails, and it holds the message.
    // conn_ already owns it, so the throw still frees it.
    if (PQstatus(conn_.get()) != CONNECTION_OK)
        throw std::runtime_error("connect: " + std::string(PQerrorMessage(conn_.get())));
}

PgResult PgConnection::Exec(const std::string& sql) const { return PgResult(PQexec(conn_.get(), sql.c_str())); }

void PgConnection::Run(const std::string& sql) const { Rows(sql); }

std::vector<PgRow> PgConnection::Rows(const std::string& sql) const {
    // With several statements in sql, PQexec returns only the last result, or the error that
    // stopped the run.
    const PgResult result = Exec(sql);
    if (!Succeeded(result)) throw std::runtime_error(std::string(PQresultErrorMessage(result.get())) + " in: " + sql);
    std::vector<PgRow> rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        PgRow row;
        for (int c = 0; c < PQnfields(result.get()); ++c) {
            if (PQgetisnull(result.get(), r, c))
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(PQgetvalue(result.get(), r, c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> PgConnection::Column(const std::string& sql) const {
    std::vector<std::string> out;
    for (const PgRow& row : Rows(sql)) out.push_back(row.at(0).value_or("<null>"));
    return out;
}

std::optional<std::string> PgConnection::Value(const std::string& sql) const {
    const std::vector<PgRow> rows = Rows(sql);
    // No row throws just as two do; one row holding NULL gives std::nullopt.
    if (rows.size() != 1) throw std::runtime_error("expected one row from: " + sql);
    return rows[0].at(0);
}

std::vector<std::string> PgConnection::LoggedTexts() const {
    return Column("SELECT ErrorText FROM tblCodeErrorLog ORDER BY CodeErrorLogXID");
}

}  // namespace ostrel::testsupport
