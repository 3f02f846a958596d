#!/usr/bin/env bash
# Two `./dev db start` of one fresh checkout at once, as two `./dev run` in two terminals are:
# one loads while the other says that it waits, and then finds the database running. When the
# load fails, the one that waited reports that failure and loads nothing itself. The copy's
# db/load.sh notes each run of it once it is under way (it starts itself again once first, to
# mark its processes), the witness of how often the schema was loaded.
#   dev_db_start_twice.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/fresh_checkout.sh"
fresh_checkout "$1"
sed -i "/^tool_guard_start\$/a echo load >>'$work/loads'" db/load.sh
grep -q "^echo load" db/load.sh || { echo "FAIL: no place in db/load.sh to note its runs" >&2; exit 1; }
waiting="under way: waiting for it"

# two_starts NAME: both at once; their outputs in $work/NAME.1 and .2, their exit statuses in
# status1 and status2.
two_starts() {
  ./dev db start >"$work/$1.1" 2>&1 &
  local first=$!
  ./dev db start >"$work/$1.2" 2>&1 &
  status1=0 status2=0
  wait $first || status1=$?
  wait $! || status2=$?
  outputs="first: $(cat "$work/$1.1")
second: $(cat "$work/$1.2")"
}
loads() { touch "$work/loads"; wc -l <"$work/loads"; }
waited() { grep -l "$waiting" "$work/$1".[12] | wc -l; }

# The load fails: both fail with its error, and the schema was loaded once.
break_load
two_starts broken
[ $status1 != 0 ] && [ $status2 != 0 ] || fail "a failed load was reported as a start: $outputs"
[ "$(waited broken)" = 1 ] || fail "not one of the two said that it waits: $outputs"
for out in "$work"/broken.[12]; do
  grep -q 'could not be loaded' "$out" && grep -q 'no_such_function' "$out" ||
    fail "a start did not report the failed load: $outputs"
done
[ "$(loads)" = 1 ] || fail "the schema was loaded $(loads) times: $outputs"
status=$(./dev db status || true)
[ "$status" = stopped ] || fail "after a failed load the database is '$status', not stopped"

# Mended: one loads, the other waits for it and finds it running.
mend_load
rm -f "$work/loads"
two_starts fresh
[ $status1 = 0 ] && [ $status2 = 0 ] || fail "a start failed: $outputs"
[ "$(waited fresh)" = 1 ] || fail "not one of the two said that it waits: $outputs"
grep -q '^Development database already running' "$(grep -l "$waiting" "$work"/fresh.[12])" ||
  fail "the start that waited did not find the database running: $outputs"
[ "$(loads)" = 1 ] || fail "the schema was loaded $(loads) times: $outputs"
./dev db status >/dev/null || fail "after the two starts the database is stopped"
# The server the start launched holds no turn: the next start finds it running at once.
later=$(timeout 60 ./dev db start 2>&1) || fail "a later start waited or failed: $later"
[ "$later" = "Development database already running." ] || fail "a later start said: $later"
./dev db check >"$work/check" || fail "the data rules: $(cat "$work/check")"
echo "PASS two ./dev db start at once"
