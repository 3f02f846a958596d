-- What the terminals' role may do, granted by the administrator who loads the schema
-- (db/load.sh --terminal-role ROLE, or psql -v terminal_role=ROLE -f db/terminal_role.sql on a
-- loaded database, in one transaction or not). The administrator owns the schema; the
-- terminals' role owns none of it. Its password sits on every host that runs terminals, so it
-- gets what the programs use and nothing that reaches another role's sessions:
--   - it reads every table and view, and writes only the tables the programs write (below),
--     and of the pack-house's settings and counters only the columns the programs move; the
--     tables that only the load writes (the builders' columns, the stored session scripts,
--     the reference lists) are read-only to it;
--   - it creates objects only in session_objects, the schema of its sessions' own functions
--     (db/26_session_script.sql), which no session searches: the programs pin their own path
--     and call their sessions' objects by schema. So an operator or function it plants never
--     stands in for a built-in one in the administrator's statements, nor in the schema's
--     functions and triggers when those statements fire them;
--   - it runs functions (PostgreSQL lets every role run a function; each runs with the
--     caller's rights, so a function that writes a read-only table fails for it too);
--   - it has no setting of its own.
-- Run again, it takes back every right that names the role, or PUBLIC beyond the built-in
-- rights, wherever a catalog keeps one (relations and their columns, functions, schemas, types,
-- languages, large objects, foreign data wrappers and servers, default privileges in any
-- schema or none by any role, server parameters, databases beyond CONNECT and TEMPORARY,
-- tablespaces), the memberships of other roles in it and every setting of its own, in any
-- database or none; then it grants today's. What no grant takes back it never mends by itself:
-- an attribute beyond LOGIN, a membership in another role, an object the role owns but for
-- its sessions' own (code it may have planted), another session's search path that reaches
-- session_objects, or a right that the role running this file cannot take back (one another
-- role granted). Every check runs before anything changes: it stops first, naming what it
-- found, and leaves the administrator to look and remove it.

-- Run by hand without ON_ERROR_STOP, psql would go on past a failed check to the grants.
\set ON_ERROR_STOP on
-- psql prints an error's CONTEXT as the server sent it, a statement that names another role's
-- object among it: this file's own messages say what it was doing, with every name that
-- another role chose written out (pg_temp.shown_text, the rule of public.shown_text).
\set SHOW_CONTEXT never
-- Whatever path the database or the administrator's role sets, this file searches the catalogs
-- alone, and names the schema's objects by their schema (the tables it grants on are looked up
-- in public only at the end, where it calls nothing). It calls nothing that another role made,
-- the schema's owner included: a superuser runs it, and would run that code with its rights. So
-- its checks read the catalogs alone, and its own functions are made in pg_temp for the run.
SET search_path = pg_catalog;
-- A lock another session holds is waited for a bounded time (db/lock_wait.sql), then this file
-- stops, naming who holds it.
\ir lock_wait.sql
-- Before anything else: a pack-house's database, and nothing another role planted where the
-- statements look for what they run (db/tool_look.sql); then a role that may be the terminals'
-- (db/terminal_role_check.sql), before anything is granted or taken back.
\set look_tool 'The grants file'
\ir tool_look.sql
\ir terminal_role_check.sql
-- For the checks below, which cannot read psql's variables; for the session, not the
-- transaction, so that it holds when the file runs statement by statement.
SET ostrel.terminal_role = :'terminal_role';

-- What this file cannot take back, before it changes anything.
DO $$
DECLARE
    terminal constant text := current_setting('ostrel.terminal_role');
    terminal_oid oid;
    found text[] := '{}';
    named text;
    -- One entry of a search path as the server reads it, then a comma or the end: a name in
    -- double quotes (its case kept, "" a quote in it) or a bare one (trimmed, A-Z lowered).
    path_entry constant text := '\s*(?:"((?:[^"]|"")*)"|([^\s,"][^\s,]*))\s*(?:,|$)';
    setters text[];
    paths text[];
    file_setters text[];
    file_paths text[];
BEGIN
    SELECT oid INTO terminal_oid FROM pg_roles WHERE rolname = terminal;
    IF to_regnamespace('session_objects') IS NULL THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: database % has no schema session_objects (older schema files loaded it)',
            pg_temp.shown_text(quote_ident(terminal)), pg_temp.shown_text(quote_ident(current_database()))
            USING HINT = 'Load today''s schema into a new database.';
    END IF;
    -- Its sessions' schema is the administrator's: its owner could hand out or drop what
    -- other sessions made there.
    IF (SELECT nspowner FROM pg_namespace WHERE nspname = 'session_objects') = terminal_oid THEN
        found := found || 'it owns schema session_objects'::text;
    END IF;
    -- In this database and of the cluster's own (databases, tablespaces). Large objects are
    -- data, never code that another role's statements run; its own default privileges are
    -- taken back below; its sessions' objects and temporary ones are its own.
    SELECT string_agg(o.type || ' ' || pg_temp.shown_text(o.identity), ', ' ORDER BY o.type, o.identity) INTO named
      FROM pg_shdepend d
      CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
     WHERE d.dbid IN (0, (SELECT oid FROM pg_database WHERE datname = current_database()))
       AND d.refclassid = 'pg_authid'::regclass AND d.refobjid = terminal_oid AND d.deptype = 'o'
       AND d.classid NOT IN ('pg_largeobject'::regclass, 'pg_largeobject_metadata'::regclass,
                             'pg_default_acl'::regclass)
       AND NOT (d.classid = 'pg_namespace'::regclass AND d.objid = 'session_objects'::regnamespace)
       AND o.schema IS DISTINCT FROM 'session_objects'
       AND coalesce(o.schema, '') !~ '^pg_(toast_)?temp_';
    IF named IS NOT NULL THEN
        found := found || format('it owns, outside session_objects, %s', named);
    END IF;
    -- Any session whose path searches the terminals' schema would run what they plant there:
    -- the database's own path, every other role's (or all roles' at once) in any database or
    -- none, the server's configuration. The terminals' role's own settings are taken back below.
    SELECT array_agg(setter), array_agg(substr(config, length('search_path=') + 1)) INTO setters, paths
      FROM (SELECT CASE WHEN s.setrole = 0 AND s.setdatabase = 0 THEN 'every role'
                        WHEN s.setrole = 0 THEN format('database %I', db.datname)
                        WHEN s.setdatabase = 0 THEN format('role %I', rl.rolname)
                        ELSE format('role %I in database %I', rl.rolname, db.datname) END, config
              FROM pg_db_role_setting s
              LEFT JOIN pg_database db ON db.oid = s.setdatabase
              LEFT JOIN pg_roles rl ON rl.oid = s.setrole
             CROSS JOIN LATERAL unnest(s.setconfig) AS config
             WHERE s.setrole <> terminal_oid AND config ~* '^search_path=') AS p (setter, config);
    -- Only a superuser reads the server's configuration files, and no other view tells their
    -- search path from a database's or a role's.
    IF has_table_privilege('pg_catalog.pg_file_settings', 'SELECT')
       AND has_function_privilege('pg_catalog.pg_show_all_file_settings()', 'EXECUTE') THEN
        EXECUTE 'SELECT array_agg(format(''the server''''s configuration (%s)'', sourcefile)), array_agg(setting)
                   FROM pg_file_settings WHERE name = ''search_path'''
           INTO file_setters, file_paths;
        setters := setters || file_setters;
        paths := paths || file_paths;
    ELSE
        RAISE WARNING 'could not read the server''s configuration files as %: check as a superuser that SELECT setting FROM pg_file_settings WHERE name = ''search_path'' names no session_objects (ADMINISTRATION.md, Install, step 3)',
            quote_ident(current_user);
    END IF;
    SELECT string_agg(format('%s sets search_path=%s', setter, pg_temp.shown_text(path)), '; ' ORDER BY setter) INTO named
      FROM unnest(setters, paths) AS p (setter, path)
     WHERE EXISTS (SELECT FROM regexp_matches(path, path_entry, 'g') AS e
                    WHERE coalesce(replace(e[1], '""', '"'),
                                   translate(e[2], 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))
                          = 'session_objects');
    IF named IS NOT NULL THEN
        found := found || format('a search path of other sessions reaches session_objects: %s', named);
    END IF;
    IF cardinality(found) > 0 THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: %',
            terminal, pg_temp.shown_text(array_to_string(found, '; '))
            USING HINT = 'Look at what it owns (it may be planted code), remove it and what the role holds '
                         'beyond LOGIN, take session_objects off the other search paths, and run this file again.';
    END IF;
END
$$;

-- Every right, membership of another role and setting that names the terminals' role, and
-- every right PUBLIC holds beyond the built-in ones (every terminal holds those too), one row
-- for each, with the statement that takes it back and whether that needs CREATEROLE. The
-- rights on objects it owns are its own (only its sessions' and temporary objects, by the
-- check above); CONNECT and TEMPORARY on a database are every role's by default and are kept.
CREATE OR REPLACE TEMPORARY VIEW terminal_footprint (held, take_back, needs_createrole) AS
WITH terminal AS (
    SELECT oid, rolname FROM pg_roles WHERE rolname = current_setting('ostrel.terminal_role')
), acls (kind, object, owner, on_clause, columns, acl, catalog, object_id, sub_id, acl_kind) AS (
    SELECT CASE c.relkind WHEN 'S' THEN 'sequence' ELSE 'table' END, c.oid::regclass::text, c.relowner,
           format('ON %s %s', CASE c.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, c.oid::regclass), '', c.relacl,
           'pg_class'::regclass, c.oid, 0, CASE c.relkind WHEN 'S' THEN 's' ELSE 'r' END::"char"
      FROM pg_class c
    UNION ALL
    SELECT 'column', format('%s.%I', c.oid::regclass, a.attname), c.relowner, format('ON TABLE %s', c.oid::regclass),
           format(' (%I)', a.attname), a.attacl, 'pg_class'::regclass, c.oid, a.attnum::integer, 'c'
      FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
     WHERE a.attacl IS NOT NULL
    UNION ALL
    SELECT 'function', p.oid::regprocedure::text, p.proowner, format('ON ROUTINE %s', p.oid::regprocedure), '', p.proacl,
           'pg_proc'::regclass, p.oid, 0, 'f'
      FROM pg_proc p
    UNION ALL
    SELECT 'schema', quote_ident(n.nspname), n.nspowner, format('ON SCHEMA %I', n.nspname), '', n.nspacl,
           'pg_namespace'::regclass, n.oid, 0, 'n'
      FROM pg_namespace n
    UNION ALL
    SELECT 'type', t.oid::regtype::text, t.typowner,
           format('ON %s %s', CASE t.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END, t.oid::regtype), '', t.typacl,
           'pg_type'::regclass, t.oid, 0, 'T'
      FROM pg_type t
    UNION ALL
    SELECT 'language', quote_ident(l.lanname), l.lanowner, format('ON LANGUAGE %I', l.lanname), '', l.lanacl,
           'pg_language'::regclass, l.oid, 0, 'l'
      FROM pg_language l
    UNION ALL
    SELECT 'large object', m.oid::text, m.lomowner, format('ON LARGE OBJECT %s', m.oid), '', m.lomacl,
           'pg_largeobject'::regclass, m.oid, 0, 'L'
      FROM pg_largeobject_metadata m
    UNION ALL
    SELECT 'foreign-data wrapper', quote_ident(w.fdwname), w.fdwowner, format('ON FOREIGN DATA WRAPPER %I', w.fdwname),
           '', w.fdwacl, 'pg_foreign_data_wrapper'::regclass, w.oid, 0, 'F'
      FROM pg_foreign_data_wrapper w
    UNION ALL
    SELECT 'foreign server', quote_ident(s.srvname), s.srvowner, format('ON FOREIGN SERVER %I', s.srvname), '', s.srvacl,
           'pg_foreign_server'::regclass, s.oid, 0, 'S'
      FROM pg_foreign_server s
    UNION ALL
    SELECT 'server parameter', p.parname, NULL,
           format('ON PARAMETER %s', (SELECT string_agg(quote_ident(part), '.')
                                        FROM unnest(string_to_array(p.parname, '.')) AS part)), '', p.paracl,
           'pg_parameter_acl'::regclass, p.oid, 0, 'p'
      FROM pg_parameter_acl p
    UNION ALL
    SELECT 'database', quote_ident(d.datname), d.datdba, format('ON DATABASE %I', d.datname), '', d.datacl,
           'pg_database'::regclass, d.oid, 0, 'd'
      FROM pg_database d
    UNION ALL
    SELECT 'tablespace', quote_ident(s.spcname), s.spcowner, format('ON TABLESPACE %I', s.spcname), '', s.spcacl,
           'pg_tablespace'::regclass, s.oid, 0, 't'
      FROM pg_tablespace s
), acls_built_in AS (
    -- What PUBLIC holds on an object that nobody granted it: the server's own objects' initial
    -- rights as the server recorded them (an extension's too), or else what an object of its
    -- kind holds by default. The server records none for information_schema, made after it
    -- records them (below the first object id it gives out, 16384): every role reads its
    -- relations and uses the schema, as made.
    SELECT o.*,
           coalesce((SELECT i.initprivs FROM pg_init_privs i
                      WHERE i.classoid = o.catalog AND i.objoid = o.object_id AND i.objsubid = o.sub_id),
                    CASE WHEN o.object_id < 16384 AND o.acl_kind IN ('r', 'n')
                         THEN acldefault(o.acl_kind, o.owner)
                              || makeaclitem(0, o.owner, CASE o.acl_kind WHEN 'r' THEN 'SELECT' ELSE 'USAGE' END, false)
                         ELSE acldefault(o.acl_kind, o.owner) END) AS built_in
      FROM acls o
     WHERE o.acl IS NOT NULL
), defaults AS (
    SELECT d.defaclrole, d.defaclacl,
           CASE WHEN d.defaclnamespace = 0 THEN '' ELSE format(' IN SCHEMA %I', n.nspname) END AS in_schema,
           CASE d.defaclobjtype WHEN 'r' THEN 'TABLES' WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'FUNCTIONS'
                                WHEN 'T' THEN 'TYPES' WHEN 'n' THEN 'SCHEMAS' END AS objects,
           -- What an object of the kind holds when no default privilege is set: the built-in
           -- rights where the row applies everywhere, nothing beyond them in one schema.
           CASE WHEN d.defaclnamespace = 0
                THEN acldefault(CASE d.defaclobjtype WHEN 'S' THEN 's' ELSE d.defaclobjtype END, d.defaclrole)
                END AS built_in
      FROM pg_default_acl d LEFT JOIN pg_namespace n ON n.oid = d.defaclnamespace
)
-- Rights granted to it.
SELECT format('%s%s on %s %s (granted by %s)', a.privilege_type, CASE WHEN a.is_grantable THEN ' with grant option' ELSE '' END,
              o.kind, pg_temp.shown_text(o.object), a.grantor::regrole),
       format('REVOKE %s%s%s %s FROM %I CASCADE',
              CASE WHEN o.kind = 'database' AND a.privilege_type IN ('CONNECT', 'TEMPORARY') THEN 'GRANT OPTION FOR ' ELSE '' END,
              a.privilege_type, o.columns, o.on_clause, t.rolname),
       false
  FROM acls o CROSS JOIN terminal t CROSS JOIN LATERAL aclexplode(o.acl) a
 WHERE a.grantee = t.oid AND o.owner IS DISTINCT FROM t.oid
   AND NOT (o.kind = 'database' AND a.privilege_type IN ('CONNECT', 'TEMPORARY') AND NOT a.is_grantable)
UNION ALL
-- Rights granted to PUBLIC beyond the built-in ones.
SELECT format('%s on %s %s to PUBLIC (granted by %s)', a.privilege_type, o.kind, pg_temp.shown_text(o.object),
              a.grantor::regrole),
       format('REVOKE %s%s %s FROM PUBLIC', a.privilege_type, o.columns, o.on_clause),
       false
  FROM acls_built_in o CROSS JOIN LATERAL aclexplode(o.acl) a
 WHERE a.grantee = 0
   AND a.privilege_type NOT IN (SELECT b.privilege_type FROM aclexplode(o.built_in) b WHERE b.grantee = 0)
UNION ALL
-- Default privileges that name it, set by any role in any schema or none.
SELECT format('default %s on %s%s set by %s', a.privilege_type, lower(d.objects), d.in_schema, d.defaclrole::regrole),
       format('ALTER DEFAULT PRIVILEGES FOR ROLE %s%s REVOKE %s ON %s FROM %I CASCADE',
              d.defaclrole::regrole, d.in_schema, a.privilege_type, d.objects, t.rolname),
       false
  FROM defaults d CROSS JOIN terminal t CROSS JOIN LATERAL aclexplode(d.defaclacl) a
 WHERE a.grantee = t.oid AND d.defaclrole <> t.oid
UNION ALL
-- Default privileges to PUBLIC beyond the built-in ones, set by any other role.
SELECT format('default %s on %s%s to PUBLIC set by %s', e.privilege_type, lower(d.objects), d.in_schema,
              d.defaclrole::regrole),
       format('ALTER DEFAULT PRIVILEGES FOR ROLE %s%s REVOKE %s ON %s FROM PUBLIC',
              d.defaclrole::regrole, d.in_schema, e.privilege_type, d.objects),
       false
  FROM defaults d CROSS JOIN terminal t
 CROSS JOIN LATERAL (SELECT privilege_type FROM aclexplode(d.defaclacl) WHERE grantee = 0
                     EXCEPT SELECT privilege_type FROM aclexplode(d.built_in) WHERE grantee = 0) e
 WHERE d.defaclrole <> t.oid
UNION ALL
-- Its own default privileges: each back to the built-in ones.
SELECT format('its own default %s on %s%s to %s', e.privilege_type, lower(d.objects), d.in_schema,
              CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE e.grantee::regrole::text END),
       format('ALTER DEFAULT PRIVILEGES FOR ROLE %I%s REVOKE %s ON %s FROM %s CASCADE', t.rolname, d.in_schema,
              e.privilege_type, d.objects, CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE e.grantee::regrole::text END),
       false
  FROM defaults d CROSS JOIN terminal t
 CROSS JOIN LATERAL (SELECT grantee, privilege_type FROM aclexplode(d.defaclacl)
                     EXCEPT SELECT grantee, privilege_type FROM aclexplode(d.built_in)) e
 WHERE d.defaclrole = t.oid
UNION ALL
SELECT format('its own default %s on %s withheld from %s', e.privilege_type, lower(d.objects),
              CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE e.grantee::regrole::text END),
       format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT %s ON %s TO %s', t.rolname, e.privilege_type, d.objects,
              CASE WHEN e.grantee = 0 THEN 'PUBLIC' ELSE e.grantee::regrole::text END),
       false
  FROM defaults d CROSS JOIN terminal t
 CROSS JOIN LATERAL (SELECT grantee, privilege_type FROM aclexplode(d.built_in)
                     EXCEPT SELECT grantee, privilege_type FROM aclexplode(d.defaclacl)) e
 WHERE d.defaclrole = t.oid
UNION ALL
-- Its settings, in any database or none.
SELECT format('its setting %s%s', pg_temp.shown_text(c.config),
              CASE WHEN s.setdatabase = 0 THEN '' ELSE format(' in database %I', db.datname) END),
       format('ALTER ROLE %I%s RESET %s', t.rolname,
              CASE WHEN s.setdatabase = 0 THEN '' ELSE format(' IN DATABASE %I', db.datname) END,
              (SELECT string_agg(quote_ident(part), '.')
                 FROM unnest(string_to_array(split_part(c.config, '=', 1), '.')) AS part)),
       true
  FROM pg_db_role_setting s CROSS JOIN terminal t
  LEFT JOIN pg_database db ON db.oid = s.setdatabase
 CROSS JOIN LATERAL unnest(s.setconfig) AS c (config)
 WHERE s.setrole = t.oid;

-- Everything of the role's footprint taken back at once, then what it may still create in:
-- when a right stays that this session cannot take back (one that another role granted, say),
-- or a place to create in besides its sessions' schema, nothing is taken back and the file
-- stops, naming what stays. One statement, so that its stop undoes its changes even when the
-- file runs statement by statement; nothing after it stops the file.
DO $$
DECLARE
    terminal constant text := current_setting('ostrel.terminal_role');
    footprint record;
    left_over text;
    lacks_createrole boolean;
    open_schemas text;
    failed_state text;
    failed_message text;
    -- The bound is for the whole take-back, not for each statement (lock_timeout_until):
    -- sessions that end one after another cannot keep it waiting for each in turn. Within the
    -- load it is what is left of the load's one bound, which the stop names (db/lock_wait.sql).
    bound constant text := coalesce(nullif(current_setting('ostrel.lock_wait_bound', true), ''),
                                    current_setting('lock_timeout'));
    deadline constant timestamptz := pg_temp.lock_deadline();
BEGIN
    -- A REVOKE of what another role granted only warns; what it leaves is named below.
    PERFORM set_config('client_min_messages', 'error', true);
    FOR footprint IN SELECT held, take_back FROM pg_temp.terminal_footprint LOOP
        BEGIN
            PERFORM pg_temp.lock_timeout_until(deadline);
            EXECUTE footprint.take_back;
        EXCEPTION WHEN insufficient_privilege THEN
            NULL;
        WHEN lock_not_available THEN
            RAISE EXCEPTION E'stopped before granting the terminals'' role %: it waited % for a lock that another session holds, to run: %\nEnd that session, or let it finish, and run this file again. The sessions that could hold it:\n  %',
                terminal, bound, pg_temp.shown_text(footprint.take_back),
                coalesce((SELECT string_agg(holder, E'\n  ') FROM pg_temp.lock_holders(NULL) AS holder),
                         '(none any more)');
        WHEN OTHERS THEN
            -- The server's message may quote the object's name as another role chose it, and
            -- its CONTEXT the whole statement: this one says what it was doing, written out.
            GET STACKED DIAGNOSTICS failed_state = RETURNED_SQLSTATE, failed_message = MESSAGE_TEXT;
            IF failed_message LIKE 'tuple concurrently %' OR failed_state LIKE '40%' THEN
                RAISE EXCEPTION E'stopped before granting the terminals'' role %, having changed nothing: another session changed the rights it was taking back (%) while it ran: %\nRun this file again.',
                    terminal, pg_temp.shown_text(footprint.held), pg_temp.shown_text(footprint.take_back);
            END IF;
            RAISE EXCEPTION E'stopped before granting the terminals'' role %, having changed nothing: taking back % failed (%: %), to run: %',
                terminal, pg_temp.shown_text(footprint.held), failed_state, pg_temp.shown_text(failed_message),
                pg_temp.shown_text(footprint.take_back);
        END;
    END LOOP;
    SELECT string_agg(pg_temp.shown_text(held), '; ' ORDER BY held) FILTER (WHERE n <= 12)
           || CASE WHEN count(*) > 12 THEN format('; and %s more', count(*) - 12) ELSE '' END,
           bool_or(needs_createrole)
      INTO left_over, lacks_createrole
      FROM (SELECT held, needs_createrole, row_number() OVER (ORDER BY held) AS n
              FROM pg_temp.terminal_footprint) AS f;
    lacks_createrole := lacks_createrole AND NOT (SELECT rolsuper OR rolcreaterole FROM pg_roles
                                                   WHERE rolname = current_user);
    IF left_over IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: it holds what % cannot take back: %',
            terminal, quote_ident(current_user), left_over
            USING HINT = CASE WHEN lacks_createrole
                              THEN format('Taking back its settings needs CREATEROLE, '
                                          'which %I has not: run this file as a role with CREATEROLE or as a superuser.',
                                          current_user)
                              ELSE 'Take it back as the role that granted it, or run this file as a superuser.' END;
    END IF;
    -- What is left where no grant names the role nor PUBLIC: rights the server records as
    -- initial ones, say.
    IF has_database_privilege(terminal, current_database(), 'CREATE') THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: it may create schemas in database %',
            terminal, quote_ident(current_database())
            USING HINT = 'The administrator must own the database, and neither the role nor PUBLIC may hold CREATE on it.';
    END IF;
    SELECT string_agg(pg_temp.shown_text(quote_ident(nspname)), ', ' ORDER BY nspname) INTO open_schemas
      FROM pg_namespace
     WHERE nspname <> 'session_objects' AND nspname !~ '^pg_(toast_)?temp_'
       AND has_schema_privilege(terminal, oid, 'CREATE');
    IF open_schemas IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: it may create objects in schema %',
            terminal, open_schemas
            USING HINT = 'Take the right to create there from the role and PUBLIC, and run this file again.';
    END IF;
    -- A transaction the role prepared, in any database, shows what it changed (a setting of its
    -- own, a right it granted) only once it commits, after this file has looked: named as the
    -- tools name a prepared transaction that holds a lock.
    SELECT string_agg(format('prepared transaction %s (owner %s, database %s, prepared at %s)',
                             pg_temp.shown_literal(x.gid), pg_temp.shown_text(quote_ident(x.owner)),
                             pg_temp.shown_text(quote_ident(x.database)), x.prepared::timestamptz(0)),
                      '; ' ORDER BY x.prepared, x.gid)
      INTO left_over
      FROM pg_prepared_xacts x
     WHERE x.owner = terminal;
    IF left_over IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: it holds a transaction prepared, which shows what it changed only once it commits: %',
            terminal, left_over
            USING HINT = 'End it in its database with ROLLBACK PREPARED and the gid as shown, as a superuser or the role, and run this file again.';
    END IF;
END
$$;
DROP VIEW pg_temp.terminal_footprint;

-- A table the administrator adds later is read-only to the terminals until granted here.
DO $$
BEGIN
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s IN SCHEMA public, dbo GRANT SELECT ON TABLES TO %I',
                   (SELECT relowner::regrole FROM pg_class WHERE oid = 'public.tblitems'::regclass),
                   current_setting('ostrel.terminal_role'));
END
$$;

-- The tables below, by their names in public: a grant resolves names and calls nothing.
SET search_path = pg_catalog, public;
GRANT USAGE ON SCHEMA public, dbo TO :"terminal_role";
GRANT USAGE, CREATE ON SCHEMA session_objects TO :"terminal_role";

GRANT SELECT ON ALL TABLES IN SCHEMA public, dbo TO :"terminal_role";

-- The tables the programs write, themselves or through the functions and triggers they run.
-- (Identity columns draw their numbers without a right on their sequences.)
GRANT INSERT, UPDATE, DELETE ON
    tblBatchCalcs, tblBatches, tblBatchesReceivals, tblBatchInputCharges, tblCarrierTrips,
    tblCarrierTripsProcesses, tblCodeErrorLog, tblCosts, tblDBSessions, tblDBTempObjects, tblItemAddlPackData,
    tblItems, tblItemsBase, tblItemsStockTransfer, tblJobsReports, tblLogTempJAZPack,
    tblOpenPallets, tblOrders, tblPackTrack, tblProduce, tblReceivalPriceGroup, tblReceivals,
    tblReceivalSplit, tblSalePriceGroup, tblSales, tblSaleSplit, tblStockTransfer, tblSummary,
    tblSummBatch, tblSummCosts, tblSummItems, tblSummItemsBase, tblSummLineLabel, tblSummLocation, tblSummOrders,
    tblSummProduce, tblSummReceivals, tblSummSales, tblTempAssign, tblTempJAZPack, tblTempSaleDetails, tblTempSumm
TO :"terminal_role";
-- The pack-house's settings and counters, which the administrator sets: the terminals write
-- only the columns the programs move. The sign-in keeps the last user (DefJazUser); the
-- switch to passwords, the grace period and the rest stay the administrator's. The programs
-- draw identifiers by moving a counter on (sp_lib_nextAutoID), never adding or renaming one,
-- and a stream's next number (_NextNum: a row locked FOR NO KEY UPDATE needs a right to
-- update one column), never its form or range. A stream's codes are taken, given back and
-- forgotten row by row, their date alone changed in between.
GRANT UPDATE (DefJazUser) ON tblSharedGlobal TO :"terminal_role";
GRANT UPDATE (LastID) ON tblAutoIDMeta TO :"terminal_role";
GRANT UPDATE (_NextNum) ON tblNumberStreams TO :"terminal_role";
GRANT INSERT, DELETE, UPDATE (AllocDateTime) ON tblNumberStreamAlloc TO :"terminal_role";
