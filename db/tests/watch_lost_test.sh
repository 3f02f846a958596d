#!/usr/bin/env bash
# Where the watch that bounds db/admin_psql.sh is lost, the tool still stops at its bound. On a
# pack-house whose schema keeper owns (no superuser), terminals hold the row of tblSharedGlobal
# FOR SHARE, letting go in turn, each sooner than the tool's own wait for one lock would end,
# all of them only well past its bound; keeper switches sign-in on behind them, and the
# superuser ends the watch's session: before the tool waits, or while it waits. Each time the
# tool ends with 2 within its bound and a little, having changed nothing, says the watch was
# lost, and names who the watch last saw holding the row.
#   watch_lost_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" watch-lost

keeper_pack_house
admin -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 0"
sign_in() { admin -d ostrel -c "SELECT JAZSignIn FROM tblSharedGlobal"; }
# The tool's sessions: its statement's (application 'ostrel tool ...') and the watch's.
keeper_sessions() { admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity WHERE usename = 'keeper'"; }
watch_session() {
  admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE usename = 'keeper' AND application_name NOT LIKE 'ostrel tool %'"
}
# The tool waits, and the watch has answered a look that it began since (half a second after).
tool_waits() {
  [ -n "$(admin -d ostrel -c "SELECT 1 FROM pg_stat_activity t, pg_stat_activity w
                               WHERE t.usename = 'keeper' AND t.wait_event_type = 'Lock'
                                 AND w.usename = 'keeper' AND w.application_name NOT LIKE 'ostrel tool %'
                                 AND w.state = 'idle' AND w.state_change > t.state_change + interval '500 ms'")" ]
}

# Five terminals hold the row; once the tool waits, the k-th lets go 25k seconds later: each
# sooner than the tool's own wait for one lock ends (its bound and a second), the last at 125s,
# long past the bound and the time the tool takes to start and stop on a busy machine.
bound=30
hold_in_turns() {
  local k
  for k in 1 2 3 4 5; do
    printf '%s\n' "BEGIN;" "SELECT 1 FROM tblSharedGlobal FOR SHARE;" "SELECT pg_sleep(1000);" |
      PGAPPNAME=turn_$k terminal -d ostrel >/dev/null 2>&1 &
  done
  until [ "$(admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity
                                  WHERE application_name LIKE 'turn_%' AND wait_event = 'PgSleep'")" = 5 ]; do
    sleep 0.1
  done
  last=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'turn_5'")
}
let_go_in_turns() {
  local k pid
  for k in 1 2 3 4 5; do
    pid=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = 'turn_$k'")
    (sleep $((25 * k)) && admin -d postgres -c "SELECT pg_terminate_backend($pid)" >/dev/null) &
  done
}
turns_over() {  # those that still hold let go at once
  admin -d postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name LIKE 'turn_%'" >/dev/null 2>&1
  jobs -p | xargs -r kill 2>/dev/null || true
  wait || true
  until [ "$(admin -d ostrel -c "SELECT count(*) FROM pg_stat_activity WHERE application_name LIKE 'turn_%'")" = 0 ]; do
    sleep 0.1
  done
}

# When the watch's session ends: once it has looked at the tool waiting, or as soon as it is open.
for when in waits starts; do
  hold_in_turns
  # Named where the watch surely saw the tool wait; as soon as it is open, it may or may not have.
  seen="The statement stopped"
  [ $when != waits ] || seen="  process $last (application 'turn_5', role $role)"
  started=$(date +%s%3N)
  (cd "$src" && OSTREL_LOCK_TIMEOUT=${bound}s PGHOST="$dir" PGPORT=5432 PGUSER=keeper timeout 120 \
     db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "UPDATE tblSharedGlobal SET JAZSignIn = 1") >"$dir/out.txt" 2>&1 &
  tool=$!
  # Both of the tool's sessions open (the watch's first), then the watch's ended: as soon as
  # they are, or once the watch has looked at the tool waiting.
  until [ "$(keeper_sessions)" = 2 ] || ! kill -0 $tool 2>/dev/null; do sleep 0.02; done
  if [ "$when" = waits ]; then
    until tool_waits || ! kill -0 $tool 2>/dev/null; do sleep 0.05; done
    let_go_in_turns
  else
    let_go_in_turns
  fi
  watch=$(watch_session)
  [ -n "$watch" ] || fail "no watch's session to end ($when): $(cat "$dir/out.txt")"
  admin -d postgres -c "SELECT pg_terminate_backend($watch)" >/dev/null
  status=0
  wait $tool || status=$?
  took=$(($(date +%s%3N) - started))
  [ $status = 2 ] || fail "the tool whose watch was lost ($when) ended with $status after ${took}ms: $(cat "$dir/out.txt")"
  [ $took -lt $((bound * 1000 + 10000)) ] ||
    fail "the tool whose watch was lost ($when) ended ${took}ms after it started, past its bound of ${bound}s: $(cat "$dir/out.txt")"
  said "$dir/out.txt" "the tool whose watch was lost ($when)" \
    "The statement stopped: it waited ${bound}s for a lock that another session holds" \
    "The watch that stops its wait at the bound was lost (FATAL: terminating connection due to administrator command)" \
    "$seen"
  ! grep -q 'UPDATE 1' "$dir/out.txt" || fail "the tool whose watch was lost ($when) updated: $(cat "$dir/out.txt")"
  turns_over
  [ "$(sign_in)" = 0 ] || fail "the tool whose watch was lost ($when) switched sign-in on"
done
echo "The tool whose watch was lost stopped at its bound, having changed nothing, and said so."
