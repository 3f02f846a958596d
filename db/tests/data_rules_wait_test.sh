#!/usr/bin/env bash
# The data rules never wait silently. The terminals' role holds tblItems locked in a
# transaction it leaves open: the rules say which one they are on, stop within their lock
# timeout with exit status 2, and name the session that holds the lock (its process, its
# application, its role). Once it lets go, they run to the end.
#   data_rules_wait_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" data-rules-wait

admin -d postgres -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel
check() { "$src/db/check.sh" -h "$dir" -p 5432 -U postgres -d ostrel >"$dir/check.txt" 2>&1; }
rules=$(grep -c '^-- check: ' "$src/db/checks.sql")
first=$(sed -n 's/^-- check: //p' "$src/db/checks.sql" | head -n 1)

printf '%s\n' "BEGIN;" "LOCK TABLE tblItems IN ACCESS EXCLUSIVE MODE;" "SELECT pg_sleep(300);" |
  PGAPPNAME=lock_holder terminal -d ostrel >/dev/null 2>&1 &
holder=$!
holder_pid() {
  admin -d ostrel -c "SELECT l.pid FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid
                       WHERE a.application_name = 'lock_holder' AND l.granted
                         AND l.relation = 'public.tblitems'::regclass AND l.mode = 'AccessExclusiveLock'"
}
until pid=$(holder_pid) && [ -n "$pid" ]; do
  kill -0 $holder 2>/dev/null || fail "the role could not lock tblItems"
  sleep 0.2
done

status=0
OSTREL_CHECK_LOCK_TIMEOUT=1s check || status=$?
[ $status = 2 ] || fail "the data rules behind a lock ended with $status: $(cat "$dir/check.txt")"
for text in "rule 1 of $rules: $first ..." "The data rules stopped at rule 1 of $rules ($first): it waited 1s" \
            "process $pid (application 'lock_holder', role $role) holds public.tblitems locked"; do
  grep -qF -- "$text" "$dir/check.txt" || fail "the data rules behind a lock said: $(cat "$dir/check.txt")"
done

admin -d postgres -c "SELECT pg_terminate_backend($pid)" >/dev/null
wait $holder || true
check || fail "the data rules after the lock ended: $(cat "$dir/check.txt")"
grep -qF "rule $rules of $rules: " "$dir/check.txt" && grep -q "^ok      $first$" "$dir/check.txt" ||
  fail "the data rules said: $(cat "$dir/check.txt")"
echo "The data rules named the session whose lock they waited for."
