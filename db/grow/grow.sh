#!/usr/bin/env bash
# Grows a database that holds the demo rows by five seasons of a pack-house (db/grow/grow.sql),
# as the administrator; the arguments go to psql (host, port, user, database).
#   grow.sh [--size PALLETS,CARTONS,RECEIVALS,BATCHES] PSQL_ARGS...
# --size: smaller sizes than the full one (see grow.sql). Each step says on standard error when
# it starts ("step 3 of 11: receivals ..."), and the warnings follow there (a counter passed
# over). The locks that other sessions hold are waited for at most OSTREL_LOCK_TIMEOUT (10s) in
# all; then the grow stops (2), having added nothing, naming those sessions. Any other failure
# ends with 1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lock_wait.sh"
. "$here/../shown_text.sh"
. "$here/../psql_args.sh"
. "$here/../tool_guard.sh"
size=()
if [ "${1:-}" = --size ]; then
  [[ ${2:-} =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || { echo "grow.sh: --size takes four numbers: PALLETS,CARTONS,RECEIVALS,BATCHES" >&2; exit 2; }
  IFS=, read -r pallets cartons receivals batches <<<"$2"
  size=(-c "CREATE TEMP TABLE grow_size AS SELECT ${pallets}::bigint AS pallets, ${cartons}::bigint AS cartons,
                   ${receivals}::bigint AS receivals, ${batches}::bigint AS batches")
  shift 2
fi
psql_args_split "$@" || exit 2
[ ${#psql_other[@]} = 0 ] || { psql_args_refuse "${psql_other[0]}"; exit 2; }
set -- "${psql_connection[@]}"
# Only the catalogs and the schema's objects, whatever path the database or the role sets.
export PGOPTIONS="${PGOPTIONS:-} -c search_path=pg_catalog,public -c client_min_messages=warning"
tool_guard_start

# The steps are named as psql reaches them: each "-- step: NAME" line becomes a \warn. Before
# anything, with the catalogs alone, the look of db/tool_look.sql; the grow's transaction notes
# its id last, before its commit (db/tool_xact.sql).
total=$(grep -c '^-- step: ' "$here/grow.sql" || true)
grow() {
  awk -v total="$total" -v xact="$here/../tool_xact.sql" '
    /^-- step: / { n++; printf "\\warn step %d of %d: %s ...\n", n, total, substr($0, 10) }
    /^COMMIT;$/ { printf "\\i %s\n", xact }
    { print }' "$here/grow.sql" |
    psql -X -q -v ON_ERROR_STOP=1 -v VERBOSITY=verbose "$@" -v "look_tool=The grow" -v look_runs_owner=on \
      -v "look_calls=public.lock_within(regclass[],text,timestamptz);public.schema_tables();public.lock_deadline();public.catchupautoids()" \
      -f "$here/../tool_look.sql" "${size[@]}" -v "tool_xact=$work/xact" -f - >/dev/null
}
# The step lines go on to standard error as they come; the rest (warnings, an error) is kept.
{ status=0; grow "$@" 2>&1 || status=$?; echo $status >"$work/status"; } |
  while IFS= read -r line; do
    case $line in
      "step "*) printf '%s\n' "$line" >&2; printf '%s\n' "$line" >"$work/step" ;;
      *) printf '%s\n' "$line" >>"$work/error" ;;
    esac
  done
status=$(cat "$work/status")
touch "$work/error"
if tool_psql_ended "$status" "The grow" "$@"; then exit 2; fi
# The warnings of a grow that went through (CatchUpAutoIDs' counters passed over), written out as
# an error is: they may quote what another role chose (db/shown_text.sh).
[ "$status" = 0 ] && { shown_text <"$work/error" >&2; exit 0; }
if lock_timed_out "$work/error"; then
  step=$(sed -n 's/^\(step [0-9]* of [0-9]*\): \(.*\) \.\.\.$/\1 (\2)/p' "$work/step" 2>/dev/null || true)
  lock_wait_stop "The grow stopped${step:+ at $step}, having added nothing" "" "$@"
  exit 2
fi
if lock_table_full "$work/error"; then
  shown_text <"$work/error" >&2
  lock_table_stop "The grow stopped, having added nothing" "$@"
  exit 2
fi
# The server's words may quote what another role chose (db/shown_text.sh).
shown_text <"$work/error" >&2
exit 1
