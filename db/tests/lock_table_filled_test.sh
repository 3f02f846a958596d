#!/usr/bin/env bash
# The terminals' role fills the server's lock table with advisory locks, from a session it
# keeps open: no session connects then, the superuser's included ("out of shared memory").
# ADMINISTRATION.md's commands for the server's host, run as the system user that runs the
# server (limited here to this test's own server, whose processes they alone may touch), list
# that session by its process and end it: the superuser connects again, the server going on,
# and the role holds no session.
#   lock_table_filled_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" lock-table-filled -c max_connections=20 -c max_locks_per_transaction=10
doc=$src/ADMINISTRATION.md
admin -d postgres -c "CREATE DATABASE ostrel"
postmaster=$(head -n 1 "$dir/data/postmaster.pid")
owner=postgres
[ "$(id -u)" = 0 ] || owner=$(id -un)

# The section's commands for the server's host, for this test's role and server alone.
commands=$(awk '/^## When no session connects/ { inside = 1; next } inside && /^## / { exit }
                inside && /^```sh/ { block = 1; next } block && /^```/ { block = 0 }
                block && !/^#/' "$doc")
[ "$(wc -l <<<"$commands")" = 3 ] || fail "ADMINISTRATION.md gives no commands for the server's host: $commands"
run_on_host() {  # LINE: one of the commands after the first, which reads the server's process, as the server's system user
  local line
  line=$(sed -n 1p <<<"$commands")$'\n'$1
  line=${line//\/var\/lib\/postgresql\/15\/main/$dir/data}
  line=${line//ostrel ostrel/$role ostrel}
  line=${line//-u postgres/-u $owner}
  as_owner bash -c "$line"
}

# The role's session takes advisory locks until the table is full, and stays.
{ echo "SELECT count(pg_advisory_lock(i)) FROM generate_series(1, 10000000) AS i;"; echo "SELECT pg_sleep(300);"; } |
  psql -X -q -At -h "$dir" -p 5432 -U "$role" -d ostrel >"$dir/filler.out" 2>&1 &
filler=$!
for _ in $(seq 300); do grep -q 'out of shared memory' "$dir/filler.out" && break; sleep 0.2; done
grep -q 'out of shared memory' "$dir/filler.out" || fail "the role did not fill the lock table: $(cat "$dir/filler.out")"
out=$(admin -d postgres -c "SELECT 1" 2>&1) && fail "the superuser connected to a server whose lock table is full"
[[ $out == *"out of shared memory"* ]] || fail "the superuser's connection said: $out"

listed=$(run_on_host "$(sed -n 2p <<<"$commands")") || fail "the listing found no session of the role"
[ "$(wc -l <<<"$listed")" = 1 ] && [[ $listed == *"postgres: $role ostrel [local] "* ]] ||
  fail "the listing gave: $listed"
run_on_host "$(sed -n 3p <<<"$commands")" || fail "the command that ends the role's sessions failed"
for _ in $(seq 100); do admin -d postgres -c "SELECT 1" >/dev/null 2>&1 && break; sleep 0.1; done
out=$(admin -d postgres -c "SELECT 1" 2>&1) || fail "the superuser does not connect once the sessions ended: $out"
[ "$(admin -d postgres -c "SELECT count(*) FROM pg_stat_activity WHERE usename = '$role'")" = 0 ] ||
  fail "the role still holds a session"
[ "$(head -n 1 "$dir/data/postmaster.pid")" = "$postmaster" ] || fail "the server was started anew"
wait "$filler" || true
echo "the sessions that filled the lock table were ended from the server's host"
