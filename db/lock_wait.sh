# shellcheck shell=bash
# Sourced by the administrator's tools that run psql (db/check.sh, db/grow/grow.sh, db/load.sh,
# db/admin_psql.sh): no lock another session holds keeps them waiting without end
# (db/lock_wait.sql does the same for the SQL files run by hand).
#   lock_timeout               how long one lock is waited for: OSTREL_LOCK_TIMEOUT, or the older
#                              OSTREL_CHECK_LOCK_TIMEOUT, or 10s; exported as OSTREL_LOCK_TIMEOUT
#                              for db/lock_wait.sql, and set for every psql through PGOPTIONS
#   lock_wait_left             the time left of that bound, in ms, for a psql run next
#                              (PGOPTIONS="$PGOPTIONS -c lock_timeout=$(lock_wait_left)ms"): the
#                              bound is for the tool's whole run, counted from when it sourced
#                              this, not for each psql it runs; 1 once it has run out
#   lock_timed_out FILE        whether the psql error in FILE is a lock waited for too long
#                              (SQLSTATE 55P03)
#   lock_wait_watch FOLDER PSQL_ARGS... / lock_wait_unwatch ERROR_FILE
#                              for a tool whose one statement may wait for one lock after
#                              another (an UPDATE of a row that terminals lock in turn, each
#                              before the last lets go; FOLDER: the tool's own, for what the
#                              watch notes): lock_wait_watch opens the watch's own session
#                              first, so that sessions that fill the server's connection slots
#                              later cannot keep it out (2, psql's words, where it cannot). Run
#                              the tool's psql between the two with PGAPPNAME=$lock_wait_application,
#                              lock_timeout=$(lock_wait_backstop)ms (a second past the bound, so
#                              that the watch, which notes who held it, stops it first) and
#                              "${lock_wait_session[@]}" before its own arguments: its session
#                              first writes down its process and start (db/lock_wait_session.sql),
#                              and the watch knows it by these, which no other session can take.
#                              Once the bound has run out, a statement of that session that waits
#                              for a lock is cancelled, and only it, and who keeps it waiting is
#                              noted. lock_wait_unwatch is given the tool's psql errors: where
#                              its own lock timeout stopped it, the watch's session names who
#                              could hold the lock, for lock_wait_stop. Run the tool's psql as
#                              lock_wait_tool psql ..., in a subshell of its own, so that where
#                              the watch is lost the watcher can stop it at the bound by itself
#   lock_wait_lost STATUS      whether the watch was lost and the watcher stopped the tool's psql
#                              (which ended with STATUS) at the bound, by a cancel request
#   lock_wait_watched ERROR_FILE
#                              whether the watch cancelled the tool's statement (its psql said
#                              so in ERROR_FILE, and the watch noted who kept it waiting)
#   lock_deadlocked FILE       whether the psql error in FILE is a deadlock that the server ended
#                              by stopping the tool's statement (SQLSTATE 40P01)
#   lock_table_full FILE       whether the psql error in FILE is the server's lock table full
#                              (SQLSTATE 53200, out of shared memory)
#   lock_table_stop WHAT PSQL_ARGS...
#                              says on standard error that WHAT stopped because the lock table is
#                              full, and names who holds the most of it, prepared transactions first
#                              (lock_table_holders in db/lock_wait.sql), or, where even that cannot
#                              be asked, how a superuser lists and ends them
#   lock_wait_stop [--deadlock] WHAT MODE PSQL_ARGS...
#                              says on standard error that WHAT ("The grow stopped at step 2 of
#                              10 (batches)") waited too long (with --deadlock: that it waited for
#                              a session that waited for it in turn), and names who holds the
#                              lock: as the watch noted them, or lock_holders in db/lock_wait.sql,
#                              for a lock of MODE on a table (empty: not known)
lock_wait_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$lock_wait_here/shown_text.sh"
lock_timeout=${OSTREL_LOCK_TIMEOUT:-${OSTREL_CHECK_LOCK_TIMEOUT:-10s}}
# It goes into PGOPTIONS, where a space would start another option: a number and a unit only,
# and never 0, which the server takes for no bound at all.
if ! [[ $lock_timeout =~ ^0*[1-9][0-9]*(ms|s|min|h)?$ ]]; then
  echo "OSTREL_LOCK_TIMEOUT must be a number above 0 with a unit (ms, s, min, h) and no spaces, such as 10s; it is: $lock_timeout" >&2
  exit 2
fi
export OSTREL_LOCK_TIMEOUT=$lock_timeout
export PGOPTIONS="${PGOPTIONS:-} -c lock_timeout=$lock_timeout"
lock_wait_bound_ms=${lock_timeout%%[a-z]*}
case ${lock_timeout##*[0-9]} in
  s) lock_wait_bound_ms=$((10#$lock_wait_bound_ms * 1000)) ;;
  min) lock_wait_bound_ms=$((10#$lock_wait_bound_ms * 60000)) ;;
  h) lock_wait_bound_ms=$((10#$lock_wait_bound_ms * 3600000)) ;;
esac
lock_wait_deadline=$(($(date +%s%3N) + 10#$lock_wait_bound_ms))
lock_wait_application="ostrel tool $$"
lock_wait_work=

lock_wait_left() {
  local left=$((lock_wait_deadline - $(date +%s%3N)))
  echo $((left < 1 ? 1 : left))
}

# The statement's own timeout stops it only where the watch could not (see lock_wait_watch).
lock_wait_backstop() { echo $(($(lock_wait_left) + 1000)); }

# The SQLSTATE where psql shows it (VERBOSITY verbose), the server's words where it does not.
lock_timed_out() { grep -q -e ' 55P03: ' -e 'canceling statement due to lock timeout' "$1"; }
lock_deadlocked() { grep -q -e ' 40P01: ' -e 'ERROR:  deadlock detected' "$1"; }
lock_table_full() { grep -q -e ' 53200: ' -e 'out of shared memory' "$1"; }

# The watch's session reads the statements the watcher feeds it (FOLDER/watch), a round every
# 100 ms at most, until lock_wait_unwatch: while the tool runs, who keeps its session waiting
# (FOLDER/seen.0 and seen.1 in turn, so that one holds it whatever befalls the other); from when
# the bound runs out, first the cancel, writing who held the tool's session to FOLDER/held as each goes
# through. The tool's session is named only by what it wrote down itself (FOLDER/session: its
# process and start, numbers): a session with another process, or the same process number started
# anew, is never cancelled.
# Where the watch is lost (its session ended or failed: nothing reads what the watcher feeds it),
# the watcher stops the tool's statement itself once the bound has run out, as psql does on ^C:
# by a cancel request, which takes neither a connection slot nor the lock table. It notes so in
# FOLDER/lost (the tool's psql process, known by lock_wait_tool, was sent SIGINT).
lock_wait_watch() {
  local work=$1
  shift
  lock_wait_work=$work
  rm -f "$work/held" "$work/holders" "$work/session" "$work/watching" "$work/watch" "$work/done" \
    "$work/seen.0" "$work/seen.1" "$work/lost" "$work/tool"
  lock_wait_session=(-v "lock_wait_session=$work/session" -f "$lock_wait_here/lock_wait_session.sql")
  mkfifo "$work/watch"
  psql -X -q -At -v ON_ERROR_STOP=1 -v "lock_wait_session=$work/watching" -v "lock_wait_holders=$work/holders" \
    -v "lock_wait_seen_0=$work/seen.0" -v "lock_wait_seen_1=$work/seen.1" "$@" \
    -f "$lock_wait_here/lock_wait_session.sql" -f "$lock_wait_here/lock_wait.sql" -f - \
    <"$work/watch" >"$work/held" 2>"$work/watch_error" &
  lock_wait_watch_session=$!
  exec {lock_wait_feed}>"$work/watch"
  # Its session is open once it has written down its process (its functions follow, while the
  # tool starts): or it could not open one.
  until [ -s "$work/watching" ]; do
    if ! kill -0 "$lock_wait_watch_session" 2>/dev/null; then
      exec {lock_wait_feed}>&-
      wait "$lock_wait_watch_session" || true
      shown_text <"$work/watch_error" >&2
      exit 2
    fi
    sleep 0.01
  done
  (trap '' PIPE
   tool= started= round=0 lost= process= answered= next= next_started=
   while [ ! -e "$work/done" ]; do
     # The tool's session as it wrote itself down last: a tool that runs psql more than once
     # (db/load.sh) writes each anew.
     { read -r next next_started <"$work/session" && [[ $next =~ ^[0-9]+$ ]] &&
       [[ $next_started =~ ^[0-9]+(\.[0-9]+)?$ ]] && tool=$next started=$next_started; } 2>/dev/null || true
     late=0
     [ "$(date +%s%3N)" -lt "$lock_wait_deadline" ] || late=1
     # A round at a time: the next only once the watch has answered the last (its number heads
     # the note it writes), so that none queue up behind a watch slowed down, ahead of the cancel.
     # Meanwhile an empty line, which psql passes over, tells whether anything still reads.
     answered=0
     [ $round = 0 ] || { IFS='|' read -r answered _ <"$work/seen.$((round % 2))"; } 2>/dev/null || true
     if [ -n "$lost" ]; then
       :
     elif [ -n "$tool" ] && [ "$answered" = "$round" ]; then
       round=$((round + 1))
       { [ $late = 0 ] || echo "SELECT pg_temp.lock_wait_cancel($tool, $started);"
         echo "SELECT $round, pg_temp.lock_wait_seen($tool, $started) \\g (format=unaligned tuples_only=on) :lock_wait_seen_$((round % 2))"
       } 2>/dev/null >&"$lock_wait_feed" || lost=1
     else
       echo 2>/dev/null >&"$lock_wait_feed" || lost=1
     fi
     if [ -n "$lost" ] && [ $late = 1 ] && [ ! -e "$work/lost" ] &&
        read -r process <"$work/tool" 2>/dev/null && [[ $process =~ ^[0-9]+$ ]]; then
       kill -INT "$process" 2>/dev/null || true
       echo "$process" >"$work/lost"
     fi
     sleep 0.1
   done) &
  lock_wait_watcher=$!
}
# lock_wait_tool COMMAND...: runs COMMAND (the tool's psql) in its place, its process noted for
# the watcher; in a subshell of its own (a part of a pipeline, or in parentheses).
lock_wait_tool() {
  [ -z "$lock_wait_work" ] || echo "$BASHPID" >"$lock_wait_work/tool"
  exec "$@"
}
lock_wait_unwatch() {
  rm -f "$lock_wait_work/tool"  # ended: its process number is no longer its own
  touch "$lock_wait_work/done"
  wait "$lock_wait_watcher" || true
  # Over the watch's session: every slot that a role other than a superuser may take may be
  # taken by now. (Where the watch's session has ended, nothing reads it: lock_wait_stop then looks itself.)
  if lock_timed_out "$1"; then
    (trap '' PIPE
     echo 'SELECT pg_temp.lock_holders(NULL) \g (format=unaligned tuples_only=on) :lock_wait_holders' \
       >&"$lock_wait_feed") 2>/dev/null || true
  fi
  exec {lock_wait_feed}>&-
  wait "$lock_wait_watch_session" || true
}
# lock_wait_lost STATUS: whether the watch was lost and the watcher stopped the tool's psql itself,
# which then ended with STATUS, not 0 (0: its statement had done its work as the bound ran out).
lock_wait_lost() { [ -n "$lock_wait_work" ] && [ -e "$lock_wait_work/lost" ] && [ "$1" != 0 ]; }
# The server's words where psql shows no SQLSTATE, as in lock_timed_out.
lock_wait_watched() {
  [ -n "$lock_wait_work" ] && [ -s "$lock_wait_work/held" ] &&
    grep -q -e ' 57014: ' -e 'canceling statement due to user request' "$1"
}

lock_wait_stop() {
  local waited="it waited $lock_timeout for a lock that another session holds" wanted=NULL holders
  if [ "$1" = --deadlock ]; then
    waited="it waited for a lock that another session holds, while that session waited for one that it held:"
    waited+=" a deadlock, which the server ended by stopping it"
    shift
  fi
  local what=$1
  [ -z "$2" ] || wanted="'$2'"
  shift 2
  echo "$what: $waited. End that session, or let it finish, and run it again:" >&2
  if [ -n "$lock_wait_work" ] && [ -e "$lock_wait_work/lost" ]; then
    # Who the watch saw last: its later note of the two (each headed by its round's number).
    holders=$(for f in "$lock_wait_work"/seen.[01]; do
                [ -s "$f" ] && printf '%s %s\n' "$(head -c 20 "$f" | cut -d'|' -f1 | head -n1)" "$f"
              done 2>/dev/null | sort -n | tail -n1 | cut -d' ' -f2-) || true
    [ -z "$holders" ] || holders=$(sed '1s/^[0-9]*|//; 1{/^$/d}' "$holders")
    holders=${holders:-(the watch saw nobody hold it)}
  elif [ -n "$lock_wait_work" ] && [ -s "$lock_wait_work/held" ]; then
    # Named by the watch as it stopped the wait, written out by lock_holders.
    holders=$(cat "$lock_wait_work/held")
  elif [ -n "$lock_wait_work" ] && [ -e "$lock_wait_work/holders" ]; then
    # Named over the watch's session as the tool's own lock timeout stopped it.
    holders=$(cat "$lock_wait_work/holders")
  else
    # The mode is one of the server's names, chosen by the caller, never by another role.
    # What psql says on standard error, written out (db/shown_text.sh), as the holders are.
    holders=$({ psql -X -q -At -P pager=off -v ON_ERROR_STOP=1 "$@" -f "$lock_wait_here/lock_wait.sql" \
                     -c "SELECT pg_temp.lock_holders($wanted)" 2>&1 1>&3 3>&- | shown_text >&2; } 3>&1) || true
  fi
  echo "${holders:-(nobody holds it any more)}" | sed 's/^/  /' >&2
  if [ -n "$lock_wait_work" ] && [ -e "$lock_wait_work/lost" ]; then
    echo "The watch that stops its wait at the bound was lost ($(lock_wait_lost_why)): it was stopped all the same, by a cancel request, having changed nothing; those named above are who the watch last saw holding the lock." >&2
  fi
}
# The lock table is the server's, shared by every database: what fills it is named wherever it
# is. Asking takes a few locks of its own, which the tool's failed statement has just let go.
lock_table_stop() {
  local what=$1 holders
  shift
  echo "$what: the server's lock table is full (out of shared memory), so it could not take the locks it needs." \
       "Those that hold the most of it:" >&2
  holders=$(psql -X -q -At -P pager=off -v ON_ERROR_STOP=1 "$@" -f "$lock_wait_here/lock_wait.sql" \
              -c "SELECT pg_temp.lock_table_holders()" 2>/dev/null) || holders=
  echo "${holders:-(they could not be listed: the table was still full)}" | sed 's/^/  /' >&2
  echo "A prepared transaction has no process to end: a superuser ends it in its database with ROLLBACK PREPARED" \
       "and its gid as shown (ADMINISTRATION.md, \"When no session connects: the server's lock table filled\")." >&2
}

# What ended the watch's session, in psql's words (written out), or that it ended.
lock_wait_lost_why() {
  local why
  why=$(grep -m1 -o -e 'FATAL: .*' -e 'ERROR: .*' -e 'server closed the connection.*' "$lock_wait_work/watch_error" |
          shown_text | tr -s ' ') || true
  echo "${why:-its session ended}"
}
