#!/usr/bin/env bash
# Runs the benchmark programs of one build folder against the cluster named by
# OSTREL_TEST_CLUSTER (or the build's own test cluster); with the station figures, their
# statement and commit figures again against OSTREL_DISK_CLUSTER when it is set (a cluster that
# flushes to the disk).
#   bench/run.sh BUILD_DIR [--quick] [NAME...]   NAME: bench/NAME.cpp, stations, or one of the
#                                               station figures (scan, commit ...), which runs
#                                               only those of bench_stations
# --quick: every program once with small counts, a check that each runs (its times mean
# nothing); the status says only whether every program ran.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1; shift
quick=0
names=()
figures=()
for a in "$@"; do
  if [ "$a" = --quick ]; then quick=1
  elif [ "$a" = stations ] || [ -e "$here/$a.cpp" ]; then names+=("$a")
  else figures+=("$a")
  fi
done
if [ ${#figures[@]} -gt 0 ] && [[ " ${names[*]-} " != *" stations "* ]]; then names+=(stations); fi
[ ${#names[@]} -gt 0 ] || names=($(cd "$here" && ls *.cpp | sed 's/\.cpp$//') stations)
export RFTERM_BACKEND=script
status=0
for n in "${names[@]}"; do
  echo "== bench_$n"
  args=()
  if [ "$n" = stations ]; then
    [ $quick = 1 ] && args=(--quick)
    args+=("${figures[@]}")
  elif [ $quick = 1 ]; then
    args=(--benchmark_min_time=0.001)
    # For a benchmark whose runs last a set while rather than a number of rounds.
    export OSTREL_BENCH_QUICK=1
  fi
  "$build/bench/bench_$n" "${args[@]}" || { echo "bench_$n failed" >&2; status=1; }
  # The disk's figures when all are asked for, or the statement or commit figure.
  on_disk=1
  [ ${#figures[@]} -gt 0 ] && [[ " ${figures[*]} " != *" statement "* && " ${figures[*]} " != *" commit "* ]] && on_disk=0
  if [ "$n" = stations ] && [ $on_disk = 1 ] && [ -n "${OSTREL_DISK_CLUSTER:-}" ]; then
    echo "== bench_stations statement commit, on a cluster that flushes to the disk"
    disk=(statement commit)
    [ $quick = 1 ] && disk=(--quick statement commit)
    OSTREL_TEST_CLUSTER=$OSTREL_DISK_CLUSTER "$build/bench/bench_stations" "${disk[@]}" ||
      { echo "bench_stations on the disk failed" >&2; status=1; }
  fi
done
exit $status
