#!/usr/bin/env bash
# Runs the data rules of db/checks.sql on one database and prints the rows that break each.
# The arguments go to psql (host, port, user, database), which must sign in as the
# administrator. Ends with 1 when a rule is broken, 2 when it cannot run them or a rule cannot
# see what it judges. Each rule says on standard error when it starts; its result ("ok",
# "BROKEN" and the rows, or "NOT SEEN" and why) goes to standard output. The rules wait at most
# OSTREL_LOCK_TIMEOUT (or OSTREL_CHECK_LOCK_TIMEOUT; 10s) in all for tables that other sessions
# hold locked; then they stop (2), naming those sessions, as they do where such a session waits
# in turn for a table a rule took first (a deadlock). What psql
# says on standard error goes out written out (db/shown_text.sh), as the rules' rows do
# (public.shown_text): either may quote what a terminal wrote.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lock_wait.sh"
. "$here/shown_text.sh"
. "$here/psql_args.sh"
. "$here/tool_guard.sh"
psql_args_split "$@" || exit 2
[ ${#psql_other[@]} = 0 ] || { psql_args_refuse "${psql_other[0]}"; exit 2; }
set -- "${psql_connection[@]}"
tool_guard_start

# The rules read what the terminals wrote, so they run where no terminal reaches: as the
# administrator (the terminals' role may set its own search path and create in its sessions'
# schema, where a function of its own could stand in for a built-in one and hide a broken
# rule), and on a search path that no terminal can create in. The bound of the tools' waits is
# how long no_transaction_left_open lets a transaction stay open.
export PGOPTIONS="${PGOPTIONS:-} -c search_path=pg_catalog,public -c ostrel.lock_wait_bound=$lock_timeout"
# Before any rule, with the catalogs alone (db/tool_look.sql): a pack-house's database, nothing
# another role made where the rules look for what they call, the functions they call the schema
# owner's, and a role that runs the owner's code with no more rights than the owner.
# t: the administrator; f: another role. A failed sign-in ends too.
administrator=$(psql -X -q -At -v ON_ERROR_STOP=1 "$@" -v "look_tool=The data rules" -v look_runs_owner=on \
  -v "look_calls=public.lock_within(regclass[],text,timestamptz);public.schema_tables();public.lock_deadline();public.shown_text(text);public.shown_literal(text)" \
  -f "$here/tool_look.sql" -c "SET search_path = pg_catalog" -c "
  SELECT CASE WHEN r.rolsuper OR pg_has_role(r.oid, c.relowner, 'USAGE') THEN 't' ELSE 'f' END
    FROM pg_roles r LEFT JOIN pg_class c ON c.oid = to_regclass('public.tblitems')
   WHERE r.rolname = current_user" 2>"$work/error") || { shown_text <"$work/error" >&2; exit 2; }
case "$administrator" in
  t) ;;
  *) echo "The data rules run as the administrator who owns the schema, never as the terminals' role:" \
          "sign in as the administrator." >&2
     exit 2 ;;
esac

# One file per check, named after it.
awk -v dir="$work" '
  /^-- check: / { name = $3; file = dir "/" name ".sql"; print name > (dir "/names"); next }
  name != "" { print > file }
' "$here/checks.sql"

# in_rule NAME PSQL_ARGS...: psql for the rule NAME (number $number); a rule that cannot run ends the rules (2),
# and one that waited too long for a lock names who holds it. A rule only reads: it waits for
# nothing but an ACCESS EXCLUSIVE lock on a table it reads. Its transaction takes every table of
# the schema first, within what is left of the bound for them all (public.lock_within), so that
# tables held one after another cannot keep one statement waiting for each in turn.
in_rule() {
  local name=$1 status=0 holders
  shift
  PGOPTIONS="$PGOPTIONS -c lock_timeout=$(lock_wait_left)ms" \
    psql -X -q -v ON_ERROR_STOP=1 -v VERBOSITY=verbose -P pager=off --single-transaction \
      -c "DO \$\$ BEGIN PERFORM public.lock_within(public.schema_tables(), 'ACCESS SHARE', public.lock_deadline()); END \$\$" \
      "$@" 2>"$work/error" || status=$?
  [ $status = 0 ] && return
  if tool_psql_ended $status "The data rules stopped at rule $number of $total ($name)" "${connection[@]}"; then
    :
  elif lock_timed_out "$work/error"; then
    lock_wait_stop "The data rules stopped at rule $number of $total ($name)" AccessShareLock "${connection[@]}"
  elif lock_table_full "$work/error"; then
    lock_table_stop "The data rules stopped at rule $number of $total ($name)" "${connection[@]}"
  elif lock_deadlocked "$work/error"; then
    # A session that holds a table locked alone, and waits for one the rule took first.
    lock_wait_stop --deadlock "The data rules stopped at rule $number of $total ($name)" AccessShareLock \
      "${connection[@]}"
  else
    shown_text <"$work/error" >&2
  fi
  exit 2
}

# A rule that reads pg_stat_activity judges every session, and PostgreSQL shows another role's
# session state and statement only to a superuser or a member of pg_read_all_stats. Run by a
# role that is neither, such a rule never says ok: it names the sessions it could not see, and
# why. unseen: those sessions, one line each ("" when the role sees them all).
sees_sessions() {
  local name=$1
  shift
  in_rule "$name" "$@" -At -c "
    SELECT CASE WHEN r.rolsuper OR pg_catalog.pg_has_role('pg_read_all_stats', 'USAGE') THEN 't'
                ELSE 'f' || coalesce((SELECT pg_catalog.string_agg(pg_catalog.format(E'\\n  process %s (application %s, role %s)',
                                                   a.pid, public.shown_text(pg_catalog.quote_literal(a.application_name)),
                                                   public.shown_text(pg_catalog.quote_ident(a.usename::text))), '' ORDER BY a.pid)
                                        FROM pg_catalog.pg_stat_activity a
                                       WHERE a.datname = pg_catalog.current_database() AND a.usesysid IS NOT NULL
                                         AND NOT pg_catalog.pg_has_role(a.usesysid, 'USAGE')), '') END
      FROM pg_catalog.pg_roles r WHERE r.rolname = current_user"
}

connection=("$@")
total=$(wc -l <"$work/names")
broken=0 unseen=0 number=0
while read -r name; do
  number=$((number + 1))
  echo "rule $number of $total: $name ..." >&2
  query=$(sed -e 's/;[[:space:]]*$//' "$work/$name.sql")
  sees=t
  if grep -qi 'pg_stat_activity' "$work/$name.sql"; then sees=$(sees_sessions "$name" "$@"); fi
  rows=$(in_rule "$name" "$@" -c "SELECT count(*) FROM ($query) AS breaking" -At)
  if [ "$rows" = 0 ] && [ "$sees" = t ]; then
    echo "ok      $name"
  elif [ "$rows" != 0 ]; then
    echo "BROKEN  $name ($rows rows)"
    in_rule "$name" "$@" -c "$query"
    broken=1
  fi
  if [ "$sees" != t ]; then
    user=$(in_rule "$name" "$@" -At -c "SELECT public.shown_text(pg_catalog.quote_ident(current_user))")
    echo "NOT SEEN $name: role $user may not read the state of other roles' sessions, being neither a superuser" \
         "nor a member of pg_read_all_stats, so this rule cannot judge them (a superuser grants it:" \
         "GRANT pg_read_all_stats TO $user). The sessions of other roles here, unseen:${sees#f}"
    [ "$sees" != f ] || echo "  (none at this moment)"
    unseen=1
  fi
done <"$work/names"
[ $unseen = 0 ] || exit 2
exit $broken
