#!/usr/bin/env bash
# The terminals' role fills the server's lock table with advisory locks held by transactions it
# prepared, which have no process that a signal could end. The administrator's tools that then
# cannot take the locks they need stop saying the lock table is full, and name each prepared
# transaction by its gid, owner, database and how many locks it holds, never with the server's
# raw error alone; the gid as shown, pasted into ROLLBACK PREPARED by the superuser, ends it, and
# the tools run again.
#   lock_table_prepared_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" lock-table-prepared -c max_connections=20 -c max_locks_per_transaction=64 \
  -c max_prepared_transactions=5
keeper_pack_house
rlo=$'\u202e'

# take FIRST COUNT: SQL by which the role takes advisory locks from FIRST on, COUNT of them, or as
# many as the table holds where COUNT is 0, saying how many it took.
take() {
  cat <<SQL
DO \$\$
DECLARE
    taken bigint := 0;
    step bigint := CASE WHEN $2 = 0 THEN 4096 ELSE $2 END;
BEGIN
    WHILE step >= 1 AND ($2 = 0 OR taken < $2) LOOP
        BEGIN
            PERFORM pg_advisory_xact_lock($1 + taken + i) FROM generate_series(1, step) AS i;
            taken := taken + step;
        EXCEPTION WHEN out_of_memory THEN
            step := step / 2;
        END;
    END LOOP;
    PERFORM set_config('fill.taken', taken::text, true);
END
\$\$;
SELECT current_setting('fill.taken');
SQL
}
# The role prepares one transaction holding a few hundred, learns how many more the table holds,
# and prepares a second holding all but a few dozen of them: the room left is less than a tool
# that takes every table of the schema needs, and enough for a connection.
{ echo "BEGIN;"; take 0 300; echo "PREPARE TRANSACTION 'filled-1';"; } | terminal -d ostrel >/dev/null
room=$({ echo "BEGIN;"; take 1000000 0; echo "ROLLBACK;"; } | terminal -d ostrel)
[ "$room" -gt 100 ] || fail "the lock table held only $room more"
{ echo "BEGIN;"; take 1000000 $((room - 40)); echo "PREPARE TRANSACTION 'filled$rlo';"; } | terminal -d ostrel >/dev/null
out=$(admin -d ostrel -c "SELECT count(*) FROM pg_prepared_xacts") || fail "the superuser does not connect: $out"
[ "$out" = 2 ] || fail "the role prepared $out transactions"

# WHAT|COMMAND (as the schema's owner, in the checkout): each stops in its own words, naming both.
tables=$(admin -d ostrel -c "SELECT string_agg(t::text, ', ') FROM unnest(public.schema_tables()) AS t")
while IFS='|' read -r what command; do
  [ -n "$what" ] || continue
  status=0
  (cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=keeper bash -c "$command") >"$dir/out" 2>&1 </dev/null || status=$?
  [ $status = 2 ] || fail "$what with the lock table full ended with $status: $(cat "$dir/out")"
  said "$dir/out" "$what" "the server's lock table is full (out of shared memory)" \
    "prepared transaction 'filled-1' (owner $role, database ostrel, prepared at 20" ") holds 301 locks" \
    "prepared transaction E'filled\xE2\x80\xAE' (owner $role, database ostrel, prepared at 20" \
    "ROLLBACK PREPARED"
  ! grep -q "$rlo" "$dir/out" || fail "$what printed the gid raw: $(cat -v "$dir/out")"
done <<CASES
the data rules|db/check.sh -d ostrel
the administrator's psql|db/admin_psql.sh -d ostrel -c "LOCK TABLE $tables IN ACCESS SHARE MODE"
CASES

# The gids as the data rules showed them end both, as the superuser: the rules run again.
sed -n "s/.*prepared transaction \('[^']*'\|E'[^']*'\) (owner.*/\1/p" "$dir/out" | sort -u >"$dir/gids"
[ "$(wc -l <"$dir/gids")" = 2 ] || fail "the gids shown: $(cat "$dir/gids")"
while read -r gid; do admin -d ostrel -c "ROLLBACK PREPARED $gid" || fail "ROLLBACK PREPARED $gid failed"; done <"$dir/gids"
out=$(cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=keeper db/check.sh -d ostrel 2>&1) ||
  fail "the data rules once the prepared transactions ended: $out"
echo "the tools named the prepared transactions that filled the lock table"
