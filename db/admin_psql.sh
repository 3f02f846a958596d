#!/usr/bin/env bash
# psql as the administrator, for the statements that ADMINISTRATION.md has run by hand (sign-in
# switched on, the error log) and for ./dev db psql --admin. The arguments go to psql (host,
# port, user, database, -c or -f). First it looks for anything another role planted where the
# statements look for what they run (public.refuse_planted_objects, on the catalogs' path alone),
# then runs them on the path pg_catalog, public. A lock that another session holds (a terminal's
# open transaction, or a prepared one, or an advisory lock) is waited for as the other tools
# wait (db/lock_wait.sh: OSTREL_LOCK_TIMEOUT, 10s unless set), in all for the run: locks held in
# turn, each before the last lets go, are waited for within that one bound too (the watch of
# db/lock_wait.sh, over a session of its own opened first, which knows the tool's session by its
# process and cancels that alone); at psql's prompt, for each lock. Then the statement stops
# (2), naming who holds it. Where the watch is lost, its watcher stops the statement at the
# bound all the same (2), saying so and naming who the watch last saw holding the lock.
# What psql says on standard error goes out written out (db/shown_text.sh). Any other failure
# ends with psql's own status. The connection is given as -h, -p, -U and -d (or their long forms),
# or by PGHOST, PGPORT, PGUSER and PGDATABASE: the look for who holds a lock signs in so.
#   admin_psql.sh PSQL_ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lock_wait.sh"
. "$here/shown_text.sh"
work=$(mktemp -d)
error=$work/error
trap 'rm -rf "$work"' EXIT

# The connection's arguments alone, for the look before and the look for who holds a lock.
connection=() args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    -h | -p | -U | -d) connection+=("${args[i]}" "${args[i + 1]:-}"); i=$((i + 1)) ;;
    -h?* | -p?* | -U?* | -d?* | --host=* | --port=* | --username=* | --dbname=*) connection+=("${args[i]}") ;;
  esac
done
PGOPTIONS="$PGOPTIONS -c search_path=pg_catalog" psql -X -q -v ON_ERROR_STOP=1 "${connection[@]}" \
  -c 'SELECT public.refuse_planted_objects()' >/dev/null 2>"$error" || { shown_text <"$error" >&2; exit 2; }

# At psql's prompt each statement waits at most the bound for each lock: a session typed into
# has no run to bound as a whole. Elsewhere the watch bounds the run: its session writes itself
# down first, and psql then reads the statements given, or standard input where none are.
at_prompt=0 given=0
[ -t 0 ] && at_prompt=1
for arg in "$@"; do
  case $arg in -c* | -f* | --command* | --file*) at_prompt=0 given=1 ;; esac
done
status=0 tool=() tool_lock_timeout=$(lock_wait_left)
if [ $at_prompt = 0 ]; then
  lock_wait_watch "$work" "${connection[@]}"
  tool=("${lock_wait_session[@]}")
  tool_lock_timeout=$(lock_wait_backstop)
  [ $given = 1 ] || set -- "$@" -f -
fi
# Standard error alone through the filter, line by line as psql writes it, and kept.
{ PGAPPNAME=$lock_wait_application PGOPTIONS="$PGOPTIONS -c search_path=pg_catalog,public -c lock_timeout=${tool_lock_timeout}ms" \
    lock_wait_tool psql -X "${tool[@]}" "$@" 2>&1 1>&3 3>&- | tee "$error" | shown_text >&2; } 3>&1 || status=$?
[ $at_prompt = 1 ] || lock_wait_unwatch "$error"
if lock_wait_watched "$error" || lock_wait_lost $status || { [ $status != 0 ] && lock_timed_out "$error"; }; then
  lock_wait_stop "The statement stopped" "" "${connection[@]}"
  exit 2
fi
exit $status
