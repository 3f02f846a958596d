/*
 * Asks a PostgreSQL server over libpq for its write-ahead log counters and the settings that
 * decide what they mean. Each query goes through one helper that returns a single text value or
 * throws. Subtracting an earlier reading from a later one gives the work done between them.
 */
#include "bench/stations/wal_flushes.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace ostrel::bench {

namespace {

// Requires exactly one row; a NULL field comes back as an empty string. The text is copied before
// PQclear frees it.
std::string Value(pg_conn* conn, const char* sql) {
    PGresult* result = PQexec(conn, sql);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1;
    const std::string value = ok ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    if (!ok) throw std::runtime_error(std::string("refused: ") + sql);
    return value;
}

}  // namespace

WalCounts operator-(const WalCounts& a, const WalCounts& b) { return {a.flushes - b.flushes, a.records - b.records}; }

WalCounts WalFlushes(pg_conn* conn) {
    auto read = [conn] {
        // The session's own figures reach the statistics before the answer to this comes back.
        Value(conn, "SELECT pg_stat_force_next_flush()");
        const std::string counts = Value(conn, "SELECT wal_sync || ' ' || wal_records FROM pg_stat_wal");
        char* end = nullptr;
        WalCounts c;
        // With "12 345" the first parse stops at the space, where end then points; the second
        // skips it and reads 345.
        c.flushes = std::strtoll(counts.c_str(), &end, 10);
        c.records = std::strtoll(end, nullptr, 10);
        return c;
    };
    WalCounts counts = read();
    // Longer than the background writer's round (wal_writer_delay, 200 ms by default).
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const WalCounts again = read();
        // Only flushes are compared, so records may still differ. If flushes keep moving for 50
        // rounds, about 15 seconds, the latest reading is returned.
        if (again.flushes == counts.flushes) break;
        counts = again;
    }
    return counts;
}

void OtherSessionsEnded(pg_conn* conn) {
    // 500 tries 10 ms apart give about five seconds, plus query time.
    for (int i = 0; i < 500; ++i) {
        if (Value(conn,
                  "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                  "AND pid <> pg_backend_pid()") == "0")
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("another session of the database did not end");
}

std::string OnDisk(const std::string& conninfo) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    std::string label;
    try {
        if (PQstatus(conn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn));
        if (Value(conn, "SHOW fsync") == "on")
            label = " (fsync=on, synchronous_commit=" + Value(conn, "SHOW synchronous_commit") + ")";
    } catch (...) {
        // A failed connection needs PQfinish too; the exception already holds its own copy of the
        // message.
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
    return label;
}

}  // namespace ostrel::bench
