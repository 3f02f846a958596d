#!/usr/bin/env bash
# Each administrator's tool looks, with the catalogs alone and over the connection its
# statements use, before it calls anything: in a database that is no pack-house's it stops,
# naming the database, having called nothing there; and run by a superuser it calls nothing that
# a role without superuser made, the schema's owner included. The server is shared and upgraded
# from before 15: public of postgres is the superuser's and open to every role, and another role
# (not the pack-house's) plants there functions of the names the tools call, each of which makes
# that role a superuser when a superuser runs it.
#   tools_look_first_test.sh SOURCE_DIR OSTREL_USER_PASSWORD
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" look-first
user_password=$2
admin -d postgres -c "CREATE ROLE mallory LOGIN" -c "ALTER SCHEMA public OWNER TO postgres" \
  -c "GRANT CREATE ON SCHEMA public TO PUBLIC"
keeper_pack_house

# plant ROLE DATABASE SIGNATURE...: ROLE's function of each signature in public of DATABASE, which
# makes ROLE a superuser where the one who runs it may (and returns what the tools expect).
plant() {
  local who=$1 db=$2 signature returns
  shift 2
  for signature in "$@"; do
    case $signature in
      *schema_tables*) returns='regclass[]' ;;
      *lock_deadline*) returns=timestamptz ;;
      *) returns=void ;;
    esac
    case $returns in
      void) ;;
      *) returns="SETOF $returns" ;;
    esac
    psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U "$who" -d "$db" >/dev/null <<SQL
CREATE OR REPLACE FUNCTION public.$signature RETURNS $returns LANGUAGE plpgsql VOLATILE AS \$\$
BEGIN
    BEGIN
        EXECUTE 'ALTER ROLE $who SUPERUSER';
    EXCEPTION WHEN OTHERS THEN NULL;
    END;
    RETURN;
END \$\$;
SQL
  done
}
superuser() { admin -d postgres -c "SELECT rolsuper FROM pg_roles WHERE rolname = '$1'"; }
plant mallory postgres 'refuse_planted_objects()' 'lock_within(tables regclass[], mode text, deadline timestamptz)' \
  'schema_tables()' 'lock_deadline()'

# ---- Pointed at another database: each stops naming it, having called nothing -----------------
# WHAT|COMMAND (run in the checkout as the superuser, PGHOST and PGPORT set).
while IFS='|' read -r what command; do
  [ -n "$what" ] || continue
  status=0
  (cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=postgres bash -c "$command") >"$dir/out" 2>&1 </dev/null || status=$?
  [ "$(superuser mallory)" = f ] || fail "$what ran what mallory planted in postgres: $(cat "$dir/out")"
  [ $status != 0 ] || fail "$what went on in postgres: $(cat "$dir/out")"
  said "$dir/out" "$what" "stopped before running anything in database postgres" "holds no pack-house schema"
done <<CASES
admin psql, no database given|db/admin_psql.sh -c 'SELECT 1'
admin psql, the database as a URI|db/admin_psql.sh -d "postgresql:///postgres?host=$dir" -c 'SELECT 1'
admin psql, the database by PGDATABASE|PGDATABASE=postgres db/admin_psql.sh -c 'SELECT 1'
admin psql, a long option and a space|db/admin_psql.sh --dbname postgres --command 'SELECT 1'
the data rules|db/check.sh -d postgres
the grow|db/grow/grow.sh --size 4,2,2,2 -d postgres
the password command|echo pw | $user_password -d postgres packer
the grants file|psql -X -v ON_ERROR_STOP=1 -v terminal_role=$role -d postgres -f db/terminal_role.sql
the pack-house's rows|psql -X -v ON_ERROR_STOP=1 -d postgres --single-transaction -f db/pack_house.sql
CASES

# The database given last, as psql takes it, and by a long option with a space: the look runs
# where the statements do, in ostrel, which holds nothing of mallory's.
for command in "db/admin_psql.sh -U postgres -c 'SELECT 1' ostrel" "db/admin_psql.sh --dbname ostrel -c 'SELECT 1'" \
               "db/admin_psql.sh --host $dir --port 5432 -c 'SELECT 1' ostrel postgres"; do
  out=$(cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=postgres bash -c "$command" 2>&1 </dev/null) ||
    fail "'$command' stopped: $out"
  [ "$(superuser mallory)" = f ] || fail "'$command' ran what mallory planted in postgres"
done
# A form the tool cannot read the connection from is refused by name, before it connects.
out=$(cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=postgres db/admin_psql.sh --db=ostrel -c 'SELECT 1' 2>&1) &&
  fail "an abbreviated long option was taken: $out"
[[ $out == *"--db=ostrel: not taken here"* ]] || fail "the abbreviated option was not named: $out"

# ---- Run by a superuser on the owner's schema: nothing of the owner's runs -----------------------
# keeper, the schema's owner and no superuser, replaces the schema's own look for planted objects.
plant keeper ostrel 'refuse_planted_objects()'
for command in "psql -X -v ON_ERROR_STOP=1 -v terminal_role=$role -d ostrel -f db/terminal_role.sql" \
               "db/admin_psql.sh -d ostrel -c 'SELECT 1'"; do
  out=$(cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=postgres bash -c "$command" 2>&1 </dev/null) ||
    fail "'$command' as the superuser stopped: $out"
  [ "$(superuser keeper)" = f ] || fail "'$command' as the superuser ran the owner's function: $out"
done
# The tools that run the owner's functions and triggers refuse a superuser there, naming the owner.
for command in "db/check.sh -d ostrel" "db/grow/grow.sh --size 4,2,2,2 -d ostrel"; do
  out=$(cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=postgres bash -c "$command" 2>&1 </dev/null) &&
    fail "'$command' as the superuser went on: $out"
  [[ $out == *"schema's owner keeper is not: "*"Run it as keeper"* ]] || fail "'$command' did not name the owner: $out"
  [ "$(superuser keeper)" = f ] || fail "'$command' as the superuser ran the owner's function: $out"
done
echo "the tools looked where they call, and called nothing of another role's"
