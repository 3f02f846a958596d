#!/usr/bin/env bash
# The administrator's tools never wait without end for a lock the terminals' role holds. The
# grow, behind tblBatches held locked by a terminal's open transaction, and then by a
# transaction it prepared, says which step it is on, stops within its lock timeout (2), adds
# nothing, and names the holder: the session by its process, application and role, the
# prepared transaction by its name and owner. The grants file run by hand, behind the role's
# own setting changed in an open transaction, stops within the bound it sets itself (no setting
# given: 10s) and names the session; so it does, and so does a statement through db/admin_psql.sh,
# where the setting is held from another database (postgres), in an open and in a prepared
# transaction, naming that database. Behind a grant on a table of the role's, named to act on
# the screen, that commits while it waits, it stops saying why, in its own words, the name
# written out, having changed nothing. Once they let go, the grow runs to the end. A load into a
# database where a session holds what the load writes stops within its bound, naming it.
# So do the two statements the administrator runs with psql alone, as ADMINISTRATION.md shows:
# CatchUpAutoIDs() behind a terminal's counter moved on, with no bound set (10s), and the install's
# rows (db/pack_house.sql) behind a terminal's sign-in writing tblSharedGlobal, and behind a
# terminal's row of a key they write, not yet committed, each having changed nothing; and the statements that ADMINISTRATION.md
# runs through db/admin_psql.sh (sign-in switched on, the error log), behind a terminal's row and
# table. The bound is for the whole run: with counter rows held one after another by terminals,
# CatchUpAutoIDs() and the grow wait only for the one held when they started, and go through
# as it lets go, the later terminal waiting for them instead. A grow that goes through shows
# CatchUpAutoIDs' warning for a counter a terminal planted.
#   admin_lock_wait_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" admin-lock-wait -c max_prepared_transactions=5

admin -d postgres -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel
# A small grow: the steps are the full one's.
grow() { timeout 120 "$src/db/grow/grow.sh" --size 40,4,8,4 -h "$dir" -p 5432 -U postgres -d ostrel >"$dir/grow.txt" 2>&1; }
steps=$(grep -c '^-- step: ' "$src/db/grow/grow.sql")
grown() { admin -d ostrel -c "SELECT count(*) FROM tblBatches WHERE BatchXID > 20000000"; }
said() {  # FILE WHAT TEXT...: FILE holds each TEXT
  local file=$1 what=$2 text
  shift 2
  for text in "$@"; do grep -qF -- "$text" "$file" || fail "$what said: $(cat "$file")"; done
}

# hold APP SQL...: the terminals' role runs SQL in a transaction it leaves open, as APP, in
# database $held (ostrel unless set).
held=ostrel
hold() {
  local app=$1
  shift
  printf '%s\n' "BEGIN;" "$@" "SELECT pg_sleep(300);" | PGAPPNAME=$app terminal -d "$held" >/dev/null 2>&1 &
}
# holding APP CONDITION: the process of APP once CONDITION on its pg_stat_activity row a holds.
holding() {
  local pid
  for _ in $(seq 300); do
    pid=$(admin -d "$held" -c "SELECT a.pid FROM pg_stat_activity a WHERE a.application_name = '$1' AND $2")
    [ -n "$pid" ] && { echo "$pid"; return; }
    sleep 0.2
  done
  fail "the terminals' role ($1) never came to hold its lock"
}
# let_go PID: that session ends, and is gone before the test goes on.
let_go() {
  admin -d postgres -c "SELECT pg_terminate_backend($1)" >/dev/null
  until [ -z "$(admin -d postgres -c "SELECT pid FROM pg_stat_activity WHERE pid = $1")" ]; do sleep 0.1; done
}

# ---- The grow behind a terminal's lock ----------------------------------------------------
hold lock_holder "LOCK TABLE tblBatches IN ACCESS EXCLUSIVE MODE;"
pid=$(holding lock_holder "a.wait_event = 'PgSleep'
        AND EXISTS (SELECT FROM pg_locks l WHERE l.pid = a.pid AND l.granted AND l.mode = 'AccessExclusiveLock'
                       AND l.relation = 'public.tblbatches'::regclass)")
status=0
OSTREL_LOCK_TIMEOUT=1s grow || status=$?
[ $status = 2 ] || fail "the grow behind a terminal's lock ended with $status: $(cat "$dir/grow.txt")"
said "$dir/grow.txt" "the grow behind a terminal's lock" "step 1 of $steps: start ..." \
  "The grow stopped at step 1 of $steps (start), having added nothing: it waited 1s for a lock that another session holds" \
  "process $pid (application 'lock_holder', role $role) holds public.tblbatches locked (AccessExclusiveLock)"

# ---- The grants file by hand, behind the role's own setting ----------------------------------
# Its setting, kept, is taken back by the file; changed again in an open transaction, that row
# waits for the transaction.
terminal -d ostrel -c "ALTER ROLE $role SET work_mem = '1MB'"
hold setting_holder "ALTER ROLE $role SET work_mem = '2MB';"
setter=$(holding setting_holder "a.wait_event = 'PgSleep' AND a.backend_xid IS NOT NULL")
grants() {  # as the README runs it by hand, with no setting of the bound in the environment
  (cd "$src" && timeout 120 env -u OSTREL_LOCK_TIMEOUT -u OSTREL_CHECK_LOCK_TIMEOUT \
     psql -X -v ON_ERROR_STOP=1 -v terminal_role="$role" -h "$dir" -p 5432 -U postgres -d ostrel \
          -f db/terminal_role.sql) >"$dir/grants.txt" 2>&1
}
status=0
grants || status=$?
[ $status != 0 ] && [ $status != 124 ] || fail "the grants file behind a lock ended with $status: $(cat "$dir/grants.txt")"
said "$dir/grants.txt" "the grants file behind a lock" \
  "stopped before granting the terminals' role $role: it waited 10s for a lock that another session holds" \
  "process $setter (application 'setting_holder', role $role)"
[ "$(admin -d ostrel -c "SELECT setconfig FROM pg_db_role_setting WHERE setrole = '$role'::regrole")" = "{work_mem=1MB}" ] ||
  fail "the grants file that stopped changed the role's settings"
let_go "$setter"
let_go "$pid"

# ---- The role's own setting held from another database ---------------------------------------
# The roles' settings are a catalog that every database shares: a terminal connected to postgres
# (a server without the install's pg_hba.conf lines lets it) holds the role's setting row there,
# in an open transaction, then in a transaction it prepared there. The grants file, run in
# ostrel, stops naming that holder and its database, never "(none any more)", having changed
# nothing; so does a statement of the administrator's through db/admin_psql.sh.
settings_held_by() {  # WHAT NAMED...: the grants file, then db/admin_psql.sh, name each of NAMED
  local what=$1 status=0
  shift
  grants || status=$?
  [ $status != 0 ] && [ $status != 124 ] || fail "the grants file behind $what ended with $status: $(cat "$dir/grants.txt")"
  said "$dir/grants.txt" "the grants file behind $what" \
    "stopped before granting the terminals' role $role: it waited 10s for a lock that another session holds" "$@"
  ! grep -qF '(none any more)' "$dir/grants.txt" || fail "the grants file behind $what named nobody: $(cat "$dir/grants.txt")"
  status=0
  (cd "$src" && OSTREL_LOCK_TIMEOUT=1s timeout 120 db/admin_psql.sh -h "$dir" -p 5432 -U postgres -d ostrel \
     -c "ALTER ROLE $role RESET work_mem") >"$dir/statement.txt" 2>&1 || status=$?
  [ $status != 0 ] && [ $status != 124 ] || fail "db/admin_psql.sh behind $what ended with $status: $(cat "$dir/statement.txt")"
  said "$dir/statement.txt" "db/admin_psql.sh behind $what" \
    "The statement stopped: it waited 1s for a lock that another session holds" "$@"
  [ "$(admin -d ostrel -c "SELECT setconfig FROM pg_db_role_setting WHERE setrole = '$role'::regrole")" = "{work_mem=1MB}" ] ||
    fail "the grants file or the statement that stopped behind $what changed the role's settings"
}
held=postgres
hold other_database "ALTER ROLE $role SET work_mem = '3MB';"
setter=$(holding other_database "a.wait_event = 'PgSleep' AND a.backend_xid IS NOT NULL")
held=ostrel
settings_held_by "a session in postgres" \
  "process $setter (application 'other_database', role $role, database postgres) holds pg_db_role_setting locked (RowExclusiveLock); has written or locked rows in a transaction open since "
let_go "$setter"
printf '%s\n' "BEGIN;" "ALTER ROLE $role SET work_mem = '3MB';" "PREPARE TRANSACTION 'settings held';" | terminal -d postgres
settings_held_by "a transaction prepared in postgres" \
  "prepared transaction E'settings\x20held' (owner $role, database postgres, prepared at " \
  "holds pg_db_role_setting locked (RowExclusiveLock); has written or locked rows"
admin -d postgres -c "ROLLBACK PREPARED 'settings held'"

# ---- The grants file by hand, behind a grant that commits while it waits -------------------
# A table of the role's sessions named to act on the screen, open to PUBLIC; another session
# grants on it in an open transaction, and commits once the file's take-back waits for it: the
# take-back fails on the row that changed meanwhile. The file stops in its own words, with the
# name written out and no CONTEXT of the server's, having changed nothing.
weird='U&"W\001B]0;PWNED\0007\001B[2J\202E"'
terminal -d ostrel -c "CREATE TABLE session_objects.$weird (a int)" -c "GRANT SELECT ON session_objects.$weird TO PUBLIC"
rights() { admin -d ostrel -c "SELECT relacl FROM pg_class WHERE relname = U&'W\001B]0;PWNED\0007\001B[2J\202E'"; }
before=$(rights)
mkfifo "$dir/granter"
PGAPPNAME=granter terminal -d ostrel <"$dir/granter" >/dev/null 2>&1 &
exec 9>"$dir/granter"
printf '%s\n' "BEGIN;" "GRANT DELETE ON session_objects.$weird TO PUBLIC;" >&9
granter=$(holding granter "a.state = 'idle in transaction' AND a.backend_xid IS NOT NULL")
PGAPPNAME=grants_file grants &
grants_run=$!
holding grants_file "a.wait_event_type = 'Lock'" >/dev/null
printf '%s\n' "COMMIT;" >&9
exec 9>&-
status=0
wait $grants_run || status=$?
[ $status != 0 ] && [ $status != 124 ] || fail "the grants file behind a grant ended with $status: $(cat "$dir/grants.txt")"
! LC_ALL=C grep -q -e $'\x1b' -e $'\x07' -e $'\u202e' "$dir/grants.txt" ||
  fail "the grants file printed a name raw: $(cat -v "$dir/grants.txt")"
! grep -q 'CONTEXT' "$dir/grants.txt" || fail "the grants file printed the server's CONTEXT: $(cat "$dir/grants.txt")"
said "$dir/grants.txt" "the grants file behind a grant" \
  "stopped before granting the terminals' role $role, having changed nothing: another session changed the rights it was taking back" \
  "REVOKE SELECT ON TABLE session_objects.\"W\x1B]0;PWNED\x07\x1B[2J\u202E\" FROM PUBLIC" "Run this file again."
[ "$(rights)" != "$before" ] || fail "the other session's grant did not commit"
[[ $(rights) == *"=rd/$role"* ]] || fail "the grants file that stopped changed the table's rights: $(rights)"
[ "$(admin -d ostrel -c "SELECT setconfig FROM pg_db_role_setting WHERE setrole = '$role'::regrole")" = "{work_mem=1MB}" ] ||
  fail "the grants file that stopped changed the role's settings"

# ---- The grow behind a prepared transaction's lock -----------------------------------------
printf '%s\n' "BEGIN;" "LOCK TABLE tblBatches IN ACCESS EXCLUSIVE MODE;" "PREPARE TRANSACTION 'kept by a terminal';" |
  terminal -d ostrel
status=0
OSTREL_LOCK_TIMEOUT=1s grow || status=$?
[ $status = 2 ] || fail "the grow behind a prepared transaction ended with $status: $(cat "$dir/grow.txt")"
said "$dir/grow.txt" "the grow behind a prepared transaction" \
  "prepared transaction E'kept\x20by\x20a\x20terminal' (owner $role, prepared at " "holds public.tblbatches locked"
admin -d ostrel -c "ROLLBACK PREPARED 'kept by a terminal'"
[ "$(grown)" = 0 ] || fail "a grow that stopped added batches"

# ---- Counter rows held one after another ---------------------------------------------------
# in_turn WHAT COMMAND...: a terminal holds the counter row Session; COMMAND (as application
# in_turn) starts and waits for it; a second terminal then asks for another counter row, and the
# first lets go. COMMAND must go through, the second terminal's row never having kept it waiting
# (held one after another, each row in turn would have cost it the bound again).
in_turn() {
  local what=$1 first second run status=0
  shift
  hold first_row "SELECT TableName FROM tblAutoIDMeta WHERE TableName = 'Session' FOR UPDATE;"
  first=$(holding first_row "a.wait_event = 'PgSleep'")
  PGAPPNAME=in_turn "$@" >"$dir/in_turn.txt" 2>&1 &
  run=$!
  holding in_turn "a.wait_event_type = 'Lock'" >/dev/null
  hold second_row "SELECT TableName FROM tblAutoIDMeta WHERE TableName = 'tblItems' FOR UPDATE;"
  second=$(holding second_row "(a.wait_event = 'PgSleep' OR a.wait_event_type = 'Lock')")
  let_go "$first"
  wait $run || status=$?
  [ $status = 0 ] || fail "$what behind counter rows held in turn ended with $status: $(cat "$dir/in_turn.txt")"
  let_go "$second"
}
in_turn CatchUpAutoIDs psql -X -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d ostrel \
  -c "SET lock_timeout = '60s'" -c "SELECT CatchUpAutoIDs()"
# The grow, with a counter a terminal planted (as an earlier version's grants let it): its warning
# shows, written out, once it goes through.
admin -d ostrel -c "INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn) VALUES (E'planted\x1B[2J', 'x', 'x')"
in_turn "the grow" env OSTREL_LOCK_TIMEOUT=60s timeout 300 "$src/db/grow/grow.sh" --size 40,4,8,4 -h "$dir" -p 5432 \
  -U postgres -d ostrel
said "$dir/in_turn.txt" "the grow" "step $steps of $steps: " \
  "CatchUpAutoIDs: the counter 'planted\x1B[2J' names no integer key column of the schema's tables; passed over"
[ "$(grown)" = 4 ] || fail "the grow added $(grown) batches, not 4"

# ---- Nobody holds anything: the grants run to the end -----------------------------------------
[ "$(grown)" = 4 ] || fail "the grow added $(grown) batches, not 4"
grants || fail "the grants file once the locks went: $(cat "$dir/grants.txt")"
admin -d ostrel -c "DELETE FROM tblAutoIDMeta WHERE TableName LIKE 'planted%'"
"$src/db/check.sh" -h "$dir" -p 5432 -U postgres -d ostrel >"$dir/check.txt" 2>&1 ||
  fail "the grown database breaks a data rule: $(cat "$dir/check.txt")"
# ---- The administrator's statements by hand, as ADMINISTRATION.md shows them ----------------
# by_hand COMMAND...: psql as the document runs it, from the checkout, with no bound set in the
# environment but what COMMAND sets (env NAME=VALUE psql ...), its output in $dir/by_hand.txt.
by_hand() {
  (cd "$src" && timeout 120 env -u OSTREL_LOCK_TIMEOUT -u OSTREL_CHECK_LOCK_TIMEOUT "$@") >"$dir/by_hand.txt" 2>&1
}
# stops_by_hand WHAT TABLE STOPPED COMMAND...: behind TABLE held locked by a terminal's open
# transaction, COMMAND run by_hand ends within its bound, saying STOPPED and naming the holder,
# which then lets go. stops_behind WHAT SQL HOLDS STOPPED COMMAND...: the same behind a terminal
# that ran SQL in its open transaction, named as holding HOLDS.
stops_by_hand() {
  local what=$1 table=$2
  shift 2
  stops_behind "$what" "LOCK TABLE $table IN ACCESS EXCLUSIVE MODE;" \
    "holds public.${table,,} locked (AccessExclusiveLock)" "$@"
}
stops_behind() {
  local what=$1 sql=$2 holds=$3 stopped=$4 pid status=0
  shift 4
  hold table_holder "$sql"
  pid=$(holding table_holder "a.wait_event = 'PgSleep'")
  by_hand "$@" || status=$?
  [ $status != 0 ] && [ $status != 124 ] || fail "$what behind a lock ended with $status: $(cat "$dir/by_hand.txt")"
  said "$dir/by_hand.txt" "$what behind a lock" "$stopped" "process $pid (application 'table_holder', role $role) $holds"
  let_go "$pid"
}
# CatchUpAutoIDs behind a counter a terminal moved on, not yet committed, with no bound set: a
# counter it would move stays. (The terminals' role may lock no counter or setting whole.)
counter() { admin -d ostrel -c "SELECT LastID FROM tblAutoIDMeta WHERE TableName = 'tblBatches'"; }
admin -d ostrel -c "UPDATE tblAutoIDMeta SET LastID = 0 WHERE TableName = 'tblBatches'"
catch_up=(psql -X -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d ostrel -c "SELECT CatchUpAutoIDs()")
stops_behind CatchUpAutoIDs "UPDATE tblAutoIDMeta SET LastID = LastID + 1 WHERE TableName = 'Session';" \
  "holds public.tblautoidmeta locked (RowExclusiveLock)" \
  "CatchUpAutoIDs stopped, having moved no counter: it waited 10s for a lock that another session holds" "${catch_up[@]}"
[ "$(counter)" = 0 ] || fail "CatchUpAutoIDs that stopped moved the counter to $(counter)"
by_hand "${catch_up[@]}" || fail "CatchUpAutoIDs once the lock went: $(cat "$dir/by_hand.txt")"
[ "$(counter)" -gt 0 ] || fail "CatchUpAutoIDs left the counter at $(counter)"

# The install's rows, into a database loaded without the demo's, behind a terminal's sign-in
# writing tblSharedGlobal: they write nothing, within the bound OSTREL_LOCK_TIMEOUT sets.
admin -d postgres -c "CREATE DATABASE install"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d install
held=install
users() { admin -d install -c "SELECT count(*) FROM tblUsers"; }
rows=(env OSTREL_LOCK_TIMEOUT=1s
      psql -X -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d install --single-transaction -f db/pack_house.sql)
stops_behind "the install's rows" "UPDATE tblSharedGlobal SET DefJazUser = 'packer';" \
  "holds public.tblsharedglobal locked (RowExclusiveLock)" \
  "The pack-house's rows stopped, having written nothing: it waited 1s for a lock that another session holds" "${rows[@]}"
[ "$(users)" = 0 ] || fail "the install's rows that stopped wrote $(users) users"
# Behind a terminal's row of the same key, not yet committed: not psql's bare lock timeout.
stops_behind "the install's rows" "INSERT INTO tblBatches (BatchXID) VALUES (1);" \
  "holds public.tblbatches locked (RowExclusiveLock)" \
  "The pack-house's rows stopped, having written nothing: it waited 1s for a lock that another session holds" "${rows[@]}"
[ "$(users)" = 0 ] || fail "the install's rows that stopped wrote $(users) users"
by_hand "${rows[@]}" || fail "the install's rows once the lock went: $(cat "$dir/by_hand.txt")"
[ "$(users)" = 1 ] || fail "the install's rows wrote $(users) users, not 1"

# ---- ADMINISTRATION.md's statements through db/admin_psql.sh ----------------------------------
# Sign-in switched on (step 5) behind a terminal's change of the same row, as the document writes
# it, on the install database; the error-log query behind the table held locked.
sign_in=$(grep -m 1 -F 'db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 1"' \
            "$src/ADMINISTRATION.md") || fail "ADMINISTRATION.md switches sign-in on otherwise"
statement=(env OSTREL_LOCK_TIMEOUT=1s PGHOST="$dir" PGPORT=5432 PGUSER=postgres bash -c)
sign_in=${sign_in//-d ostrel/-d install}
stops_behind "switching sign-in on" "UPDATE tblSharedGlobal SET DefJazUser = DefJazUser;" \
  "holds public.tblsharedglobal locked (RowExclusiveLock); has written or locked rows in a transaction open since" \
  "The statement stopped: it waited 1s for a lock that another session holds" "${statement[@]}" "$sign_in"
[ "$(admin -d install -c "SELECT JAZSignIn FROM tblSharedGlobal")" = 0 ] || fail "sign-in was switched on behind a lock"
by_hand "${statement[@]}" "$sign_in" || fail "switching sign-in on: $(cat "$dir/by_hand.txt")"
[ "$(admin -d install -c "SELECT JAZSignIn FROM tblSharedGlobal")" = 1 ] || fail "sign-in was not switched on"
stops_by_hand "the error-log query" tblCodeErrorLog "The statement stopped: it waited 1s for a lock that another session holds" \
  "${statement[@]}" 'db/admin_psql.sh -d install -c "SELECT ErrorTime, ErrorText FROM tblCodeErrorLog"'

# ---- The load into a database in use ---------------------------------------------------------
# A session holds the catalog of extensions against writes (a stand-in: the terminals' role may
# not lock it), so the load's first schema file waits: it stops within its bound, naming it, and
# loads nothing.
admin -d postgres -c "CREATE DATABASE in_use"
printf '%s\n' "BEGIN;" "LOCK TABLE pg_catalog.pg_extension IN SHARE MODE;" "SELECT pg_sleep(300);" |
  PGAPPNAME=catalog_holder admin -d in_use >/dev/null 2>&1 &
for _ in $(seq 300); do
  [ -n "$(admin -d in_use -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'catalog_holder'
                                AND wait_event = 'PgSleep'")" ] && break
  sleep 0.2
done
status=0
OSTREL_LOCK_TIMEOUT=1s timeout 120 "$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U postgres \
  -d in_use >"$dir/load.txt" 2>&1 || status=$?
[ $status != 0 ] && [ $status != 124 ] || fail "the load behind a lock ended with $status: $(cat "$dir/load.txt")"
said "$dir/load.txt" "the load behind a lock" \
  "The load stopped, having loaded nothing: it waited 1s for a lock that another session holds" \
  "(application 'catalog_holder', role postgres) holds pg_extension locked (ShareLock)"
[ "$(admin -d in_use -c "SELECT to_regclass('public.tblitems') IS NULL")" = t ] || fail "the load behind a lock loaded"
admin -d postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'catalog_holder'" \
  >/dev/null
echo "The grow, the grants file, CatchUpAutoIDs, the install's rows, the administrator's statements and the load stopped within their bound, naming who held the lock."
