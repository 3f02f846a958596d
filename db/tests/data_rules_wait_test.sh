#!/usr/bin/env bash
# The data rules never wait silently. The terminals' role holds tblItems locked in a
# transaction it leaves open: the rules say which one they are on, stop within their lock
# timeout with exit status 2, and name the session that holds the lock (its process, its
# application, its role). Once it lets go, they run to the end. In a deadlock with a terminal
# that holds the table they take last and then asks for the first, they stop in their own words,
# naming it, never with the server's raw error.
# What a terminal leaves behind breaks no_transaction_left_open, named and written out: a
# transaction left idle, one whose statement runs (sleeps) holding a row past the tools' bound, its last statement holding U+202E, and a transaction it prepared,
# whose gid holds one, shown as a literal that ROLLBACK PREPARED takes. So does a consignment
# number it wrote with one, kept under no stream.
# Run as a schema's owner that is no superuser, behind a terminal's idle transaction holding a
# counter row: without pg_read_all_stats the rule that judges sessions fails, saying what it
# could not see and why, and so does the lock-holder line of CatchUpAutoIDs; with it, the rule
# names the terminal's transaction, and the line says since when it is open.
#   data_rules_wait_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" data-rules-wait -c max_prepared_transactions=5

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

# ---- A deadlock: a terminal holds a table the rules take last, then asks for the first --------
# The rules take every table in turn (public.schema_tables), so they hold the first while they
# wait for the last; the terminal then waits for the first. The rules' session looks for the
# deadlock (its deadlock_timeout, 10s, well after the terminal asks), the terminal's never does
# while the test runs, so the server ends it by stopping the rules: they stop in their own words,
# naming the terminal, and never with the server's raw error.
writable="SELECT t FROM unnest(public.schema_tables()) WITH ORDINALITY AS s (t, n)
           WHERE has_table_privilege('$role', t, 'UPDATE') ORDER BY n"
first_table=$(admin -d ostrel -c "$writable LIMIT 1")
last_table=$(admin -d ostrel -c "$writable DESC LIMIT 1")
admin -d postgres -c "ALTER ROLE $role SET deadlock_timeout = '10min'"
mkfifo "$dir/deadlock"
PGAPPNAME=deadlock_holder terminal -d ostrel <"$dir/deadlock" >"$dir/deadlock.txt" 2>&1 &
exec 9>"$dir/deadlock"
printf '%s\n' "BEGIN;" "LOCK TABLE $last_table IN ACCESS EXCLUSIVE MODE;" >&9
until pid=$(admin -d ostrel -c "SELECT pid FROM pg_locks WHERE relation = '$last_table'::regclass
                                  AND mode = 'AccessExclusiveLock' AND granted") && [ -n "$pid" ]; do
  sleep 0.1
done
status=0
OSTREL_LOCK_TIMEOUT=120s PGOPTIONS="-c deadlock_timeout=10s" check &
checking=$!
until [ -n "$(admin -d ostrel -c "SELECT pid FROM pg_locks WHERE relation = '$last_table'::regclass AND NOT granted")" ]; do
  kill -0 $checking 2>/dev/null || fail "the data rules ended before they waited for $last_table: $(cat "$dir/check.txt")"
  sleep 0.1
done
echo "LOCK TABLE $first_table IN ACCESS EXCLUSIVE MODE;" >&9
wait $checking || status=$?
[ $status = 2 ] || fail "the data rules in a deadlock ended with $status: $(cat "$dir/check.txt")"
for text in "The data rules stopped at rule 1 of $rules ($first): it waited for a lock that another session holds, while that session waited for one that it held: a deadlock" \
            "process $pid (application 'deadlock_holder', role $role) holds "; do
  grep -qF -- "$text" "$dir/check.txt" || fail "the data rules in a deadlock said: $(cat "$dir/check.txt")"
done
! grep -q -e 'deadlock detected' -e '40P01' "$dir/check.txt" ||
  fail "the data rules in a deadlock showed the server's error: $(cat "$dir/check.txt")"
exec 9>&-
wait
admin -d postgres -c "ALTER ROLE $role RESET deadlock_timeout"

# ---- What a terminal left, written out -------------------------------------------------------
rlo=$'\u202e'
raw() { LC_ALL=C grep -q -e $'\x1b' -e $'\x07' -e "$rlo" "$1"; }
mkfifo "$dir/idle"
# left_idle DATABASE SQL: a terminal (idle_terminal) runs SQL in a transaction it leaves idle,
# fed through file descriptor 9 until that closes; idle is its process.
left_idle() {
  PGAPPNAME=idle_terminal terminal -d "$1" <"$dir/idle" >/dev/null 2>&1 &
  exec 9>"$dir/idle"
  printf '%s\n' "BEGIN;" "$2" >&9
  until idle=$(admin -d "$1" -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'idle_terminal'
                                   AND state = 'idle in transaction'") && [ -n "$idle" ]; do
    sleep 0.2
  done
}
left_idle ostrel "SELECT 'left$rlo open' AS said;"
printf '%s\n' "BEGIN;" "CREATE TABLE session_objects.held (a int);" "PREPARE TRANSACTION 'kept$rlo';" | terminal -d ostrel
terminal -d ostrel -c "INSERT INTO tblSales (SaleXID, SaleRef, SaleRefStreamID) VALUES (990001, 'C9${rlo}1', -1)"
status=0
check || status=$?
[ $status = 1 ] || fail "the data rules with a transaction left open ended with $status: $(cat "$dir/check.txt")"
! raw "$dir/check.txt" || fail "the data rules printed what a terminal wrote raw: $(cat -v "$dir/check.txt")"
for text in "BROKEN no_transaction_left_open (2 rows)" "BROKEN consignment_number_in_a_stream (1 rows)" \
            " $idle | | idle_terminal | $role | idle in transaction | 20" "| SELECT 'left\u202E open' AS said;" \
            " | E'kept\xE2\x80\xAE' | | $role | prepared | 20" " 990001 | C9\u202E1 | -1"; do
  # The table's columns, one space apart.
  tr -s ' ' <"$dir/check.txt" | grep -qF -- "$text" ||
    fail "the data rules did not say $text: $(cat -v "$dir/check.txt")"
done
exec 9>&-
# The gid as the rule shows it, pasted as it stands, ends the prepared transaction.
gid=$(sed -n "s/^ *| \(E'kept[^|]*'\) *|.*prepared.*/\1/p" "$dir/check.txt")
admin -d ostrel -c "ROLLBACK PREPARED $gid" -c "DELETE FROM tblSales WHERE SaleXID = 990001" ||
  fail "ROLLBACK PREPARED did not take the gid the rule showed: $gid"
wait
check || fail "the data rules once the terminal's transactions went: $(cat "$dir/check.txt")"

# ---- A transaction that runs, holding a row: judged by how long it is open, not by its state --
printf '%s\n' "BEGIN;" "SELECT TableName FROM tblAutoIDMeta WHERE TableName = 'Session' FOR UPDATE;" \
  "SELECT pg_sleep(600);" | PGAPPNAME=busy_terminal terminal -d ostrel >/dev/null 2>&1 &
busy=$!
until busy_pid=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'busy_terminal'
                                       AND state = 'active' AND query LIKE '%pg_sleep%'") && [ -n "$busy_pid" ]; do
  kill -0 $busy 2>/dev/null || fail "the busy terminal ended"
  sleep 0.2
done
# BOUND|STATUS|WHAT THE RULE SAYS: within the tools' bound it is a transaction at work; past it,
# one left open, though its statement still runs.
while IFS='|' read -r bound expected text; do
  # A case that finds it left open waits until it is open longer than the bound.
  until [ "$expected" = 0 ] || [ "$(admin -d ostrel -c "SELECT clock_timestamp() - xact_start > '$bound'::interval
                                                         FROM pg_stat_activity WHERE pid = $busy_pid")" != f ]; do
    sleep 0.2
  done
  status=0
  OSTREL_LOCK_TIMEOUT=$bound check || status=$?
  [ "$status" = "$expected" ] && tr -s ' ' <"$dir/check.txt" | grep -qF -- "$text" ||
    fail "the data rules with a $bound bound beside a running transaction ended with $status: $(cat "$dir/check.txt")"
done <<CASES
5min|0|ok no_transaction_left_open
2s|1| $busy_pid | | busy_terminal | $role | active | 20
CASES
admin -d postgres -c "SELECT pg_terminate_backend($busy_pid)" >/dev/null
wait $busy || true

# ---- As a schema's owner that is no superuser ------------------------------------------------
admin -d postgres -c "CREATE ROLE keeper LOGIN" -c "CREATE DATABASE owned OWNER keeper"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U keeper -d owned 2>/dev/null
as_keeper() { "$src/db/check.sh" -h "$dir" -p 5432 -U keeper -d owned >"$dir/check.txt" 2>&1; }
catch_up() {  # CatchUpAutoIDs as keeper, with psql alone, behind the terminal's counter row
  psql -X -h "$dir" -p 5432 -U keeper -d owned -c "SET lock_timeout = '1s'" -c "SELECT CatchUpAutoIDs()" \
    >"$dir/catch_up.txt" 2>&1 && fail "CatchUpAutoIDs passed a counter row held: $(cat "$dir/catch_up.txt")"
  grep -qF "process $idle (application 'idle_terminal', role $role) has written or locked rows$1" "$dir/catch_up.txt" ||
    fail "CatchUpAutoIDs as keeper said: $(cat "$dir/catch_up.txt")"
}
left_idle owned "SELECT TableName FROM tblAutoIDMeta WHERE TableName = 'Session' FOR UPDATE;"
status=0
as_keeper || status=$?
[ $status = 2 ] || fail "the data rules as keeper, blind to the terminal's session, ended with $status: $(cat "$dir/check.txt")"
! grep -q '^ok *no_transaction_left_open' "$dir/check.txt" && grep -q '^ok *carton_on_one_pallet' "$dir/check.txt" ||
  fail "the data rules as keeper said: $(cat "$dir/check.txt")"
for text in "NOT SEEN no_transaction_left_open: role keeper may not read the state of other roles' sessions" \
            "nor a member of pg_read_all_stats" "GRANT pg_read_all_stats TO keeper" \
            "  process $idle (application 'idle_terminal', role $role)"; do
  grep -qF -- "$text" "$dir/check.txt" || fail "the data rules as keeper did not say $text: $(cat "$dir/check.txt")"
done
catch_up " (when its transaction began is hidden from role keeper, which is neither a superuser nor a member of pg_read_all_stats)"
# With the right that ADMINISTRATION.md's install grants the owner, the rule sees the session.
admin -d postgres -c "GRANT pg_read_all_stats TO keeper"
status=0
as_keeper || status=$?
[ $status = 1 ] && tr -s ' ' <"$dir/check.txt" | grep -qF " $idle | | idle_terminal | $role | idle in transaction | 20" &&
  ! grep -q 'NOT SEEN' "$dir/check.txt" || fail "the data rules as keeper with the right said ($status): $(cat "$dir/check.txt")"
catch_up " in a transaction open since 20"
exec 9>&-
wait
echo "The data rules named the session whose lock they waited for, and what a terminal left, written out."
