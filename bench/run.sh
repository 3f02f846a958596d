#!/usr/bin/env bash
# Runs the benchmark programs of one build folder against the cluster named by
# OSTREL_TEST_CLUSTER (or the build's own test cluster); with the station figures, their
# statement and commit figures again against OSTREL_DISK_CLUSTER when it is set (a cluster that
# flushes to the disk).
#   bench/run.sh BUILD_DIR [--quick] [NAME...]   NAME: bench/NAME.cpp or stations
# --quick: every program once with small counts, a check that each runs (its times mean
# nothing); the status says only whether every program ran.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1; shift
quick=0
names=()
for a in "$@"; do
  if [ "$a" = --quick ]; then quick=1; else names+=("$a"); fi
done
[ ${#names[@]} -gt 0 ] || names=($(cd "$here" && ls *.cpp | sed 's/\.cpp$//') stations)
export RFTERM_BACKEND=script
status=0
for n in "${names[@]}"; do
  echo "== bench_$n"
  args=()
  if [ "$n" = stations ]; then
    [ $quick = 1 ] && args=(--quick)
  elif [ $quick = 1 ]; then
    args=(--benchmark_min_time=0.001)
    # For a benchmark whose runs last a set while rather than a number of rounds.
    export OSTREL_BENCH_QUICK=1
  fi
  "$build/bench/bench_$n" "${args[@]}" || { echo "bench_$n failed" >&2; status=1; }
  if [ "$n" = stations ] && [ -n "${OSTREL_DISK_CLUSTER:-}" ]; then
    echo "== bench_stations statement commit, on a cluster that flushes to the disk"
    OSTREL_TEST_CLUSTER=$OSTREL_DISK_CLUSTER "$build/bench/bench_stations" "${args[@]}" statement commit ||
      { echo "bench_stations on the disk failed" >&2; status=1; }
  fi
done
exit $status
