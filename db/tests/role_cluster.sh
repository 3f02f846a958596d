# shellcheck shell=bash
# Sourced by the tests of the terminals' role: a cluster of the test's own, with the role
# ostrel_terminal made, stopped and removed at the end.
#   role_cluster SOURCE_DIR NAME [SERVER_OPTION...]
#                                  sets src, dir (the socket folder) and role, starts the
#                                  cluster in /tmp/ostrel-NAME-XXXXXX with the server's
#                                  settings given (-c max_prepared_transactions=5, say)
# admin ARGS...: psql as the superuser; terminal ARGS...: psql as the role; fail TEXT: ends
# the test with TEXT; said FILE WHAT TEXT...: fails unless FILE holds each TEXT;
# keeper_pack_house: the pack-house installed as ADMINISTRATION.md says, its demo rows loaded:
# database ostrel, whose schema keeper owns (no superuser, a member of pg_read_all_stats), and
# the role may connect to it alone.

role_cluster() {
  src=$(cd "$1" && pwd)
  . "$src/tests/support/pgcluster.sh"
  dir=$(mktemp -d "/tmp/ostrel-$2-XXXXXX")
  owned_dir "$dir"
  chmod 755 "$dir"
  trap 'cluster_stop "$dir/data" || true; rm -rf "$dir"' EXIT
  cluster_init "$dir/data"
  cluster_start "$dir/data" "$dir" "$dir/server.log" "" "${@:3}"
  role=ostrel_terminal
  admin -d postgres -c "CREATE ROLE $role LOGIN"
}

admin() { PGOPTIONS=--client-min-messages=warning psql -X -q -At -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres "$@"; }
terminal() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U "$role" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
said() {
  local file=$1 what=$2 text
  shift 2
  for text in "$@"; do grep -qF -- "$text" "$file" || fail "$what said: $(cat "$file")"; done
}
keeper_pack_house() {
  admin -d postgres -c "CREATE ROLE keeper LOGIN" -c "GRANT pg_read_all_stats TO keeper" \
    -c "CREATE DATABASE ostrel OWNER keeper" -c "REVOKE CONNECT, TEMPORARY ON DATABASE ostrel FROM PUBLIC" \
    -c "GRANT CONNECT ON DATABASE ostrel TO $role"
  "$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U keeper -d ostrel 2>/dev/null
}
