#!/usr/bin/env bash
# Runs the data rules of db/checks.sql on one database and prints the rows that break each.
# The arguments go to psql (host, port, user, database). Ends with 1 when a rule is broken.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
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
