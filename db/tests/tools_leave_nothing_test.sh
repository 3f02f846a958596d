#!/usr/bin/env bash
# A tool ended any way leaves nothing behind: the load, waiting behind a transaction it must
# outlast, is ended by SIGKILL, SIGTERM or SIGHUP of its own process, by its terminal closing
# (SIGHUP to its process group), or by its own psql killed; within a few seconds none of its
# processes is left, none of its sessions is open and its folder is gone, and where its psql was
# killed it says that the load was not kept. The statements given to db/admin_psql.sh are one
# transaction: the second stopped behind a terminal's lock keeps nothing of the first.
#   tools_leave_nothing_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" leave-nothing
keeper_pack_house
export TMPDIR=$dir/tmp
mkdir -p "$TMPDIR"
chmod 777 "$TMPDIR"

# ---- Several statements: all or nothing ----------------------------------------------------------
before=$(admin -d ostrel -c "SELECT JAZSignIn FROM tblSharedGlobal")
terminal -d ostrel -c "BEGIN" -c "SELECT 1 FROM tblNumberStreams FOR UPDATE" -c "SELECT pg_sleep(30)" >/dev/null 2>&1 &
holder=$!
until [ -n "$(admin -d ostrel -c "SELECT 1 FROM pg_stat_activity WHERE usename = '$role' AND query LIKE '%pg_sleep%'")" ]; do
  sleep 0.1
done
status=0
(cd "$src" && OSTREL_LOCK_TIMEOUT=1s db/admin_psql.sh -h "$dir" -p 5432 -U keeper -d ostrel \
   -c "UPDATE tblSharedGlobal SET JAZSignIn = 1 - JAZSignIn" -c "UPDATE tblNumberStreams SET _NextNum = _NextNum") \
  >"$dir/statements.txt" 2>&1 || status=$?
kill "$holder" 2>/dev/null || true
admin -d postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '$role'" >/dev/null
[ $status = 2 ] || fail "db/admin_psql.sh behind the lock ended with $status: $(cat "$dir/statements.txt")"
[ "$(admin -d ostrel -c "SELECT JAZSignIn FROM tblSharedGlobal")" = "$before" ] ||
  fail "the first statement was kept though the second stopped: $(cat "$dir/statements.txt")"

# ---- The load ended each way ---------------------------------------------------------------------
# left DATABASE: what of the load into DATABASE is left (processes, sessions, folders), one line each.
left() {
  pgrep -af -- "-U keeper -d $1( |\$)" || true
  admin -d postgres -c "SELECT 'session ' || pid FROM pg_stat_activity WHERE datname = '$1' AND usename = 'keeper'"
  ls -A "$TMPDIR"
}
# A transaction open in the database, which the load waits to outlast.
hold() {
  admin -d postgres -c "CREATE DATABASE $1 OWNER keeper"
  admin -d "$1" -c "BEGIN" -c "CREATE TEMP TABLE held (a int)" -c "SELECT pg_sleep(120)" >/dev/null 2>&1 &
  until [ -n "$(admin -d postgres -c "SELECT 1 FROM pg_stat_activity WHERE datname = '$1' AND backend_xid IS NOT NULL")" ]; do
    sleep 0.1
  done
}
# HOW: kill the tool with a signal; hup-group: its process group, as a terminal closing does;
# psql: its loading psql with SIGKILL.
n=0
for how in KILL TERM HUP hup-group psql; do
  n=$((n + 1))
  db=ended_$n
  hold $db
  OSTREL_LOCK_TIMEOUT=100s setsid "$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U keeper -d $db \
    >"$dir/load-$n.txt" 2>&1 &
  load=$!
  # Once the loading transaction's check waits for the one held, between its looks (the check's
  # text is longer than what pg_stat_activity keeps of a query, so it is known by its start; the
  # load's first step runs the same check, which waits for nothing).
  waiting=
  for _ in $(seq 600); do
    waiting=$(admin -d postgres -c "SELECT 1 FROM pg_stat_activity WHERE datname = '$db' AND usename = 'keeper'
                                     AND state = 'active' AND query LIKE 'DO \$check\$%' AND wait_event = 'PgSleep'")
    [ -z "$waiting" ] || break
    sleep 0.1
  done
  [ -n "$waiting" ] || fail "the load never waited for the open transaction: $(cat "$dir/load-$n.txt")"
  kill -0 "$load" 2>/dev/null || fail "the load ended before it was ended by $how: $(cat "$dir/load-$n.txt")"
  case $how in
    hup-group) kill -HUP -- -"$load" ;;
    psql) kill -KILL "$(pgrep -f -- "--single-transaction.* -d $db( |\$)" | head -n1)" ;;
    *) kill -"$how" "$load" ;;
  esac
  for _ in $(seq 50); do
    [ -z "$(left $db)" ] && break
    sleep 0.1
  done
  [ -z "$(left $db)" ] || fail "the load ended by $how left, 5 s later: $(left $db)"
  if [ $how = psql ]; then
    wait "$load" && fail "the load went on past its psql killed: $(cat "$dir/load-$n.txt")"
    said "$dir/load-$n.txt" "the load whose psql was killed" "The load: its psql was ended by signal 9" \
      "nothing of them was kept"
  fi
  [ -z "$(admin -d $db -c "SELECT 1 FROM pg_class WHERE relname = 'tblitems'")" ] || fail "the load ended by $how was kept"
  admin -d postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '$db'" >/dev/null
done
echo "the tools ended every way left nothing, and the statements given were all or nothing"
