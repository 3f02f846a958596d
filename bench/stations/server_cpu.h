#pragma once
// The CPU time the database server spent: its postmaster, the children it still has and
// those it has reaped (every session's backend), read from /proc.
namespace ostrel::bench {

// CPU seconds of the cluster's server so far.
double ServerCpuSeconds();

}  // namespace ostrel::bench
