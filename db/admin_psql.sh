#!/usr/bin/env bash
# psql as the administrator, for the statements that ADMINISTRATION.md has run by hand (sign-in
# switched on, the error log) and for ./dev db psql --admin. The arguments are psql's (host,
# port, user, database, -c or -f, in any of psql's forms: db/psql_args.sh). Before the statements,
# in their own session, it looks with the catalogs alone (db/tool_look.sql): a database that holds
# no pack-house schema, or holds what another role planted where the statements look for what
# they run, stops it (2), naming the database, having called nothing there. Then it runs them on
# the path pg_catalog, public, all in one transaction (psql's --single-transaction), stopping
# at the first that fails: one that fails or is stopped keeps nothing of those before it. A lock
# that another session holds (a terminal's open transaction, or a prepared one, or an advisory lock) is waited for as the
# other tools wait (db/lock_wait.sh: OSTREL_LOCK_TIMEOUT, 10s unless set), in all for the run:
# locks held in turn, each before the last lets go, are waited for within that one bound too (the
# watch of db/lock_wait.sh, over a session of its own opened first, which knows the tool's
# session by its process and cancels that alone). Then the statement stops (2), naming who holds
# it. Where the watch is lost, its watcher stops the statement at the bound all the same (2),
# saying so and naming who the watch last saw holding the lock.
# At psql's prompt (no statements given, standard input a terminal) the look runs first over a
# session of its own, to the same connection, and each statement typed waits at most the bound
# for each lock it waits for, not for the statement; ^C cancels the statement running, as psql's
# does, and the session goes on.
# What psql says on standard error goes out written out (db/shown_text.sh). Where its psql is
# ended by a signal it says whether the statements were kept (db/tool_guard.sh). Any other
# failure ends with psql's own status.
#   admin_psql.sh PSQL_ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lock_wait.sh"
. "$here/shown_text.sh"
. "$here/psql_args.sh"
. "$here/tool_guard.sh"
psql_args_split "$@" || exit 2
connection=("${psql_connection[@]}")
tool_guard_start
error=$work/error
look=(-v look_tool=db/admin_psql.sh -f "$here/tool_look.sql")

at_prompt=0 given=0
[ -t 0 ] && at_prompt=1
for arg in "${psql_other[@]}"; do
  case $arg in -c* | -f* | --command* | --file*) at_prompt=0 given=1 ;; esac
done
status=0 tool=() tool_lock_timeout=$(lock_wait_left)
if [ $at_prompt = 1 ]; then
  # psql's prompt takes no file first: the look goes over a session of its own, to the very
  # connection the prompt's session then opens.
  psql -X -q "${connection[@]}" "${look[@]}" >/dev/null 2>"$error" || { shown_text <"$error" >&2; exit 2; }
  args=("${connection[@]}" "${psql_other[@]}")
else
  # The watch's session writes itself down first; the tool's session then writes itself down,
  # looks, runs the statements given (or standard input where none are) and notes its
  # transaction last, before psql commits it.
  lock_wait_watch "$work" "${connection[@]}"
  tool=("${lock_wait_session[@]}" "${look[@]}")
  tool_lock_timeout=$(lock_wait_backstop)
  [ $given = 1 ] || psql_other+=(-f -)
  args=(--single-transaction "${connection[@]}" "${tool[@]}" "${psql_other[@]}"
        -v ON_ERROR_STOP=1 -v "tool_xact=$work/xact" -f "$here/tool_xact.sql")
fi
# Standard error alone through the filter, line by line as psql writes it, and kept. The filter
# ignores ^C, which psql takes for a cancel of its statement: it goes on writing psql's errors.
{ PGAPPNAME=$lock_wait_application PGOPTIONS="$PGOPTIONS -c search_path=pg_catalog,public -c lock_timeout=${tool_lock_timeout}ms" \
    lock_wait_tool psql -X "${args[@]}" 2>&1 1>&3 3>&- | (trap '' INT; tee "$error" | shown_text >&2); } 3>&1 || status=$?
[ $at_prompt = 1 ] || lock_wait_unwatch "$error"
if lock_wait_watched "$error" || lock_wait_lost $status || { [ $status != 0 ] && lock_timed_out "$error"; }; then
  lock_wait_stop "The statement stopped" "" "${connection[@]}"
  exit 2
fi
if [ $status != 0 ] && [ $at_prompt = 0 ] && lock_table_full "$error"; then
  lock_table_stop "The statement stopped" "${connection[@]}"
  exit 2
fi
[ $at_prompt = 1 ] || ! tool_psql_ended "$status" "db/admin_psql.sh" "${connection[@]}" || exit 2
grep -q 'stopped before running anything in database' "$error" && exit 2
exit $status
