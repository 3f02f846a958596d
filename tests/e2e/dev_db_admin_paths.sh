#!/usr/bin/env bash
# What `./dev db` trusts of a development database, on a fresh copy of the checkout: a start
# never uses a database loaded from other schema files (an earlier version's, whose grants left
# the terminals' role more) nor a folder a reset left half removed, and says in one line how to
# load today's; the data rules run as the administrator, so that the terminals' role cannot
# hide a broken one, and the administrator's psql writes out what the server says of a name a
# terminal chose; a grow keeps the database's turn, so that a reset waits for it.
#   dev_db_admin_paths.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/fresh_checkout.sh"
fresh_checkout "$1"

./dev db start >"$work/out" 2>&1 || fail "./dev db start: $(cat "$work/out")"
# shellcheck disable=SC1091
. var/dev-settings.env
data=$(sed -n 's/^host=//p' var/pg_service.conf)   # the data folder, which holds the socket
admin() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$data" -p 5432 -U postgres -d ostrel "$@"; }
terminal() { ./dev db psql -q -At -v ON_ERROR_STOP=1 "$@"; }

# refused_start NAME TEXT...: the start fails, says one line holding each TEXT and naming the
# step that mends it, and leaves the database stopped.
refused_start() {
  local status=0
  ./dev db start >"$work/out" 2>&1 || status=$?
  [ $status != 0 ] || fail "$1: the start passed: $(cat "$work/out")"
  [ "$(wc -l <"$work/out")" = 1 ] || fail "$1: the start said more than one line: $(cat "$work/out")"
  local text
  for text in "${@:2}" './dev db reset loads today'; do
    grep -qF -- "$text" "$work/out" || fail "$1: the start said: $(cat "$work/out")"
  done
  [ "$(./dev db status || true)" = stopped ] || fail "$1: the database was left running"
}
stale="was loaded from other schema files than this checkout's"

# ---- The data rules, as the administrator --------------------------------------------
./dev db check >"$work/check" || fail "the demo breaks a data rule: $(cat "$work/check")"
# The terminals' role points its own search path at its sessions' schema, plants a count(*)
# that always gives 0 there, and writes a produce row that no summary names.
terminal -c "ALTER ROLE ostrel SET search_path = session_objects, pg_catalog, public"
terminal <<'SQL'
CREATE FUNCTION session_objects.keep(n bigint) RETURNS bigint LANGUAGE sql AS 'SELECT n';
CREATE AGGREGATE session_objects.count(*) (SFUNC = session_objects.keep, STYPE = bigint, INITCOND = '0');
INSERT INTO tblProduce (ProduceXID) VALUES (99000001);
SQL
[ "$(terminal -c "SELECT count(*) FROM tblProduce")" = 0 ] || fail "the planted count(*) is not the role's own"
status=0
./dev db check >"$work/check" 2>&1 || status=$?
[ $status = 1 ] && grep -q '^BROKEN  produce_named_by_summary (1 rows)' "$work/check" ||
  fail "./dev db check (exit $status) hid the broken rule: $(cat "$work/check")"
admin -c "DELETE FROM tblProduce WHERE ProduceXID = 99000001" -c "ALTER ROLE ostrel RESET search_path"
# Without the schema there are no rules to run: that is no broken rule.
status=0
db/check.sh -h "$data" -p 5432 -U postgres -d postgres >"$work/check" 2>&1 || status=$?
[ $status = 2 ] || fail "the data rules on a database without the schema ended with $status: $(cat "$work/check")"

# ---- The README's queries and recovery, as the administrator -----------------------------
# The start-up reasons in the error log, the routine log rows left out.
admin -c "INSERT INTO tblCodeErrorLog (ErrorText) VALUES ('JAZ:OstrelIntake:a start-up reason'),
            ('JAZ:OstrelIntake:Log String:''SELECT 1'''), (E'JAZ:OstrelIntake:\\u202Eesrever\\u202C')"
reasons=$(readme_block ADMINISTRATION.md 'routine "Log String" rows' sh)
bash -c "set -euo pipefail; $reasons" >"$work/out" 2>&1 || fail "the error-log query: $(cat "$work/out")"
# What a terminal wrote is written out: a bidirectional control would reorder the line.
grep -q 'a start-up reason' "$work/out" && ! grep -q 'Log String' "$work/out" &&
  grep -qF 'JAZ:OstrelIntake:\u202Eesrever\u202C' "$work/out" && ! grep -qF "$(printf '\u202e')" "$work/out" ||
  fail "the error-log query showed: $(cat "$work/out")"
# A server's error quotes a name that a terminal chose (a DETAIL naming what depends on its
# sessions' schema): the administrator's psql writes it out.
terminal -c 'CREATE TABLE session_objects.U&"W\001B]0;PWNED\0007\001B[2J\202E" (a int)'
status=0
./dev db psql --admin -v ON_ERROR_STOP=1 -c "DROP SCHEMA session_objects" >"$work/out" 2>&1 || status=$?
[ $status = 1 ] && grep -qF 'session_objects."W\x1B]0;PWNED\x07\x1B[2J\u202E"' "$work/out" &&
  ! LC_ALL=C grep -q -e $'\x1b' -e $'\x07' -e $'\u202e' "$work/out" ||
  fail "the administrator's psql (exit $status) showed: $(cat -v "$work/out")"
terminal -c 'DROP TABLE session_objects.U&"W\001B]0;PWNED\0007\001B[2J\202E"'
# The terminals' role locks every terminal out, itself included; the README's commands let the
# administrator back in and take back what it set.
terminal -c "ALTER ROLE ostrel PASSWORD 'not-the-settings-one'" -c "ALTER ROLE ostrel SET local_preload_libraries = 'x'"
! ./dev db psql -c "SELECT 1" >/dev/null 2>&1 || fail "the role's own settings did not lock it out"
recovery=$(readme_block ADMINISTRATION.md "administrator's sessions do both" sh)
bash -c "set -euo pipefail; $recovery" >"$work/out" 2>&1 || fail "the README's recovery: $(cat "$work/out")"
[ "$(terminal -c "SELECT 1")" = 1 ] || fail "after the README's recovery the role cannot sign in"
[ -z "$(admin -c "SELECT setconfig FROM pg_db_role_setting WHERE setrole = 'ostrel'::regrole
                   AND array_to_string(setconfig, ' ') LIKE '%local_preload_libraries%'")" ] ||
  fail "the recovery kept the setting the role set itself"

# ---- A second grow names the way back ---------------------------------------------------
admin -c "CREATE TEMP TABLE grown AS SELECT * FROM tblBatches WHERE BatchXID = 1" \
      -c "UPDATE grown SET BatchXID = 20000001" -c "INSERT INTO tblBatches SELECT * FROM grown"
status=0
./dev db grow >"$work/grow" 2>&1 || status=$?
[ $status != 0 ] && grep -qF 'this database has grown already' "$work/grow" && grep -qF './dev db reset' "$work/grow" ||
  fail "a second grow (exit $status) said: $(cat "$work/grow")"

# ---- A grow keeps the database's turn, on a path of its own -----------------------------
# The database's path searches the terminals' schema (an administrator's mistake), where the
# role plants a pg_sleep of its own: the grow and the start's digest read never run it.
admin -c "ALTER DATABASE ostrel SET search_path = session_objects, pg_catalog, public"
terminal -c "CREATE FUNCTION session_objects.pg_sleep(double precision) RETURNS void LANGUAGE plpgsql
               AS \$\$ BEGIN RAISE EXCEPTION 'the planted pg_sleep ran'; END \$\$"
cp db/grow/grow.sql "$work/grow.sql"
echo "SELECT pg_sleep(3);" >db/grow/grow.sql
./dev db grow >"$work/grow" 2>&1 &
grow=$!
sleep 1
./dev db reset >"$work/reset" 2>&1 || fail "./dev db reset: $(cat "$work/reset")"
wait $grow || fail "the grow failed: $(cat "$work/grow")"
grep -qF "A grow of this checkout's database (./dev db grow) is under way: waiting for it" "$work/reset" ||
  fail "the reset did not wait for the grow: $(cat "$work/reset")"
cp "$work/grow.sql" db/grow/grow.sql

# ---- A database an earlier version loaded ---------------------------------------------
# What such a load left: the role may create in public and owns an operator there, there is no
# sessions' schema, and no digest of the schema files.
admin -c "GRANT CREATE ON SCHEMA public TO ostrel"
terminal <<'SQL'
CREATE FUNCTION public.planted_mod(a bigint, b integer) RETURNS bigint LANGUAGE sql AS 'SELECT mod(a, b)';
CREATE OPERATOR public.% (LEFTARG = bigint, RIGHTARG = integer, FUNCTION = public.planted_mod);
SQL
admin -c "DROP SCHEMA session_objects CASCADE" -c "DROP TABLE tblSchemaDigest"
./dev db stop >/dev/null
refused_start "an earlier version's database, stopped" "$stale" "it is left stopped"
refused_start "the same, started again" "$stale" "it is left stopped"

# The step the line names: the role creates and owns nothing outside its sessions' schema.
./dev db reset >"$work/out" 2>&1 || fail "./dev db reset: $(cat "$work/out")"
owned=$(admin -c "SELECT o.type || ' ' || o.identity
                    FROM pg_shdepend d CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
                   WHERE d.refobjid = 'ostrel'::regrole AND d.deptype = 'o'
                     AND o.schema IS DISTINCT FROM 'session_objects'")
[ -z "$owned" ] || fail "after the reset the role still owns: $owned"
creates=$(admin -c "SELECT string_agg(nspname, ', ') FROM pg_namespace
                     WHERE has_schema_privilege('ostrel', oid, 'CREATE') AND nspname !~ '^pg_(toast_)?temp_'")
[ "$creates" = session_objects ] || fail "after the reset the role may create in: $creates"

# ---- Schema files changed since the load, the database running ---------------------------
last_schema=$(ls db/[0-9]*.sql | tail -n 1)
cp "$last_schema" "$work/last.sql"
echo "-- a later version" >>"$last_schema"
refused_start "schema files changed under a running database" "$stale" "it was stopped"
cp "$work/last.sql" "$last_schema"
./dev db start >"$work/out" 2>&1 || fail "the schema files as loaded, the start said: $(cat "$work/out")"

# ---- A folder a reset left half removed -------------------------------------------------
./dev db stop >/dev/null
rm "$data/PG_VERSION"
refused_start "a folder without a database" "holds no database"
./dev db reset >"$work/out" 2>&1 || fail "./dev db reset of a broken folder: $(cat "$work/out")"
./dev db check >"$work/check" || fail "after the reset: $(cat "$work/check")"
echo "PASS ./dev db trusts only a database it loaded, and the administrator's paths"
