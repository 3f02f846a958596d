#!/usr/bin/env bash
# db/terminal_role.sql run again by the administrator on a loaded database, in one
# transaction and statement by statement: whatever an earlier version or a hand granted, the
# terminals' role ends with exactly what a fresh load gives it, or the file stops and names
# what it found and cannot take back (an object the role owns outside its sessions' schema, a
# membership, an attribute beyond LOGIN, a database loaded by older schema files).
#   terminal_grants_again_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" terminal-grants

admin -d postgres -c "CREATE ROLE keeper NOLOGIN CREATEROLE" -c "CREATE DATABASE loaded"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d loaded
admin -d postgres -c "ALTER DATABASE loaded WITH ALLOW_CONNECTIONS false"

# Everything the role holds in a database: its attributes, settings and memberships, its
# rights on the database, the schemas and every relation, the default privileges naming it,
# and what it owns outside its sessions' schema.
rights() {  # DATABASE
  admin -d "$1" -v role="$role" <<'SQL'
SELECT 'role', rolsuper, rolcreaterole, rolcreatedb, rolreplication, rolbypassrls, rolconfig
  FROM pg_roles WHERE rolname = :'role';
SELECT 'member of', roleid::regrole FROM pg_auth_members WHERE member = :'role'::regrole ORDER BY 2::text;
SELECT 'database', has_database_privilege(:'role', current_database(), 'CREATE'),
       has_database_privilege(:'role', current_database(), 'TEMPORARY');
SELECT 'schema', nspname, has_schema_privilege(:'role', oid, 'USAGE'), has_schema_privilege(:'role', oid, 'CREATE')
  FROM pg_namespace WHERE nspname !~ '^pg_(toast_)?temp_' ORDER BY nspname;
SELECT 'relation', c.oid::regclass::text, string_agg(a.privilege_type, ',' ORDER BY a.privilege_type)
  FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a
 WHERE a.grantee = :'role'::regrole GROUP BY c.oid ORDER BY 2;
SELECT 'column', c.oid::regclass::text, col.attname, a.privilege_type
  FROM pg_attribute col JOIN pg_class c ON c.oid = col.attrelid CROSS JOIN LATERAL aclexplode(col.attacl) a
 WHERE a.grantee = :'role'::regrole ORDER BY 2, 3, 4;
SELECT 'default', d.defaclnamespace::regnamespace, d.defaclobjtype, a.privilege_type
  FROM pg_default_acl d CROSS JOIN LATERAL aclexplode(d.defaclacl) a
 WHERE a.grantee = :'role'::regrole ORDER BY 2::text, 3, 4;
SELECT 'owns', o.type, o.identity
  FROM pg_shdepend d CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
 WHERE d.refobjid = :'role'::regrole AND d.deptype = 'o'
   AND d.dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
   AND o.schema IS DISTINCT FROM 'session_objects' ORDER BY 2, 3;
SQL
}
admin -d postgres -c "CREATE DATABASE fresh TEMPLATE loaded"
fresh=$(rights fresh)
grep -q '^schema|public|t|f$' <<<"$fresh" || fail "a fresh load lets the role create in public: $fresh"

# The role as a fresh load left it: what a case changed of it (it is the cluster's) goes.
restore_role() {
  admin -d postgres -v role="$role" <<'SQL'
SELECT format('REVOKE %I FROM %I', roleid::regrole, :'role') FROM pg_auth_members WHERE member = :'role'::regrole
\gexec
ALTER ROLE :"role" NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS;
ALTER ROLE :"role" SET search_path = public, session_objects;
SQL
}

# A case: its name; SQL as the administrator, then as the role, on a copy of the loaded
# database; then the file runs again, in one transaction and statement by statement. "same":
# the role ends with a fresh load's rights; otherwise the file must stop with that text.
grant_case() {  # NAME ADMIN_SQL ROLE_SQL EXPECTED
  local name=$1 as_admin=$2 as_role=$3 expected=$4 how status out after single
  for how in one-transaction statement-by-statement; do
    admin -d postgres -c "DROP DATABASE IF EXISTS grant_case" -c "CREATE DATABASE grant_case TEMPLATE loaded"
    restore_role
    [ -z "$as_admin" ] || admin -d grant_case -c "$as_admin"
    [ -z "$as_role" ] || terminal -d grant_case -c "$as_role"
    single=(); [ $how = statement-by-statement ] || single=(-1)
    status=0
    out=$(admin -d grant_case "${single[@]}" -v terminal_role="$role" -f "$src/db/terminal_role.sql" 2>&1) || status=$?
    if [ "$expected" = same ]; then
      [ $status = 0 ] || fail "$name ($how): the file failed: $out"
      after=$(rights grant_case)
      [ "$after" = "$fresh" ] || fail "$name ($how): the role holds other rights than a fresh load's:
$(diff <(echo "$fresh") <(echo "$after"))"
    else
      [ $status != 0 ] || fail "$name ($how): the file passed"
      [[ $out == *"stopped before granting the terminals' role $role: "*"$expected"* ]] ||
        fail "$name ($how): the file said: $out"
    fi
  done
}

grant_case "nothing changed" "" "" same
grant_case "an earlier version's grants, and a search path the role set itself" "
  GRANT ALL ON tblColumnMetadata, tblThisDatabase TO $role;
  GRANT UPDATE (TrimTo) ON tblColumnMetadata TO $role;
  GRANT CREATE ON SCHEMA public, dbo TO $role;
  GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO $role;
  ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT ALL ON TABLES TO $role;
  GRANT CREATE ON SCHEMA public TO PUBLIC" "
  ALTER ROLE $role SET search_path = session_objects, pg_catalog, public" same
grant_case "an operator the role planted in public" "
  GRANT CREATE ON SCHEMA public TO $role" "
  CREATE FUNCTION public.planted_mod(a bigint, b integer) RETURNS bigint LANGUAGE sql AS 'SELECT mod(a, b)';
  CREATE OPERATOR public.% (LEFTARG = bigint, RIGHTARG = integer, FUNCTION = public.planted_mod)" \
  "it owns, outside session_objects, function public.planted_mod(bigint,integer), operator public.%(bigint,integer)"
grant_case "a role that runs programs on the server" "GRANT pg_execute_server_program TO $role" "" \
  "it is a member of pg_execute_server_program"
grant_case "a role that may create roles, granted to it" "GRANT keeper TO $role" "" "it is a member of keeper"
grant_case "an attribute beyond LOGIN" "ALTER ROLE $role CREATEDB" "" "it has CREATEDB"
grant_case "a database loaded by older schema files" "DROP SCHEMA session_objects CASCADE" "" \
  "database grant_case has no schema session_objects"

# Not named, the role gets nothing: the file says how to run it.
out=$(admin -d grant_case -f "$src/db/terminal_role.sql" 2>&1) && fail "the file ran without a role: $out"
[[ $out == *"run this file with -v terminal_role=ROLE"* ]] || fail "without a role the file said: $out"
echo "Run again, the grants file leaves the terminals' role a fresh load's rights or stops."
