#!/usr/bin/env bash
# Two ctest runs at once in one build folder: the second is refused with a message that says
# why, and the first keeps its cluster to the end and stops it. The runs are real ctest
# processes over a folder of their own, with the fixture of tests/support/CMakeLists.txt; the
# first run takes over a cluster left by a run that was killed before its stop.
#   one_run_per_cluster_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/ostrel-runs-XXXXXX)
chmod 755 "$work"  # the cluster inside is the postgres user's
dir=$work/cluster
trap '"$src/tests/support/test_cluster.sh" stop "$dir" >/dev/null 2>&1; rm -rf "$work" "$dir.owner"' EXIT
# A failure lets the first run go on to its end before the folder goes.
fail() { echo "FAILED: $*" >&2; touch "$work/second_done"; wait; exit 1; }

# The first run's test holds its cluster until the second run has ended, then asks it.
cat >"$work/CTestTestfile.cmake" <<CTEST
add_test(start "$src/tests/support/test_cluster.sh" "run-start" "$dir" "$src")
set_tests_properties(start PROPERTIES FIXTURES_SETUP cluster)
add_test(hold "bash" "-c" "[ \"\$RUN\" = first ] || exit 0; touch $work/up; for i in \$(seq 600); do [ -e $work/second_done ] && break; sleep 0.2; done; psql -X -q -h $dir -p 5432 -U postgres -d postgres -c 'SELECT 1'")
set_tests_properties(hold PROPERTIES FIXTURES_REQUIRED cluster)
add_test(stop "$src/tests/support/test_cluster.sh" "run-stop" "$dir")
set_tests_properties(stop PROPERTIES FIXTURES_CLEANUP cluster)
CTEST

# A run killed before its stop: its process is gone.
bash -c 'exit 0' & dead=$!
wait $dead
echo "$dead 1" >"$dir.owner"

(cd "$work" && RUN=first exec ctest --output-on-failure >"$work/first.log" 2>&1) & first=$!
for _ in $(seq 900); do [ -e "$work/up" ] || ! kill -0 $first 2>/dev/null && break; sleep 0.2; done
[ -e "$work/up" ] || { cat "$work/first.log"; fail "the first run did not start its cluster"; }

if (cd "$work" && RUN=second ctest --output-on-failure >"$work/second.log" 2>&1); then
  cat "$work/second.log"; fail "the second run was not refused"
fi
grep -q "Another test run (ctest, process $first) is using this build folder's test cluster" "$work/second.log" ||
  { cat "$work/second.log"; fail "the second run's refusal does not say why"; }
touch "$work/second_done"

wait $first || { cat "$work/first.log"; fail "the first run lost its cluster"; }
[ ! -e "$dir" ] || fail "the first run left its cluster behind"
[ ! -e "$dir.owner" ] || fail "the first run left $dir.owner behind"
echo "second run refused, first run undisturbed"
