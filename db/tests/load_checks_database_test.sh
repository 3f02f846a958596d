#!/usr/bin/env bash
# The load runs nothing that another role could have planted in the database it loads into.
# On a cluster upgraded from a server before 15 every role may create in public, template1
# included, and every new database copies that. Here: a database whose owner is another role
# (so that role may create in public) stops the load, named; a database that is only open is
# closed and loaded; and a format(text, name, name, name) that the terminals' role planted in
# template1, which the demo rows' counters would call as the superuser, never runs: the load
# stops naming it, with nothing loaded and nothing changed.
#   load_checks_database_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" load-checks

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

# ---- A database that another role owns: that role may create in public -----------------
admin -d postgres -c "CREATE ROLE keeper NOLOGIN" -c "CREATE DATABASE owned OWNER keeper"
refused owned "schema public: keeper may create in it (it owns the database)"

# ---- The upgrade's template1: every role may create in public --------------------------
admin -d template1 -c "GRANT CREATE ON SCHEMA public TO PUBLIC"

# Only open, nothing planted: the load closes it, even without a terminals' role to grant.
admin -d postgres -c "CREATE DATABASE open_clean"
load open_clean --demo || fail "the load into an open database failed: $(cat "$dir/load-open_clean.txt")"
schema_loaded open_clean || fail "the open database was not loaded"
! public_open open_clean || fail "every role may still create in public after the load"

# ---- The terminals' role plants format(text, name, name, name) in template1 -------------
terminal -d template1 <<'SQL'
-- A sequence counts its runs: nextval stays taken when the load's transaction rolls back.
CREATE SEQUENCE public.planted_runs;
CREATE FUNCTION public.format(f text, a name, b name, c name) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.nextval('public.planted_runs');
    RETURN pg_catalog.format(f, a, b, c);
END $$;
SQL
admin -d postgres -c "CREATE DATABASE planted"
refused planted "function public.format(pg_catalog.text,pg_catalog.name,pg_catalog.name,pg_catalog.name), owned by $role" \
  "sequence public.planted_runs, owned by $role" "schema public: PUBLIC may create in it"
[ "$(admin -d planted -c "SELECT is_called FROM public.planted_runs")" = f ] || fail "the planted format ran"
public_open planted || fail "the refused load changed the database: public was closed"

# A name that would act on the administrator's terminal is shown written out.
terminal -d template1 -c "CREATE TABLE public.\"planted$(printf '\x1b')[2K\" ()"
admin -d postgres -c "CREATE DATABASE planted_name"
refused planted_name 'table public."planted\x1B[2K", owned by'
echo "The load ran nothing another role planted."
