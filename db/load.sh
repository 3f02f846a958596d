#!/usr/bin/env bash
# Loads the schema into one database: every db/NN_*.sql in name order, then, with --demo,
# db/demo/*.sql, all in one transaction. Run it as the pack-house's administrator, who owns
# the schema; with --terminal-role ROLE it then grants the terminals' role what the programs
# need (db/terminal_role.sql), and no more. The load keeps the digest of the schema files in
# the database (tblSchemaDigest, db/schema_digest.sh), which tells it from a database loaded
# from other files. It loads only into a database that holds no schema yet, where nobody but the
# administrator could have put anything (db/load_check.sql), and stops saying why otherwise.
# The remaining arguments go to psql (host, port, user, database).
#   load.sh [--demo] [--terminal-role ROLE] PSQL_ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lock_wait.sh"
. "$here/shown_text.sh"
. "$here/psql_args.sh"
. "$here/tool_guard.sh"
demo=0 role=
while [ $# -gt 0 ]; do
  case "$1" in
    --demo) demo=1; shift ;;
    --terminal-role) role=${2:?--terminal-role takes the role}; shift 2 ;;
    *) break ;;
  esac
done
psql_args_split "$@" || exit 2
[ ${#psql_other[@]} = 0 ] || { psql_args_refuse "${psql_other[0]}"; exit 2; }
set -- "${psql_connection[@]}"
# load_step PSQL_ARGS...: one psql run of the load, within the load's one bound for its whole run:
# the watch of db/lock_wait.sh, opened once for the whole load, knows each run's session by its
# process and stops it where it still waits for a lock once the bound has run out, naming who
# keeps it waiting; the session's own waits end five seconds later (lock_wait_deadline), so that
# the watch goes first. A statement that waited too long for a lock otherwise fails in psql's own
# words where no handler of the files named who holds it: the load then stops naming who could
# hold it, as the administrator's tools do. What psql says goes out written out
# (db/shown_text.sh): a server's message may quote a name that another role chose.
# Where the load's psql is ended by a signal, the load says whether the schema was loaded: the
# loading transaction notes its id last (db/tool_xact.sql), and the server says whether it committed.
connection=("$@")
tool_guard_start
errors=$work/errors
load_step() {
  local status=0
  (lock_wait_tool psql -X -q -v ON_ERROR_STOP=1 -v lock_wait_deadline=$((lock_wait_deadline + 5000)) \
       "${lock_wait_session[@]}" "$@") >/dev/null 2>"$errors" || status=$?
  rm -f "$work/tool"  # ended: its process number is no longer its own
  [ $status = 0 ] || lock_wait_unwatch "$errors"
  shown_text <"$errors" >&2
  [ $status = 0 ] && return 0
  if tool_psql_ended $status "The load" "${connection[@]}"; then
    exit 2
  fi
  if lock_wait_watched "$errors" || lock_wait_lost $status ||
     { lock_timed_out "$errors" && ! grep -q 'The sessions that could hold it' "$errors"; }; then
    lock_wait_stop "The load stopped, having loaded nothing" "" "${connection[@]}"
  elif lock_table_full "$errors"; then
    lock_table_stop "The load stopped, having loaded nothing" "${connection[@]}"
  fi
  exit $status
}

# First, in a transaction of its own that commits, the check may close a database that is only
# open (every role may create in public, nothing planted yet); the loading transaction then
# checks again before anything else, so nothing planted in between goes unseen.
# A lock that another session holds, or a transaction the loading one must outlast, is waited for
# within the load's one bound (db/lock_wait.sql, load_bound): then the load stops, naming who
# holds it.
# The check asks first whether the database holds the schema already: then the load stops, saying
# so, with the digest of the files that loaded it and when.
digest=$("$here/schema_digest.sh")
lock_wait_watch "$work" "${connection[@]}"
# The terminals' role is looked at first too, before anything changes (db/terminal_role_check.sql).
role_check=()
[ -z "$role" ] || role_check=(-v terminal_role="$role" -f "$here/terminal_role_check.sql")
load_step "$@" -v closes=on -v schema_digest="$digest" -v load_bound="$lock_timeout" -v load_deadline="$lock_wait_deadline" \
  -f "$here/lock_wait.sql" "${role_check[@]}" -f "$here/load_check.sql"
# The load finds the schema's objects and the catalogs only, whatever search path the database
# or the administrator's role sets (a schema the terminals may create in on it, say).
files=(-c "SET client_min_messages = warning" -v closes=off -v schema_digest="$digest" -v load_bound="$lock_timeout"
       -v load_deadline="$lock_wait_deadline"
       -f "$here/lock_wait.sql"
       -f "$here/load_check.sql"
       -c "SET search_path = public")
for f in "$here"/[0-9]*.sql; do [ -e "$f" ] && files+=(-f "$f"); done
if [ $demo = 1 ]; then
  for f in "$here"/demo/*.sql; do [ -e "$f" ] && files+=(-f "$f"); done
fi
[ -z "$role" ] || files+=(-v terminal_role="$role" -f "$here/terminal_role.sql")
files+=(-c "INSERT INTO public.tblSchemaDigest (SchemaDigest) VALUES ('$digest')"
        -v "tool_xact=$work/xact" -f "$here/tool_xact.sql")
# The bound is for the whole load: the loading transaction, the grants file in it too, waits
# only for what the check left.
load_step --single-transaction "$@" "${files[@]}"
lock_wait_unwatch "$errors"
