#!/usr/bin/env bash
# The administrator's tools wait for other sessions within one bound for the whole run, even
# where terminals hold what they wait for in turn, each before the last lets go: one statement
# of db/admin_psql.sh (sign-in switched on behind rows locked FOR SHARE), a rule of
# db/check.sh (behind the tables it reads, held locked) and the take-back of
# db/terminal_role.sql run by hand (behind the role's own settings and a grant on its own
# table, changed in open transactions). Each holder alone lets go within the bound, all of them
# only well past it: each tool stops (not 0) within its bound, having changed nothing, and
# names a holder that still holds. A statement behind an advisory lock a terminal holds (the
# key of a pallet on the open pallets' list) stops naming that terminal, and what the lock is.
#   waits_in_turn_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" waits-in-turn

admin -d postgres -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel
said() {  # FILE WHAT TEXT...: FILE holds each TEXT
  local file=$1 what=$2 text
  shift 2
  for text in "$@"; do grep -qF -- "$text" "$file" || fail "$what said: $(cat "$file")"; done
}

# in_turns SQL...: one terminal for each SQL (application turn_1, turn_2, ...), each running it
# in a transaction it leaves open; once the tool that stops (below) waits, the k-th lets go 2k
# seconds later (rolled back). last: the process of the one that lets go last.
in_turns() {
  local k=0 sql
  for sql in "$@"; do
    k=$((k + 1))
    printf '%s\n' "BEGIN;" "$sql" "SELECT pg_sleep(1000);" | PGAPPNAME=turn_$k terminal -d ostrel >/dev/null 2>&1 &
  done
  until [ "$(admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity
                                  WHERE application_name LIKE 'turn_%' AND wait_event = 'PgSleep'")" = $k ]; do
    sleep 0.1
  done
  last=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'turn_$k'")
  turns=$#
}
let_go_in_turns() {
  local k pid
  for ((k = 1; k <= turns; k++)); do
    pid=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'turn_$k'")
    (sleep $((2 * k)) && admin -d postgres -c "SELECT pg_terminate_backend($pid)" >/dev/null) &
  done
}
turns_over() {  # every holder gone
  wait
  until [ "$(admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity WHERE application_name LIKE 'turn_%'")" = 0 ]; do
    sleep 0.1
  done
}
# stops WHAT COMMAND...: COMMAND, with a bound of 3s, ends with a status not 0, within a time
# short of the last holder's turn, naming it; its output in $dir/out.txt. The holders' turns
# start once it waits for one of them (or has ended), however long it took to start.
stops() {
  local what=$1 status=0 run
  shift
  (cd "$src" && OSTREL_LOCK_TIMEOUT=3s timeout 120 "$@") >"$dir/out.txt" 2>&1 &
  run=$!
  until [ -n "$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity
                                     WHERE wait_event_type = 'Lock' AND application_name NOT LIKE 'turn_%'")" ]; do
    kill -0 $run 2>/dev/null || break
    sleep 0.1
  done
  let_go_in_turns
  wait $run || status=$?
  [ $status != 0 ] && [ $status != 124 ] || fail "$what behind holders in turn ended with $status: $(cat "$dir/out.txt")"
  said "$dir/out.txt" "$what" "it waited 3s for a lock that another session holds" \
    "process $last (application 'turn_3', role $role)"
}

# ---- db/admin_psql.sh: a row locked FOR SHARE by one terminal after another ------------------
sign_in() { admin -d ostrel -c "SELECT JAZSignIn FROM tblSharedGlobal"; }
admin -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 0"
share="SELECT 1 FROM tblSharedGlobal FOR SHARE;"
in_turns "$share" "$share" "$share"
stops "switching sign-in on" env PGHOST="$dir" PGPORT=5432 PGUSER=postgres \
  db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 1"
said "$dir/out.txt" "switching sign-in on" "The statement stopped: it waited 3s" "has written or locked rows"
turns_over
[ "$(sign_in)" = 0 ] || fail "sign-in was switched on behind the holders"

# ---- db/check.sh: the tables of the first rule, each held by one terminal ------------------
rules=$(grep -c '^-- check: ' "$src/db/checks.sql")
first=$(sed -n 's/^-- check: //p' "$src/db/checks.sql" | head -n 1)
in_turns "LOCK TABLE tblSummItemsBase IN ACCESS EXCLUSIVE MODE;" "LOCK TABLE tblItems IN ACCESS EXCLUSIVE MODE;" \
  "LOCK TABLE tblSummItems IN ACCESS EXCLUSIVE MODE;"
stops "the data rules" db/check.sh -h "$dir" -p 5432 -U postgres -d ostrel
said "$dir/out.txt" "the data rules" "The data rules stopped at rule 1 of $rules ($first)" \
  "holds public.tblsummitems locked (AccessExclusiveLock)"
! grep -q '^ok' "$dir/out.txt" || fail "the data rules said ok behind the holders: $(cat "$dir/out.txt")"
turns_over

# ---- db/terminal_role.sql by hand: the role's settings and a grant on its own table ----------
# Each is on file, for the file to take back; each holder changes one again in an open
# transaction, which the take-back then waits for.
terminal -d ostrel -c "CREATE TABLE session_objects.kept (a int)" -c "GRANT SELECT ON session_objects.kept TO PUBLIC" \
  -c "ALTER ROLE $role SET work_mem = '1MB'" -c "ALTER ROLE $role IN DATABASE ostrel SET work_mem = '1MB'"
settings() { admin -d ostrel -c "SELECT string_agg(array_to_string(setconfig, ','), ';') FROM pg_db_role_setting
                                  WHERE setrole = '$role'::regrole"; }
in_turns "GRANT UPDATE ON session_objects.kept TO PUBLIC;" "ALTER ROLE $role SET work_mem = '2MB';" \
  "ALTER ROLE $role IN DATABASE ostrel SET work_mem = '2MB';"
stops "the grants file" psql -X -v ON_ERROR_STOP=1 -v terminal_role="$role" -h "$dir" -p 5432 -U postgres -d ostrel \
  -f db/terminal_role.sql
said "$dir/out.txt" "the grants file" "stopped before granting the terminals' role $role: it waited 3s"
turns_over
[ "$(settings)" = "work_mem=1MB;work_mem=1MB" ] || fail "the grants file that stopped changed the settings: $(settings)"
[[ $(admin -d ostrel -c "SELECT relacl FROM pg_class WHERE oid = 'session_objects.kept'::regclass") == *"=r/$role"* ]] ||
  fail "the grants file that stopped took back the grant"

# ---- An advisory lock: the key of pallet 100601 on the open pallets' list --------------------
# A terminal takes it alone and sits idle; a summary put again onto that pallet waits for it.
mkfifo "$dir/pallet"
PGAPPNAME=pallet_holder terminal -d ostrel <"$dir/pallet" >/dev/null 2>&1 &
exec 9>"$dir/pallet"
echo "SELECT pg_advisory_lock(hashtext('tblOpenPallets pallet'), 100601);" >&9
until holder=$(admin -d ostrel -c "SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND objid = 100601 AND granted") &&
      [ -n "$holder" ]; do
  sleep 0.1
done
status=0
(cd "$src" && OSTREL_LOCK_TIMEOUT=1s PGHOST="$dir" PGPORT=5432 PGUSER=postgres timeout 120 \
   db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "UPDATE tblSummItems SET ItemXID = ItemXID WHERE SummaryXID = 100801") \
  >"$dir/out.txt" 2>&1 || status=$?
[ $status = 2 ] || fail "the statement behind an advisory lock ended with $status: $(cat "$dir/out.txt")"
said "$dir/out.txt" "the statement behind an advisory lock" "The statement stopped: it waited 1s" \
  "process $holder (application 'pallet_holder', role $role) holds advisory lock ($(admin -d ostrel -c "SELECT hashtext('tblOpenPallets pallet')"), 100601) (ExclusiveLock): the key of pallet 100601 on the open pallets' list, which a write that puts a summary onto the pallet takes shared"
! grep -q 'nobody holds it' "$dir/out.txt" || fail "the statement behind an advisory lock named nobody: $(cat "$dir/out.txt")"
exec 9>&-
wait
echo "The administrator's tools stopped within one bound behind holders in turn, naming them; an advisory lock's holder was named with what the lock is."
