#!/usr/bin/env bash
# The watch that bounds db/admin_psql.sh's run stops the tool's own statement, and only it,
# whatever the terminals' role does. On a pack-house installed as ADMINISTRATION.md says (the
# schema's owner keeper, no superuser, with pg_read_all_stats), terminals hold the row of
# tblSharedGlobal FOR SHARE in turn, each before the last lets go, and keeper switches sign-in
# on behind them with a bound well short of the last one's turn:
#   - terminals signed in earlier take the tool's application name once it shows, and wait on
#     the same row behind it;
#   - a second tool with the same process number (each in a PID namespace of its own) and a
#     long bound waits behind it;
#   - once the tool waits, the terminals' role fills every connection slot a role that is no
#     superuser may take, and keeps it.
# Each time the tool stops (2) having changed nothing, naming a holder that still holds, and no
# other session's statement is cancelled: the terminals' and the second tool's go through once
# the holders let go.
#   watch_own_session_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
# Few slots, so that the terminals' role can fill them all.
role_cluster "$1" watch-own-session -c max_connections=30 -c superuser_reserved_connections=3

keeper_pack_house
admin -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 0"
sign_in() { admin -d ostrel -c "SELECT JAZSignIn FROM tblSharedGlobal"; }
# waiting CONDITION: until a session of ostrel for which CONDITION holds waits for a lock, or
# the tool has ended.
waiting() {
  until [ -n "$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity a WHERE a.wait_event_type = 'Lock' AND $1")" ]; do
    kill -0 "$tool" 2>/dev/null || return 0
    sleep 0.1
  done
}

# fed NAME APP: a terminal session (application APP) reading what is written to fd[NAME], its
# output in $dir/NAME.txt; it stays signed in until that closes.
declare -A fd
fed() {
  mkfifo "$dir/$1"
  PGAPPNAME=$2 terminal -d ostrel <"$dir/$1" >"$dir/$1.txt" 2>&1 &
  exec {fd[$1]}>"$dir/$1"
}
# hold_in_turns: three terminals (turn_1 ...) hold the row FOR SHARE; last: the third.
# let_go_in_turns: from now, the k-th lets go (rolls back, still signed in) 5k seconds later.
# Started with the tool, whose bound is 8s: the first lets go before its bound runs out, while
# its statement waits, the others only after.
hold_in_turns() {
  local k
  for k in 1 2 3; do
    fed turn_$k turn_$k
    printf '%s\n' "BEGIN;" "SELECT 1 FROM tblSharedGlobal FOR SHARE;" >&"${fd[turn_$k]}"
  done
  until [ "$(admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity
                                  WHERE application_name LIKE 'turn_%' AND backend_xid IS NOT NULL
                                    AND state = 'idle in transaction'")" = 3 ]; do
    sleep 0.1
  done
  last=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'turn_3'")
}
let_go_in_turns() {
  local k
  for k in 1 2 3; do
    (sleep $((5 * k)) && echo "ROLLBACK;" >&"${fd[turn_$k]}") &
  done
}
turns_over() {  # every holder and fed session gone
  local name
  for name in "${!fd[@]}"; do exec {fd[$name]}>&-; done
  fd=()
  wait
  until [ "$(admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity WHERE usename = '$role'")" = 0 ]; do
    sleep 0.1
  done
  rm -f "$dir"/turn_? "$dir"/mimic_?
}
# switch NAME [RUN...]: keeper switches sign-in on through db/admin_psql.sh with a bound of
# $bound, well short of the last holder's turn (run in the background, under RUN: a PID
# namespace, say), its output in $dir/NAME.txt; tool: its process.
bound=8s
switch() {
  local name=$1
  shift
  let_go_in_turns
  (cd "$src" && OSTREL_LOCK_TIMEOUT=$bound PGHOST="$dir" PGPORT=5432 PGUSER=keeper timeout 120 "$@" \
     db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 1") \
    >"$dir/$name.txt" 2>&1 &
  tool=$!
}
# stopped NAME WHAT: the tool ended with 2, naming the last holder, and sign-in is still off.
stopped() {
  local status=0
  wait $tool || status=$?
  [ $status = 2 ] || fail "$2 behind holders in turn ended with $status: $(cat "$dir/$1.txt")"
  said "$dir/$1.txt" "$2" "The statement stopped: it waited $bound for a lock that another session holds" \
    "process $last (application 'turn_3', role $role)"
  [ "$(sign_in)" = 0 ] || fail "$2 switched sign-in on behind the holders"
}

# ---- Terminals take the tool's name and wait behind it -------------------------------------
# Signed in before the tool starts, so that they come before it in the server's list.
for k in 1 2 3; do fed mimic_$k mimic; done
hold_in_turns
switch taken
waiting "a.usename = 'keeper'"
name=$(admin -d ostrel -c "SELECT application_name FROM pg_stat_activity WHERE usename = 'keeper' AND wait_event_type = 'Lock'")
for k in 1 2 3; do
  printf '%s\n' "SET application_name = '$name';" "UPDATE tblSharedGlobal SET DefJazUser = DefJazUser RETURNING 'went through';" >&"${fd[mimic_$k]}"
done
waiting "a.usename = '$role' AND a.application_name = '$name'"
stopped taken "the tool under a taken name"
turns_over
for k in 1 2 3; do
  said "$dir/mimic_$k.txt" "a terminal under the tool's name" "went through"
  ! grep -q 'canceling statement' "$dir/mimic_$k.txt" || fail "the watch cancelled a terminal: $(cat "$dir/mimic_$k.txt")"
done

# ---- Two tools with the same process number --------------------------------------------------
# Each in a PID namespace of its own: both are process 1 there. The second, with a long bound,
# waits first; the first stops at its bound, and the second goes through once the holders let go.
if unshare -pf true 2>/dev/null; then own_pids=(unshare -pf); else own_pids=(unshare -Urpf); fi
"${own_pids[@]}" bash -c '[ $$ = 1 ]' || fail "a PID namespace of its own could not be made"
hold_in_turns
(cd "$src" && OSTREL_LOCK_TIMEOUT=60s PGHOST="$dir" PGPORT=5432 PGUSER=keeper timeout 120 "${own_pids[@]}" \
   db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "UPDATE tblSharedGlobal SET DefJazUser = DefJazUser") \
  >"$dir/second.txt" 2>&1 &
second=$! tool=$!
waiting "a.usename = 'keeper'"
switch first "${own_pids[@]}"
stopped first "the first of two tools"
status=0
wait $second || status=$?
[ $status = 0 ] || fail "the second tool of the same process number ended with $status: $(cat "$dir/second.txt")"
said "$dir/second.txt" "the second tool" "UPDATE 1"
said "$dir/first.txt" "the first of two tools" "(application 'ostrel tool 1', role keeper)"
turns_over

# ---- Every connection slot taken once the tool waits -----------------------------------------
hold_in_turns
switch slots
waiting "a.usename = 'keeper'"
# As many as the slots look free, all at once, then one by one until a terminal is refused.
fillers() { admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'filler'"; }
fill() {  # COUNT: that many more fillers at once, until each is in or refused
  local k p gone now pids=()
  for ((k = 0; k < $1; k++)); do
    PGAPPNAME=filler terminal -d ostrel -c "SELECT pg_sleep(300)" >/dev/null 2>&1 &
    pids+=($!)
  done
  while :; do
    gone=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || gone=$((gone + 1)); done
    now=$(fillers)
    [ $((now + gone)) -lt $((filled + $1)) ] || break
    sleep 0.05
  done
  filled=$now
}
filled=0
fill "$(admin -d ostrel -c "SELECT current_setting('max_connections')::int - current_setting('superuser_reserved_connections')::int
                                   - count(*) FROM pg_stat_activity
                             WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()")"
while terminal -d ostrel -c "SELECT 1" >/dev/null 2>&1; do fill 1; done
! terminal -d ostrel -c "SELECT 1" >"$dir/refused.txt" 2>&1 && grep -q 'connection slots' "$dir/refused.txt" ||
  fail "the terminals' role did not fill the slots: $(cat "$dir/refused.txt")"
stopped slots "the tool behind full slots"
admin -d ostrel -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'filler'" >/dev/null
turns_over
echo "The watch stopped the tool's own statement, and only it, under a taken name, beside a tool of the same process number and behind full connection slots."
