#!/usr/bin/env bash
# Prints the digest of the schema files that db/load.sh loads (db/NN_*.sql with
# db/lock_holders.sql, which one of them runs, and db/terminal_role.sql: names and contents).
# A load keeps it in the database (the table tblSchemaDigest), so that a database loaded from
# other schema files than a checkout's is told from one loaded from its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for f in "$here"/[0-9]*.sql "$here/lock_holders.sql" "$here/terminal_role.sql"; do
  [ -e "$f" ] || continue
  printf '%s\n' "${f##*/}"
  cat "$f"
done | sha256sum | cut -c1-64
