#pragma once
// How often the server flushed its write-ahead log to the disk (pg_stat_wal's wal_sync; it
// counts none while fsync is off), and how many records it wrote to it, for the figures that
// weigh what the disk costs.
#include <cstdint>
#include <string>

struct pg_conn;

namespace ostrel::bench {

struct WalCounts {
    int64_t flushes = 0;
    int64_t records = 0;
};
WalCounts operator-(const WalCounts& a, const WalCounts& b);

// The counts so far, this session's own made current first. Another session's count reaches
// the statistics when it ends at the latest: wait for that with OtherSessionsEnded. The
// server's background writer flushes what earlier work left (a database's cloning, say) and
// reports it within a moment: the count is read until it holds still.
WalCounts WalFlushes(pg_conn* conn);
// Waits until no session of conn's database but conn's own is left.
void OtherSessionsEnded(pg_conn* conn);
// " (fsync=on, synchronous_commit=on)" behind the name of a figure that weighs the disk, when
// the cluster flushes to it; empty when it does not (fsync off).
std::string OnDisk(const std::string& conninfo);

}  // namespace ostrel::bench
