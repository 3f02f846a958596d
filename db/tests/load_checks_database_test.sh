#!/usr/bin/env bash
# The load runs nothing that another role could have planted in the database it loads into.
# On a cluster upgraded from a server before 15 every role may create in public, template1
# included, and every new database copies that. Here: a database whose owner is another role
# (so that role may create in public) stops the load, named; a database that is only open is
# closed and loaded; and a format(text, name, name, name) that the terminals' role planted in
# template1, which the demo rows' counters would call as the superuser, never runs: the load
# stops naming it, with nothing loaded and nothing changed; so does one planted in a transaction
# that commits only after the load has closed public, and one left open stops the load, named,
# within the load's bound.
# A second load into a loaded database stops first, saying that it holds the schema already;
# a digest table that the role planted, or one in another schema, is no loaded schema. A
# database in SQL_ASCII, whose server checks no byte that a terminal writes, stops the load,
# saying its encoding and how to make one in UTF8.
#   load_checks_database_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" load-checks
# Sites that use two-phase commit let transactions be prepared: so does this cluster.
admin -d postgres -c "ALTER SYSTEM SET max_prepared_transactions = 5"
cluster_stop "$dir/data"
cluster_start "$dir/data" "$dir" "$dir/server.log"

load() {  # DATABASE ARGS...: the load as the superuser, its messages in $dir/load-DATABASE.txt
  "$src/db/load.sh" "${@:2}" -h "$dir" -p 5432 -U postgres -d "$1" >"$dir/load-$1.txt" 2>&1
}
schema_loaded() { [ "$(admin -d "$1" -c "SELECT to_regclass('public.tblitems') IS NOT NULL")" = t ]; }
public_open() {
  [ "$(admin -d "$1" -c "SELECT count(*) FROM pg_namespace, aclexplode(nspacl) a
                          WHERE nspname = 'public' AND a.grantee = 0 AND a.privilege_type = 'CREATE'")" = 1 ]
}
# refused DATABASE TEXT...: the load failed, said each TEXT, and loaded nothing.
refused() {
  local db=$1 text
  shift
  if load "$db" --demo --terminal-role "$role"; then fail "the load into $db passed: $(cat "$dir/load-$db.txt")"; fi
  for text in "The load stopped before loading anything" "$@"; do
    grep -qF -- "$text" "$dir/load-$db.txt" || fail "the load into $db said: $(cat "$dir/load-$db.txt")"
  done
  ! schema_loaded "$db" || fail "the load into $db loaded the schema"
}

# The terminals' role's format(text, name, name, name), which the demo rows' counters would call
# as the loader. A sequence counts its runs: nextval stays taken when the load rolls back.
plant_format() {
  cat <<'SQL'
CREATE SEQUENCE public.planted_runs;
CREATE FUNCTION public.format(f text, a name, b name, c name) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.nextval('public.planted_runs');
    RETURN pg_catalog.format(f, a, b, c);
END $$;
SQL
}
format_ran() { [ "$(admin -d "$1" -c "SELECT is_called FROM public.planted_runs")" != f ]; }  # or is gone

# ---- A database that another role owns: that role may create in public -----------------
# A digest table in another schema, first on the database's path, is none of the schema's.
admin -d postgres -c "CREATE ROLE keeper NOLOGIN" -c "CREATE DATABASE owned OWNER keeper"
admin -d owned -c "CREATE SCHEMA elsewhere" -c "CREATE TABLE elsewhere.tblSchemaDigest (SchemaDigest text)" \
  -c "INSERT INTO elsewhere.tblSchemaDigest VALUES ('not loaded here')" \
  -c "ALTER DATABASE owned SET search_path = elsewhere, public"
refused owned "schema public: keeper may create in it (it owns the database)"
! grep -qF "holds the schema already" "$dir/load-owned.txt" || fail "another schema's digest table passed for the schema"

# ---- A database the writing-out cannot read --------------------------------------------------
admin -d postgres -c "CREATE DATABASE bytes ENCODING SQL_ASCII TEMPLATE template0 LOCALE 'C'"
refused bytes "database bytes is encoded SQL_ASCII" "createdb -E UTF8 -T template0 -O postgres"

# ---- A database an upgrade left: public the superuser's, open to every role --------------
# Its owner, no superuser, may neither create there nor close it: the load says what a
# superuser runs, and once that is done the owner loads it.
admin -d postgres -c "ALTER ROLE keeper LOGIN" -c "CREATE DATABASE upgraded OWNER keeper TEMPLATE template0"
admin -d upgraded -c "ALTER SCHEMA public OWNER TO postgres" -c "GRANT CREATE ON SCHEMA public TO PUBLIC"
status=0
"$src/db/load.sh" -h "$dir" -p 5432 -U keeper -d upgraded >"$dir/load-upgraded.txt" 2>&1 || status=$?
[ $status != 0 ] || fail "the owner's load into an upgraded database passed"
for text in "schema public of database upgraded is owned by postgres, not by the database's owner" \
            "As a superuser, in this database, run:" "ALTER SCHEMA public OWNER TO pg_database_owner;"; do
  grep -qF -- "$text" "$dir/load-upgraded.txt" || fail "the owner's load into an upgraded database said: $(cat "$dir/load-upgraded.txt")"
done
! schema_loaded upgraded || fail "the owner's load into an upgraded database loaded the schema"
admin -d upgraded -c "ALTER SCHEMA public OWNER TO pg_database_owner" -c "REVOKE CREATE ON SCHEMA public FROM PUBLIC"
"$src/db/load.sh" -h "$dir" -p 5432 -U keeper -d upgraded >"$dir/load-upgraded.txt" 2>&1 ||
  fail "the owner's load after the superuser's mend: $(cat "$dir/load-upgraded.txt")"
schema_loaded upgraded || fail "the owner's load after the superuser's mend loaded nothing"

# ---- A transaction that planted before the load closed public commits after -------------
# The terminals' role creates format() in an open public and keeps its transaction open; it
# commits only once the load's first step has closed the schema and its loading transaction
# runs. The load waits for it, sees what it made, and stops naming it.
admin -d postgres -c "CREATE DATABASE racing TEMPLATE template0"
admin -d racing -c "GRANT CREATE ON SCHEMA public TO PUBLIC"
mkfifo "$dir/planter"
PGAPPNAME=planter terminal -d racing <"$dir/planter" >"$dir/planter.txt" 2>&1 &
planter=$!
exec 3>"$dir/planter"
{ echo "BEGIN;"; plant_format; } >&3
until [ "$(admin -d racing -c "SELECT count(*) FROM pg_stat_activity
                                WHERE application_name = 'planter' AND backend_xid IS NOT NULL
                                  AND state = 'idle in transaction'")" = 1 ]; do
  kill -0 $planter 2>/dev/null || fail "the role could not plant: $(cat "$dir/planter.txt")"
  sleep 0.1
done
# A bound long enough for the commit to come while it waits, on a busy machine too.
OSTREL_LOCK_TIMEOUT=60s PGAPPNAME=loader load racing --demo --terminal-role "$role" &
loading=$!
# The commit comes once the loading transaction runs: it has closed public, and it waits, or
# it has begun to write.
until ! public_open racing &&
      [ "$(admin -d racing -c "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'loader'
                                 AND (wait_event = 'PgSleep' OR backend_xid IS NOT NULL)")" = 1 ]; do
  kill -0 $loading 2>/dev/null || break
  sleep 0.05
done
echo "COMMIT;" >&3
exec 3>&-
wait $planter || fail "the planter's transaction failed: $(cat "$dir/planter.txt")"
if wait $loading; then fail "the load past a planting transaction passed: $(cat "$dir/load-racing.txt")"; fi
grep -qF "function public.format(pg_catalog.text,pg_catalog.name,pg_catalog.name,pg_catalog.name), owned by $role" \
  "$dir/load-racing.txt" || fail "the load past a planting transaction said: $(cat "$dir/load-racing.txt")"
! schema_loaded racing || fail "the load past a planting transaction loaded the schema"
! format_ran racing || fail "the planted format ran"

# A transaction that stays open stops the load within its wait, named.
admin -d racing -c "DROP FUNCTION public.format(text, name, name, name)" -c "DROP SEQUENCE public.planted_runs"
printf '%s\n' "BEGIN;" "SELECT pg_current_xact_id();" "SELECT pg_sleep(120);" |
  PGAPPNAME=holder terminal -d racing >/dev/null 2>&1 &
holder=$!
until [ "$(admin -d racing -c "SELECT count(*) FROM pg_stat_activity
                                WHERE application_name = 'holder' AND backend_xid IS NOT NULL")" = 1 ]; do
  kill -0 $holder 2>/dev/null || fail "the role could not open its transaction"
  sleep 0.1
done
refused racing "it waited 10s for the open transactions in this database" "(application 'holder', role $role)"
admin -d postgres -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'holder'" >/dev/null
wait $holder || true

# The wait is the load's one bound: in a fresh database, behind a terminal's transaction left
# idle, the load with a bound of 2s stops, naming it, well before the terminal would let go (20
# seconds after the load starts; had the load waited for it, it would have loaded).
admin -d postgres -c "CREATE DATABASE fresh"
mkfifo "$dir/idle"
PGAPPNAME=idle_holder terminal -d fresh <"$dir/idle" >/dev/null 2>&1 &
idle_holder=$!
exec 3>"$dir/idle"
printf '%s\n' "BEGIN;" "SELECT txid_current();" >&3
until [ "$(admin -d fresh -c "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'idle_holder'
                                AND backend_xid IS NOT NULL AND state = 'idle in transaction'")" = 1 ]; do
  sleep 0.1
done
(sleep 20 3>&-; exec 3>&-) &
letting_go=$!
exec 3>&-
status=0
OSTREL_LOCK_TIMEOUT=2s load fresh --terminal-role "$role" || status=$?
kill $letting_go 2>/dev/null || true
wait $letting_go || true
[ $status = 3 ] || fail "the load behind an idle transaction ended with $status: $(cat "$dir/load-fresh.txt")"
for text in "The load stopped before loading anything: it waited 2s for the open transactions in this database" \
            "(application 'idle_holder', role $role)"; do
  grep -qF -- "$text" "$dir/load-fresh.txt" || fail "the load behind an idle transaction said: $(cat "$dir/load-fresh.txt")"
done
! schema_loaded fresh || fail "the load behind an idle transaction loaded the schema"
wait $idle_holder || true

# ---- The upgrade's template1: every role may create in public --------------------------
admin -d template1 -c "GRANT CREATE ON SCHEMA public TO PUBLIC"

# Only open, nothing planted: the load closes it, even without a terminals' role to grant.
admin -d postgres -c "CREATE DATABASE open_clean"
load open_clean --demo || fail "the load into an open database failed: $(cat "$dir/load-open_clean.txt")"
schema_loaded open_clean || fail "the open database was not loaded"
! public_open open_clean || fail "every role may still create in public after the load"

# ---- The terminals' role plants format(text, name, name, name) in template1 -------------
# and a digest table of its own, which must not pass for a loaded schema.
plant_format | terminal -d template1
terminal -d template1 -c "CREATE TABLE public.tblSchemaDigest (SchemaDigest text)" \
  -c "INSERT INTO public.tblSchemaDigest VALUES ('planted')"
admin -d postgres -c "CREATE DATABASE planted"
refused planted "function public.format(pg_catalog.text,pg_catalog.name,pg_catalog.name,pg_catalog.name), owned by $role" \
  "sequence public.planted_runs, owned by $role" "schema public: PUBLIC may create in it" \
  "table public.tblschemadigest, owned by $role"
! grep -qF "holds the schema already" "$dir/load-planted.txt" || fail "a planted digest table passed for the schema"
! format_ran planted || fail "the planted format ran"
public_open planted || fail "the refused load changed the database: public was closed"

# A name that would act on the administrator's terminal is shown written out.
terminal -d template1 -c "CREATE TABLE public.\"planted$(printf '\x1b')[2K\" ()"
admin -d postgres -c "CREATE DATABASE planted_name"
refused planted_name 'table public."planted\x1B[2K", owned by'
# A name with a bidirectional control, which would show the rest of the line reordered.
terminal -d template1 -c "CREATE TABLE public.\"ok$(printf '\u202e')txt\" ()"
admin -d postgres -c "CREATE DATABASE planted_bidi"
refused planted_bidi 'table public."ok\u202Etxt", owned by'
! grep -qF "$(printf '\u202e')" "$dir/load-planted_bidi.txt" || fail "the load's refusal holds U+202E as it stands"

# ---- A prepared transaction holds back what it planted ---------------------------------
# Overloads of format that the load, the grants file and CatchUpAutoIDs would match better
# than the built-in one; each counts its runs on a marker that must stay uncalled.
plant_formats() {
  echo "CREATE SEQUENCE public.marker;"
  for args in "text, name, name, name" "text, text" "text"; do
    cat <<SQL
CREATE FUNCTION public.format($args) RETURNS text LANGUAGE plpgsql AS \$\$
BEGIN
    PERFORM pg_catalog.nextval('public.marker');
    RETURN '';
END \$\$;
SQL
  done
}
marker_called() { [ "$(admin -d "$1" -c "SELECT is_called FROM public.marker")" = t ]; }

# The role plants in an open database and prepares its transaction: it is in no session's list.
admin -d postgres -c "CREATE DATABASE prepared TEMPLATE template0"
admin -d prepared -c "GRANT CREATE ON SCHEMA public TO PUBLIC"
{ echo "BEGIN;"; plant_formats; echo "PREPARE TRANSACTION 'two-phase planting';"; } | terminal -d prepared
refused prepared "it waited 10s for the open transactions in this database" \
  "prepared transaction E'two-phase\x20planting' (owner $role, prepared "
terminal -d prepared -c "COMMIT PREPARED 'two-phase planting'"
refused prepared "function public.format(pg_catalog.text,pg_catalog.text), owned by $role"
! marker_called prepared || fail "a planted format ran in the load"

# Had the load not waited, the administrator's tools would have met the planted overloads on a
# loaded database: they look first and stop, naming them, having called nothing.
admin -d postgres -c "CREATE DATABASE late TEMPLATE template0"
load late --demo --terminal-role "$role" || fail "the load into late failed: $(cat "$dir/load-late.txt")"
# ---- A second load into a loaded database ------------------------------------------------
# Where a terminal has run (its session's functions in session_objects, owned by its role), the
# load says first that the database holds the schema already, with the digest and when it was
# loaded, and what to run instead; it changes nothing.
terminal -d late -c "CREATE FUNCTION session_objects.sp_qor_AddAutoID_7(n bigint) RETURNS bigint LANGUAGE sql AS 'SELECT n'"
catalog() { admin -d "$1" -c "SELECT (SELECT count(*) FROM pg_class), (SELECT count(*) FROM pg_proc),
                                     (SELECT string_agg(d::text, ',') FROM public.tblSchemaDigest d)"; }
loaded_at=$(admin -d late -c "SELECT (to_jsonb(d) ->> 'loadedat')::timestamptz(0) FROM tblSchemaDigest d")
again() {  # DATABASE TEXT...: a second load into DATABASE stops, saying each TEXT, and changes nothing
  local db=$1 text before
  shift
  before=$(catalog "$db")
  if load "$db" --demo --terminal-role "$role"; then fail "a second load into $db passed"; fi
  for text in "The load stopped before loading anything: database $db holds the schema already" "$@" \
              "To grant the terminals' role its rights again, run db/terminal_role.sql" "make a new database"; do
    grep -qF -- "$text" "$dir/load-$db.txt" || fail "a second load into $db said: $(cat "$dir/load-$db.txt")"
  done
  ! grep -qF "could have planted" "$dir/load-$db.txt" || fail "a second load into $db named planted objects"
  [ "$(catalog "$db")" = "$before" ] || fail "a second load into $db changed it"
}
again late "(digest $("$src/db/schema_digest.sh"), loaded $loaded_at; these schema files' own)"
# A database that earlier schema files loaded, which kept no digest.
admin -d open_clean -c "DROP TABLE tblSchemaDigest"
catalog() { admin -d "$1" -c "SELECT (SELECT count(*) FROM pg_class), (SELECT count(*) FROM pg_proc)"; }
again open_clean "(loaded by earlier schema files, which kept no digest)"

plant_formats | admin -d late
for f in "format(text, name, name, name)" "format(text, text)" "format(text)"; do
  admin -d late -c "ALTER FUNCTION public.$f OWNER TO $role"
done
admin -d late -c "ALTER SEQUENCE public.marker OWNER TO $role"
stops() {  # WHAT COMMAND...: the administrator's tool stops, naming what was planted
  local what=$1
  shift
  if "$@" >"$dir/tool.txt" 2>&1; then fail "$what ran past the planted overloads: $(cat "$dir/tool.txt")"; fi
  grep -qF "function public.format(pg_catalog.text,pg_catalog.text), owned by $role" "$dir/tool.txt" ||
    fail "$what said: $(cat "$dir/tool.txt")"
  ! marker_called late || fail "$what ran a planted format"
}
stops "the grants file" psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d late \
  -v terminal_role="$role" -f "$src/db/terminal_role.sql"
stops "CatchUpAutoIDs" psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d late -c "SELECT CatchUpAutoIDs()"
stops "the data rules" "$src/db/check.sh" -h "$dir" -p 5432 -U postgres -d late
stops "the grow" "$src/db/grow/grow.sh" -h "$dir" -p 5432 -U postgres -d late
echo "The load ran nothing another role planted."
