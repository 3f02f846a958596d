/*
 * Sends captured statements again through libpq and times them. Replay opens a connection, runs
 * the head to reach the starting state, and starts the clock just before the part, so connecting
 * and preparing are not counted.
 */
#include "bench/stations/replay.h"

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace ostrel::bench {

namespace {

// Carries on after a refused statement and counts it.
int RunAll(PGconn* conn, const Statements& statements) {
    int failed = 0;
    for (const std::string& s : statements) failed += RunBare(conn, s) ? 0 : 1;
    return failed;
}

bool OpensTransaction(const Statements& part) {
    for (const std::string& s : part)
        if (s.starts_with("BEGIN") || s.starts_with("begin") || s.starts_with("START TRANSACTION")) return true;
    return false;
}

void Quiet(void*, const char*) {}

}  // namespace

void BareFinish::operator()(PGconn* conn) const { PQfinish(conn); }

BareConnection ConnectBare(const std::string& conninfo) {
    // Owned before the check: libpq hands back an object for a failed connection too, and the
    // throw then still frees it.
    BareConnection conn(PQconnectdb(conninfo.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    PQsetNoticeProcessor(conn.get(), Quiet, nullptr);
    return conn;
}

bool RunBare(PGconn* conn, const std::string& statement) {
    PGresult* result = PQexec(conn, statement.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

Replayed Replay(const std::string& conninfo, const Measured& statements, bool oneTransaction) {
    const BareConnection conn = ConnectBare(conninfo);
    RunAll(conn.get(), statements.head);
    // A part that opens its own transaction is not wrapped, since PostgreSQL does not nest them.
    // An added BEGIN and COMMIT fall inside the timed span.
    const bool wrap = oneTransaction && !OpensTransaction(statements.part);
    Replayed out;
    const auto start = std::chrono::steady_clock::now();
    if (wrap) RunBare(conn.get(), "BEGIN");
    out.failed = RunAll(conn.get(), statements.part);
    if (wrap) RunBare(conn.get(), "COMMIT");
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

}  // namespace ostrel::bench
