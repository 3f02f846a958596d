#!/usr/bin/env bash
# db/terminal_role.sql run again by the administrator on a loaded database, in one
# transaction and statement by statement: whatever an earlier version, a hand or the role
# itself granted or set (rights on every kind of object, to the role or to PUBLIC, default
# privileges in any schema or none, server parameters, settings in any database or none,
# members), the terminals' role ends with exactly a fresh load's footprint, read from the
# catalogs, or the file stops, having changed nothing, and names what it found and cannot take
# back (an object the role owns outside its sessions' schema, or that schema, a membership, an
# attribute beyond LOGIN, another session's search path reaching its schema, a database loaded
# by older schema files, a right that the one running it did not grant or may not take back, a
# right to create that the server records as an initial one, a transaction the role holds
# prepared, in any database). The schema's owner that is no superuser loads the schema with the
# same result, with CREATEROLE or without.
#   terminal_grants_again_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" terminal-grants -c max_prepared_transactions=5

admin -d postgres -c "CREATE ROLE keeper NOLOGIN CREATEROLE" -c "CREATE DATABASE loaded"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d loaded
admin -d postgres -c "ALTER DATABASE loaded WITH ALLOW_CONNECTIONS false"

# The role's whole footprint, read from the catalogs that keep it, for one database and the
# cluster: its attributes, settings in every database and in none, memberships both ways,
# every right naming it (on relations and their columns, functions, schemas, types, languages,
# large objects, foreign-data wrappers and servers, server parameters, databases,
# tablespaces), every right PUBLIC holds there beyond the initial ones that the server
# records (and information_schema's) or else the built-in ones of the object's kind, the
# default privileges naming it or set by it, in any schema or none, or giving PUBLIC more than
# the built-in ones, and what it owns here and in the cluster outside its sessions' schema. A
# grantor that owns the schema is shown as (owner), so that loads by two administrators
# compare.
footprint() {  # DATABASE
  admin -d "$1" -v role="$role" <<'SQL'
-- Whatever path a case set for the database: names show as on a fresh load's.
SET search_path = pg_catalog, public;
CREATE TEMP VIEW owner_named (oid, name) AS
SELECT r.oid, CASE WHEN r.oid = (SELECT relowner FROM pg_class WHERE oid = 'public.tblitems'::regclass)
                   THEN '(owner)' ELSE r.rolname END
  FROM pg_roles r UNION ALL SELECT 0, 'PUBLIC';
SELECT 'role', rolsuper, rolinherit, rolcreaterole, rolcreatedb, rolcanlogin, rolreplication, rolbypassrls
  FROM pg_roles WHERE rolname = :'role';
SELECT 'setting', coalesce(d.datname, '(none)'), c
  FROM pg_db_role_setting s LEFT JOIN pg_database d ON d.oid = s.setdatabase CROSS JOIN LATERAL unnest(s.setconfig) c
 WHERE s.setrole = :'role'::regrole ORDER BY 2, 3;
SELECT 'member of', roleid::regrole FROM pg_auth_members WHERE member = :'role'::regrole ORDER BY 2::text;
SELECT 'member', member::regrole FROM pg_auth_members WHERE roleid = :'role'::regrole ORDER BY 2::text;
CREATE TEMP VIEW acls (kind, object, acl, catalog, objid, subid, default_kind, owner) AS
    SELECT 'relation', oid::regclass::text, relacl, 'pg_class'::regclass, oid, 0,
           CASE relkind WHEN 'S' THEN 's' ELSE 'r' END::"char", relowner FROM pg_class
    UNION ALL SELECT 'column', attrelid::regclass || '.' || attname, attacl, 'pg_class'::regclass, attrelid, attnum, 'c',
                     (SELECT relowner FROM pg_class WHERE oid = attrelid) FROM pg_attribute WHERE attacl IS NOT NULL
    UNION ALL SELECT 'function', oid::regprocedure::text, proacl, 'pg_proc'::regclass, oid, 0, 'f', proowner FROM pg_proc
    UNION ALL SELECT 'schema', nspname::text, nspacl, 'pg_namespace'::regclass, oid, 0, 'n', nspowner FROM pg_namespace
    UNION ALL SELECT 'type', oid::regtype::text, typacl, 'pg_type'::regclass, oid, 0, 'T', typowner FROM pg_type
    UNION ALL SELECT 'language', lanname::text, lanacl, 'pg_language'::regclass, oid, 0, 'l', lanowner FROM pg_language
    UNION ALL SELECT 'large object', oid::text, lomacl, 'pg_largeobject'::regclass, oid, 0, 'L', lomowner
                FROM pg_largeobject_metadata
    UNION ALL SELECT 'foreign-data wrapper', fdwname::text, fdwacl, 'pg_foreign_data_wrapper'::regclass, oid, 0, 'F',
                     fdwowner FROM pg_foreign_data_wrapper
    UNION ALL SELECT 'foreign server', srvname::text, srvacl, 'pg_foreign_server'::regclass, oid, 0, 'S', srvowner
                FROM pg_foreign_server
    UNION ALL SELECT 'parameter', parname, paracl, 'pg_parameter_acl'::regclass, oid, 0, 'p', 10 FROM pg_parameter_acl
    UNION ALL SELECT 'database', CASE WHEN datname = current_database() THEN '(this)' ELSE datname END, datacl,
                     'pg_database'::regclass, oid, 0, 'd', datdba FROM pg_database
    UNION ALL SELECT 'tablespace', spcname::text, spcacl, 'pg_tablespace'::regclass, oid, 0, 't', spcowner
                FROM pg_tablespace;
SELECT 'right', kind, object, a.privilege_type, a.is_grantable, g.name
  FROM acls CROSS JOIN LATERAL aclexplode(acl) a JOIN owner_named g ON g.oid = a.grantor
 WHERE a.grantee = :'role'::regrole ORDER BY 2, 3, 4, 5, 6;
SELECT 'public', kind, object, a.privilege_type, g.name
  FROM acls o CROSS JOIN LATERAL aclexplode(o.acl) a JOIN owner_named g ON g.oid = a.grantor
 WHERE a.grantee = 0
   AND NOT EXISTS (SELECT FROM aclexplode(coalesce((SELECT initprivs FROM pg_init_privs i
                                                     WHERE (i.classoid, i.objoid, i.objsubid) = (o.catalog, o.objid, o.subid)),
                                                    acldefault(o.default_kind, o.owner))) b
                    WHERE b.grantee = 0 AND b.privilege_type = a.privilege_type)
   -- The server records no initial rights for information_schema, which every role reads.
   AND NOT (o.object ~ '^information_schema(\.|$)' AND (o.kind, a.privilege_type) IN (('relation', 'SELECT'), ('schema', 'USAGE')))
 ORDER BY 2, 3, 4, 5;
SELECT 'default', s.name, d.defaclnamespace::regnamespace, d.defaclobjtype, g.name, a.privilege_type, a.is_grantable
  FROM pg_default_acl d CROSS JOIN LATERAL aclexplode(d.defaclacl) a
  JOIN owner_named s ON s.oid = d.defaclrole JOIN owner_named g ON g.oid = a.grantee
 WHERE a.grantee = :'role'::regrole OR d.defaclrole = :'role'::regrole
    OR (a.grantee = 0 AND (d.defaclnamespace <> 0 OR (a.privilege_type, d.defaclobjtype) NOT IN (('EXECUTE', 'f'), ('USAGE', 'T'))))
 ORDER BY 2, 3::text, 4, 5, 6, 7;
SELECT 'owns', o.type, o.identity
  FROM pg_shdepend d CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
 WHERE d.refobjid = :'role'::regrole AND d.deptype = 'o'
   AND d.dbid IN (0, (SELECT oid FROM pg_database WHERE datname = current_database()))
   AND o.schema IS DISTINCT FROM 'session_objects' ORDER BY 2, 3;
SELECT 'user mapping', srvname FROM pg_user_mappings WHERE usename = :'role' ORDER BY 2;
SQL
}
admin -d postgres -c "CREATE DATABASE fresh TEMPLATE loaded"
fresh=$(footprint fresh)
grep -q '^right|schema|session_objects|CREATE|f|(owner)$' <<<"$fresh" || fail "a fresh load's footprint: $fresh"
grep -q '^right|schema|public|CREATE' <<<"$fresh" && fail "a fresh load lets the role create in public: $fresh"
grep -q '^setting|' <<<"$fresh" && fail "a fresh load gives the role a setting: $fresh"

# The schema's owner that is no superuser loads it too: a role that owns the database and may
# change roles (here signed in as the superuser and acting as that role). Its load keeps the
# same digest, owns every table, and leaves the terminals' role a superuser's load's footprint.
admin -d postgres -c "CREATE DATABASE kept OWNER keeper"
as_keeper=(-h "$dir" -p 5432 -U postgres -d "dbname=kept options='-c role=keeper'")
warned=$("$src/db/load.sh" --demo --terminal-role "$role" "${as_keeper[@]}" 2>&1) ||
  fail "the schema's owner could not load it: $warned"
# Only a superuser reads the server's configuration files: the owner's load says, in one line,
# that it could not look at their search path, and what to look at.
[[ $warned == *"WARNING:  could not read the server's configuration files as keeper: check as a superuser that"*"pg_file_settings"* &&
   $warned != *$'\n'* ]] || fail "the owner's load said: $warned"
digest=$(admin -d kept -c "SELECT SchemaDigest FROM tblSchemaDigest")
[ "$digest" = "$("$src/db/schema_digest.sh")" ] && [ "$digest" = "$(admin -d fresh -c "SELECT SchemaDigest FROM tblSchemaDigest")" ] ||
  fail "the owner's load keeps the digest $digest"
others=$(admin -d kept -c "SELECT string_agg(DISTINCT tableowner, ',') FROM pg_tables WHERE schemaname IN ('public', 'dbo')")
[ "$others" = keeper ] || fail "the owner's load left tables owned by $others"
kept=$(footprint kept)
[ "$kept" = "$fresh" ] || fail "after the owner's load the role's footprint differs from a superuser's load's:
$(diff <(echo "$fresh") <(echo "$kept"))"
# What a superuser granted, the owner cannot take back: the file stops and names it.
admin -d kept -c "GRANT EXECUTE ON FUNCTION pg_catalog.pg_read_file(text) TO $role"
for single in -1 ""; do
  out=$(psql -X -q $single -v terminal_role="$role" -f "$src/db/terminal_role.sql" "${as_keeper[@]}" 2>&1) &&
    fail "the owner's run passed over a superuser's grant: $out"
  [[ $out == *"stopped before granting the terminals' role $role: it holds what keeper cannot take back: EXECUTE on function pg_read_file(text) (granted by postgres)"* ]] ||
    fail "the owner's run said: $out"
done
admin -d kept -c "REVOKE EXECUTE ON FUNCTION pg_catalog.pg_read_file(text) FROM $role"
psql -X -q -v terminal_role="$role" -f "$src/db/terminal_role.sql" "${as_keeper[@]}" || fail "the owner's run failed"
[ "$(footprint kept)" = "$fresh" ] || fail "the owner's run again left another footprint"

# An owner without CREATEROLE loads the schema too, as the terminals' role needs no setting.
# What only CREATEROLE takes back (the role's settings) stops its run, saying so; a role that
# is a member of the terminals' role is refused first, whoever runs the file, and nothing is
# taken back.
admin -d postgres -c "ALTER ROLE keeper NOCREATEROLE" -c "CREATE DATABASE kept_plain OWNER keeper"
as_plain=(-h "$dir" -p 5432 -U postgres -d "dbname=kept_plain options='-c role=keeper'")
out=$("$src/db/load.sh" --terminal-role "$role" "${as_plain[@]}" 2>&1) ||
  fail "an owner without CREATEROLE could not load the schema: $out"
[ "$(footprint kept_plain)" = "$fresh" ] || fail "after the load by an owner without CREATEROLE the role's footprint differs:
$(diff <(echo "$fresh") <(footprint kept_plain))"
admin -d postgres -c "ALTER ROLE $role SET work_mem = '1GB'"
for single in -1 ""; do
  out=$(psql -X -q $single -v terminal_role="$role" -f "$src/db/terminal_role.sql" "${as_plain[@]}" 2>&1) &&
    fail "the run by an owner without CREATEROLE passed over the role's setting: $out"
  [[ $out == *"it holds what keeper cannot take back: its setting work_mem=1GB"* &&
     $out == *"HINT:  Taking back its settings needs CREATEROLE"* ]] ||
    fail "the run by an owner without CREATEROLE said: $out"
done
admin -d postgres -c "CREATE ROLE hanger_on NOLOGIN" -c "GRANT $role TO hanger_on"
for as in "${as_plain[*]}" "-h $dir -p 5432 -U postgres -d kept_plain"; do
  out=$(eval psql -X -q -v terminal_role="$role" -f "$src/db/terminal_role.sql" "$as" 2>&1) &&
    fail "the run passed over a member of the role: $out"
  [[ $out == *"stopped before granting the terminals' role $role: role hanger_on is a member of it (nothing was granted or taken back)"* ]] ||
    fail "the run with a member of the role said: $out"
  [ "$(admin -d postgres -c "SELECT count(*) FROM pg_auth_members WHERE member = 'hanger_on'::regrole")" = 1 ] ||
    fail "the run took the member's membership back"
done
admin -d postgres -c "ALTER ROLE $role RESET ALL" -c "DROP ROLE hanger_on" -c "ALTER ROLE keeper CREATEROLE"

# A tablespace of the cluster's, for a case to grant on.
mkdir -p "$dir/planted_space"; chown postgres "$dir/planted_space" 2>/dev/null || true
admin -d postgres -c "CREATE TABLESPACE planted_space LOCATION '$dir/planted_space'"

# The role, and what a case changed of the cluster's (roles, settings, databases), as a fresh
# load left them.
restore_role() {
  admin -d postgres -v role="$role" <<'SQL'
SELECT format('REVOKE %s FROM %s', roleid::regrole, member::regrole) FROM pg_auth_members
 WHERE member = :'role'::regrole OR roleid = :'role'::regrole
\gexec
SELECT format('ALTER ROLE %s%s RESET ALL', CASE WHEN setrole = 0 THEN 'ALL' ELSE setrole::regrole::text END,
              CASE WHEN setdatabase = 0 THEN '' ELSE format(' IN DATABASE %I', datname) END)
  FROM pg_db_role_setting LEFT JOIN pg_database ON pg_database.oid = setdatabase
 WHERE setrole <> 0 OR setdatabase = 0 OR datname = 'postgres'
\gexec
SELECT format('REVOKE ALL ON PARAMETER %s FROM %I, PUBLIC', parname, :'role') FROM pg_parameter_acl
\gexec
SELECT format('DROP DATABASE %I', datname) FROM pg_database WHERE datdba = :'role'::regrole
\gexec
REVOKE ALL ON DATABASE postgres FROM :"role";
REVOKE ALL ON TABLESPACE planted_space FROM :"role";
ALTER ROLE :"role" NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS;
SQL
}

# A case: its name; SQL as the administrator, then as the role, on a copy of the loaded
# database; then the file runs again, in one transaction and statement by statement. "same":
# the role's footprint ends as a fresh load's; otherwise the file must stop with that text,
# having changed none of the footprint.
# The file's stop starts with stop_said, unless the case says otherwise.
grant_case() {  # NAME ADMIN_SQL ROLE_SQL EXPECTED
  local said=${stop_said:-"stopped before granting the terminals' role $role: "}
  local name=$1 as_admin=$2 as_role=$3 expected=$4 how status out before after single
  for how in one-transaction statement-by-statement; do
    admin -d postgres -c "DROP DATABASE IF EXISTS grant_case" -c "CREATE DATABASE grant_case TEMPLATE loaded"
    restore_role
    [ -z "$as_admin" ] || admin -d grant_case -c "$as_admin"
    [ -z "$as_role" ] || terminal -d grant_case -c "$as_role"
    single=(); [ $how = statement-by-statement ] || single=(-1)
    [ "$expected" = same ] || before=$(footprint grant_case)
    status=0
    out=$(admin -d grant_case "${single[@]}" -v terminal_role="$role" -f "$src/db/terminal_role.sql" 2>&1) || status=$?
    after=$(footprint grant_case)
    if [ "$expected" = same ]; then
      [ $status = 0 ] || fail "$name ($how): the file failed: $out"
      [ "$after" = "$fresh" ] || fail "$name ($how): the role's footprint differs from a fresh load's:
$(diff <(echo "$fresh") <(echo "$after"))"
    else
      [ $status != 0 ] || fail "$name ($how): the file passed"
      [[ $out == *"$said"*"$expected"* ]] ||
        fail "$name ($how): the file said: $out"
      [ "$after" = "$before" ] || fail "$name ($how): the file changed the role's footprint before it stopped:
$(diff <(echo "$before") <(echo "$after"))"
    fi
  done
  restore_role
}

grant_case "nothing changed" "" "" same
grant_case "an earlier version's grants and search path, and a search path the role set itself" "
  ALTER ROLE $role SET search_path = public, session_objects;
  GRANT ALL ON tblColumnMetadata, tblThisDatabase TO $role;
  GRANT UPDATE (TrimTo) ON tblColumnMetadata TO $role;
  GRANT CREATE ON SCHEMA public, dbo TO $role;
  GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO $role;
  ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT ALL ON TABLES TO $role;
  GRANT CREATE ON SCHEMA public TO PUBLIC" "
  ALTER ROLE $role SET search_path = session_objects, pg_catalog, public" same
grant_case "every kind of right, granted by hand" "
  ALTER DEFAULT PRIVILEGES GRANT ALL ON TABLES TO $role;
  ALTER DEFAULT PRIVILEGES GRANT ALL ON SEQUENCES TO $role;
  ALTER DEFAULT PRIVILEGES GRANT ALL ON FUNCTIONS TO $role;
  ALTER DEFAULT PRIVILEGES GRANT ALL ON TYPES TO $role;
  ALTER DEFAULT PRIVILEGES GRANT ALL ON SCHEMAS TO $role;
  ALTER DEFAULT PRIVILEGES FOR ROLE keeper IN SCHEMA public GRANT INSERT ON TABLES TO $role;
  GRANT EXECUTE ON FUNCTION pg_catalog.pg_read_file(text) TO $role;
  GRANT ALTER SYSTEM ON PARAMETER archive_command TO $role;
  GRANT SET ON PARAMETER log_statement TO $role WITH GRANT OPTION;
  GRANT SELECT ON pg_catalog.pg_authid TO $role;
  GRANT SELECT, INSERT ON tblUsers TO $role WITH GRANT OPTION;
  GRANT UPDATE (TrimTo) ON tblColumnMetadata TO $role;
  GRANT CREATE ON SCHEMA dbo TO $role;
  CREATE TYPE public.planted_pair AS (a int, b int);
  GRANT USAGE ON TYPE public.planted_pair TO $role;
  CREATE DOMAIN public.planted_count AS int;
  GRANT USAGE ON DOMAIN public.planted_count TO $role WITH GRANT OPTION;
  GRANT USAGE ON LANGUAGE plpgsql TO $role;
  DO \$\$ BEGIN PERFORM lo_create(4242); END \$\$;
  GRANT UPDATE ON LARGE OBJECT 4242 TO $role;
  CREATE FOREIGN DATA WRAPPER planted_wrapper;
  CREATE SERVER planted_server FOREIGN DATA WRAPPER planted_wrapper;
  GRANT USAGE ON FOREIGN DATA WRAPPER planted_wrapper TO $role;
  GRANT USAGE ON FOREIGN SERVER planted_server TO $role;
  GRANT CREATE ON DATABASE postgres TO $role;
  GRANT CREATE ON DATABASE grant_case TO $role;
  GRANT CREATE ON TABLESPACE planted_space TO $role" "
  ALTER DEFAULT PRIVILEGES GRANT SELECT ON TABLES TO PUBLIC;
  ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;
  ALTER DEFAULT PRIVILEGES IN SCHEMA session_objects GRANT ALL ON TABLES TO PUBLIC;
  ALTER ROLE $role IN DATABASE grant_case SET search_path = session_objects, pg_catalog, public;
  ALTER ROLE $role IN DATABASE postgres SET work_mem = '1GB';
  ALTER ROLE $role SET statement_timeout = 1;
  ALTER ROLE $role SET local_preload_libraries = 'x'" same

# A table the administrator adds later stays read-only to the terminals, whatever default
# privileges an earlier hand set.
admin -d postgres -c "DROP DATABASE IF EXISTS grant_case" -c "CREATE DATABASE grant_case TEMPLATE loaded"
admin -d grant_case -c "ALTER DEFAULT PRIVILEGES GRANT ALL ON TABLES TO $role"
admin -d grant_case -v terminal_role="$role" -f "$src/db/terminal_role.sql"
admin -d grant_case -c "CREATE TABLE public.tblAddedLater (k int)"
added=$(admin -d grant_case -c "SELECT string_agg(p, ',' ORDER BY p) FROM unnest(ARRAY['SELECT', 'INSERT', 'UPDATE',
          'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) p WHERE has_table_privilege('$role', 'tbladdedlater', p)")
[ "$added" = SELECT ] || fail "a table added later gives the role $added"

# Where the file looks for what it runs: it stops before calling anything.
stop_said="stopped before running anything in database grant_case: " grant_case "an operator the role planted in public" "
  GRANT CREATE ON SCHEMA public TO $role" "
  CREATE FUNCTION public.planted_mod(a bigint, b integer) RETURNS bigint LANGUAGE sql AS 'SELECT mod(a, b)';
  CREATE OPERATOR public.% (LEFTARG = bigint, RIGHTARG = integer, FUNCTION = public.planted_mod)" \
  "function public.planted_mod(bigint,integer), owned by $role
  operator public.%(bigint,integer), owned by $role"
grant_case "a role that runs programs on the server" "GRANT pg_execute_server_program TO $role" "" \
  "it is a member of pg_execute_server_program"
grant_case "a role that may create roles, granted to it" "GRANT keeper TO $role" "" "it is a member of keeper"
grant_case "another role a member of it" "GRANT $role TO keeper" "" "role keeper is a member of it"
grant_case "an attribute beyond LOGIN" "ALTER ROLE $role CREATEDB" "" "it has CREATEDB"
grant_case "a database the role owns" "CREATE DATABASE owned_by_terminal OWNER $role" "" \
  "it owns, outside session_objects, database owned_by_terminal"
grant_case "a database's search path that reaches the terminals' schema" \
  "ALTER DATABASE grant_case SET search_path = public, session_objects" "" \
  "a search path of other sessions reaches session_objects: database grant_case sets search_path=public, session_objects"
grant_case "another role's search path that reaches the terminals' schema, in another database" \
  "ALTER ROLE keeper IN DATABASE postgres SET search_path = \"\$user\", \"session_objects\"" "" \
  "role keeper in database postgres sets search_path=\"\$user\", session_objects"
grant_case "a database loaded by older schema files" "DROP SCHEMA session_objects CASCADE" "" \
  "database grant_case has no schema session_objects"
grant_case "the role owns its sessions' schema" "ALTER SCHEMA session_objects OWNER TO $role" "" \
  "it owns schema session_objects"
grant_case "every role's search path that reaches the terminals' schema" \
  "ALTER ROLE ALL SET search_path = public, \"session_objects\"" "" \
  "a search path of other sessions reaches session_objects: every role sets search_path=public, session_objects"
# The server's configuration as a hand wrote it, read before the server reloads it: a bare name
# is read in small letters.
echo "search_path = 'public, SESSION_Objects'" >>"$dir/data/postgresql.conf"
grant_case "the server's search path that reaches the terminals' schema, its name in capitals" "" "" \
  "the server's configuration ($dir/data/postgresql.conf) sets search_path=public, SESSION_Objects"
sed -i '$d' "$dir/data/postgresql.conf"
# A path's entries read as the server reads them: a quoted name is one name, whatever it holds,
# and keeps its case.
grant_case "search paths that name other schemas only" "
  ALTER ROLE keeper SET search_path = \"public, session_objects\";
  ALTER ROLE keeper IN DATABASE postgres SET search_path = '\"x\"\", session_objects\"';
  ALTER DATABASE grant_case SET search_path = '\"Session_Objects\", \"session_objects \", \"\$user\"'" "" same
grant_case "rights granted to PUBLIC" "
  GRANT UPDATE ON tblTextContainer TO PUBLIC;
  GRANT UPDATE (TrimTo) ON tblColumnMetadata TO PUBLIC;
  GRANT EXECUTE ON FUNCTION pg_catalog.pg_read_file(text) TO PUBLIC;
  GRANT SELECT ON pg_catalog.pg_authid TO PUBLIC;
  GRANT CREATE ON SCHEMA dbo TO PUBLIC;
  GRANT CREATE ON DATABASE grant_case TO PUBLIC;
  GRANT SET ON PARAMETER log_statement TO PUBLIC;
  ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT INSERT, UPDATE ON TABLES TO PUBLIC;
  ALTER DEFAULT PRIVILEGES GRANT USAGE ON SEQUENCES TO PUBLIC" "" same
# A right to create that the server records as an initial one is no grant to take back: the
# file stops before it takes back anything (here the role's right to read the roles).
grant_case "a right to create that the server records as an initial one" "
  GRANT SELECT ON pg_catalog.pg_authid TO $role;
  GRANT CREATE ON SCHEMA dbo TO PUBLIC;
  INSERT INTO pg_catalog.pg_init_privs
  SELECT oid, 'pg_namespace'::regclass, 0, 'i', nspacl FROM pg_namespace WHERE nspname = 'dbo'" "" \
  "it may create objects in schema dbo"

# A second terminals' role on the same server gets its rights beside the first one's, granted
# just before.
admin -d postgres -c "CREATE DATABASE second_terminal TEMPLATE loaded" -c "CREATE ROLE ostrel_second_terminal LOGIN"
admin -d second_terminal -v terminal_role="$role" -f "$src/db/terminal_role.sql"
out=$(admin -d second_terminal -v terminal_role=ostrel_second_terminal -f "$src/db/terminal_role.sql" 2>&1) ||
  fail "a second terminals' role: $out"
[ "$(footprint second_terminal)" = "$fresh" ] || fail "a second terminals' role changed the first one's footprint"
admin -d postgres -c "DROP DATABASE second_terminal" -c "DROP ROLE ostrel_second_terminal"

# A setting the role holds in a transaction it prepared, in another database or this one, shows
# only once that transaction commits: the file stops, in one transaction and statement by
# statement, naming the transaction as the tools name a prepared one (its gid written out as a
# literal that ROLLBACK PREPARED takes), having changed nothing.
for held in "postgres|'o2'|'o2'" "grant_case|E'o2\u202E'|E'o2\xE2\x80\xAE'"; do
  IFS='|' read -r database gid shown <<<"$held"
  for single in -1 ""; do
    admin -d postgres -c "DROP DATABASE IF EXISTS grant_case" -c "CREATE DATABASE grant_case TEMPLATE loaded"
    restore_role
    printf '%s\n' "BEGIN;" "ALTER ROLE $role SET application_name = 'x';" "PREPARE TRANSACTION $gid;" |
      terminal -d "$database" >/dev/null
    before=$(footprint grant_case)
    out=$(admin -d grant_case $single -v terminal_role="$role" -f "$src/db/terminal_role.sql" 2>&1) &&
      fail "the file passed while the role held a transaction prepared in $database: $out"
    [[ $out == *"stopped before granting the terminals' role $role: it holds a transaction prepared, which shows what it changed only once it commits: prepared transaction $shown (owner $role, database $database, prepared at "* ]] ||
      fail "a transaction prepared in $database: the file said: $out"
    [ "$(footprint grant_case)" = "$before" ] || fail "a transaction prepared in $database: the file changed the role's footprint"
    admin -d "$database" -c "ROLLBACK PREPARED $gid"
  done
done
restore_role

# Not named, the role gets nothing: the file says how to run it.
out=$(admin -d grant_case -f "$src/db/terminal_role.sql" 2>&1) && fail "the file ran without a role: $out"
[[ $out == *"run this file with -v terminal_role=ROLE"* ]] || fail "without a role the file said: $out"
echo "Run again, the grants file leaves the terminals' role a fresh load's rights or stops."
