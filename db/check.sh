#!/usr/bin/env bash
# Runs the data rules of db/checks.sql on one database and prints the rows that break each.
# The arguments go to psql (host, port, user, database), which must sign in as the
# administrator. Ends with 1 when a rule is broken, 2 when it cannot run them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The rules read what the terminals wrote, so they run where no terminal reaches: as the
# administrator (the terminals' role may set its own search path and create in its sessions'
# schema, where a function of its own could stand in for a built-in one and hide a broken
# rule), and on a search path that no terminal can create in.
export PGOPTIONS="${PGOPTIONS:-} -c search_path=pg_catalog,public"
# t: the administrator; f: another role; n: no schema loaded here. A failed sign-in ends too.
administrator=$(psql -X -q -At -v ON_ERROR_STOP=1 "$@" -c "
  SELECT CASE WHEN c.oid IS NULL THEN 'n' WHEN r.rolsuper OR pg_has_role(r.oid, c.relowner, 'USAGE') THEN 't' ELSE 'f' END
    FROM pg_roles r LEFT JOIN pg_class c ON c.oid = to_regclass('public.tblitems')
   WHERE r.rolname = current_user") || exit 2
case "$administrator" in
  t) ;;
  n) echo "The data rules cannot run here: the database holds no schema (db/load.sh loads it)." >&2
     exit 2 ;;
  *) echo "The data rules run as the administrator who owns the schema, never as the terminals' role:" \
          "sign in as the administrator." >&2
     exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One file per check, named after it.
awk -v dir="$work" '
  /^-- check: / { name = $3; file = dir "/" name ".sql"; print name > (dir "/names"); next }
  name != "" { print > file }
' "$here/checks.sql"

broken=0
while read -r name; do
  query=$(sed -e 's/;[[:space:]]*$//' "$work/$name.sql")
  rows=$(psql -X -q -v ON_ERROR_STOP=1 -P pager=off "$@" -c "SELECT count(*) FROM ($query) AS breaking" -At)
  if [ "$rows" = 0 ]; then
    echo "ok      $name"
  else
    echo "BROKEN  $name ($rows rows)"
    psql -X -q -v ON_ERROR_STOP=1 -P pager=off "$@" -c "$query"
    broken=1
  fi
done <"$work/names"
exit $broken
