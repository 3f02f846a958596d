#pragma once
// The CPU time the database server spent: its postmaster, the children it still has and
// those it has reaped (every session's backend), read from /proc.
namespace ostrel::bench {

// CPU seconds of the cluster's server so far.
double ServerCpuSeconds();
// The process id of the cluster's server (its postmaster), 0 when it is not running; a
// restarted server has a new one and counts its CPU time from nothing.
long ServerPid();

}  // namespace ostrel::bench
