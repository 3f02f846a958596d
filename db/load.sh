#!/usr/bin/env bash
# Loads the schema into one database: every db/NN_*.sql in name order, then, with --demo,
# db/demo/*.sql. The remaining arguments go to psql (host, port, user, database).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
demo=0
if [ "${1:-}" = --demo ]; then demo=1; shift; fi
files=()
for f in "$here"/[0-9]*.sql; do [ -e "$f" ] && files+=(-f "$f"); done
if [ $demo = 1 ]; then
  for f in "$here"/demo/*.sql; do [ -e "$f" ] && files+=(-f "$f"); done
fi
[ ${#files[@]} -gt 0 ] || exit 0
PGOPTIONS='--client-min-messages=warning' \
  psql -X -q -v ON_ERROR_STOP=1 --single-transaction "$@" "${files[@]}" >/dev/null
