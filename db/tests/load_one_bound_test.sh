#!/usr/bin/env bash
# The load waits within one bound for its whole run, its grants included, and its stop names only
# who keeps it waiting. A terminal's transaction is open in the database to load, and lets go
# 8s before the bound runs out; another terminal holds the role's own setting changed in
# an open transaction in another database, which the grants' take-back then waits for; another
# role's transaction, prepared in a third database, holds catalogs every database shares but
# nothing the load waits for. The load stops (not 0) at its bound, or at once where it comes to
# the grants' wait past its bound (loading takes its time on a busy machine), having loaded
# nothing and changed no setting, naming the terminal that holds the setting, and not the
# prepared transaction.
#   load_one_bound_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" load-one-bound -c max_prepared_transactions=5

admin -d postgres -c "CREATE DATABASE ostrel" -c "CREATE DATABASE ostrel2" -c "CREATE ROLE other LOGIN" \
  -c "CREATE DATABASE third OWNER other" -c "ALTER ROLE $role SET work_mem = '1MB'"
settings() { admin -d postgres -c "SELECT string_agg(array_to_string(setconfig, ','), ';') FROM pg_db_role_setting
                                    WHERE setrole = '$role'::regrole"; }

# Another role's prepared transaction in a third database: it changed a setting of its own role,
# a row of the catalog every database shares that the grants wait on, but another row.
psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U other -d third -c "ALTER ROLE other SET work_mem = '2MB'" \
  -c "BEGIN" -c "ALTER ROLE other SET work_mem = '4MB'" -c "PREPARE TRANSACTION 'other_prepared'"
# The role's own setting, changed in an open transaction in ostrel.
printf '%s\n' "BEGIN;" "ALTER ROLE $role SET work_mem = '3MB';" "SELECT pg_sleep(1000);" |
  PGAPPNAME=setting_holder terminal -d ostrel >/dev/null 2>&1 &
# A transaction open in ostrel2, where the load waits for it first.
printf '%s\n' "BEGIN;" "SELECT txid_current();" "SELECT pg_sleep(1000);" |
  PGAPPNAME=open_writer terminal -d ostrel2 >/dev/null 2>&1 &
until [ "$(admin -d postgres -c "SELECT count(*) FROM pg_stat_activity
                                  WHERE application_name IN ('setting_holder', 'open_writer') AND wait_event = 'PgSleep'")" = 2 ]; do
  sleep 0.1
done
holder=$(admin -d postgres -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'setting_holder'")
writer=$(admin -d postgres -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'open_writer'")

bound=40
started=$(date +%s%3N)
(cd "$src" && OSTREL_LOCK_TIMEOUT=${bound}s timeout 120 db/load.sh --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel2) \
  >"$dir/out.txt" 2>&1 &
load=$!
# The open transaction lets go 8s before the bound runs out: a load that gave its grants what was
# left at the start of its loading transaction would wait there most of a bound again.
left=$((bound * 1000 - 8000 - ($(date +%s%3N) - started)))
[ $left -le 0 ] || sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
admin -d postgres -c "SELECT pg_terminate_backend($writer)" >/dev/null
# When the load was first seen waiting for a lock (the grants, behind the setting): where it comes
# there past its bound, it stops at once.
locked=
while kill -0 $load 2>/dev/null; do
  [ -n "$locked" ] || [ -z "$(admin -d postgres -c "SELECT pid FROM pg_stat_activity WHERE datname = 'ostrel2'
                                                      AND usename = 'postgres' AND wait_event_type = 'Lock'")" ] ||
    locked=$(date +%s%3N)
  sleep 0.1
done
status=0
wait $load || status=$?
ended=$(date +%s%3N)
[ $status != 0 ] && [ $status != 124 ] || fail "the load behind the holders ended with $status: $(cat "$dir/out.txt")"
[ -z "$locked" ] || [ $((ended - locked)) -lt $((locked - started < bound * 1000 ? bound * 1000 - (locked - started) + 8000 : 8000)) ] ||
  fail "the load waited for the setting from $((locked - started))ms after it started until $((ended - started))ms, past its bound of ${bound}s: $(cat "$dir/out.txt")"
said "$dir/out.txt" "the load" "The load stopped, having loaded nothing: it waited ${bound}s for a lock that another session holds" \
  "process $holder (application 'setting_holder', role $role, database ostrel)"
! grep -q other_prepared "$dir/out.txt" || fail "the load named a prepared transaction that holds nothing it waits for: $(cat "$dir/out.txt")"
[ -z "$(admin -d ostrel2 -c "SELECT to_regclass('public.tblitems')")" ] || fail "the load that stopped loaded the schema"
admin -d postgres -c "SELECT pg_terminate_backend($holder)" >/dev/null
admin -d third -c "ROLLBACK PREPARED 'other_prepared'"
[ "$(settings)" = "work_mem=1MB" ] || fail "the load that stopped changed the role's settings: $(settings)"
wait
echo "The load stopped within one bound for its whole run, grants included, naming only who kept it waiting."
