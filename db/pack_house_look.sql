-- The look an administrator's tool makes before it calls anything in a database, with the
-- catalogs alone (db/tool_look.sql runs it for the tools run with psql; OstrelUserPassword runs
-- the same statement, built into it, up to the \gset below). Run on the path pg_catalog, pg_temp:
-- it calls the built-ins alone, so nothing another role made in the database runs, whoever made it.
-- It reads from the session's settings (set_config):
--   ostrel.look_calls       the schema's functions the tool calls next, each as to_regprocedure
--                           reads it, separated by ';' ('' for none)
--   ostrel.look_runs_owner  'on' where the tool then runs the schema owner's code (its functions,
--                           views and triggers), which a superuser would run with its own rights
-- look_problem: '' where the tool may go on; else why it may not, a line for each thing named,
-- the names as another role chose them (the caller writes them out). look_database: the
-- database's name, quoted where it needs it.
WITH here AS (
    SELECT d.oid, d.datname, d.datdba FROM pg_database d WHERE d.datname = current_database()
), runner AS (
    SELECT r.oid, r.rolname, r.rolsuper FROM pg_roles r WHERE r.rolname = CURRENT_USER
), owner AS (
    -- The schema is the database owner's, or a superuser's: a table of the name that another
    -- role made in an open public is none of it.
    SELECT o.oid, o.rolname, o.rolsuper
      FROM pg_class c
      JOIN pg_namespace n ON n.oid = c.relnamespace
      JOIN pg_roles o ON o.oid = c.relowner
     WHERE n.nspname = 'public' AND c.relname = 'tblitems' AND c.relkind = 'r'
       AND (o.oid = (SELECT datdba FROM here) OR o.rolsuper)
), planted AS (
    -- Where the statements look for what they run: what a role other than the one running the
    -- tool, the schema's owner or a superuser made there.
    SELECT string_agg(format('%s %s, owned by %s', o.type, o.identity, quote_ident(r.rolname)), E'\n'
                      ORDER BY o.type, o.identity) AS found
      FROM pg_shdepend d
      JOIN pg_roles r ON r.oid = d.refobjid
     CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
     WHERE d.dbid = (SELECT oid FROM here) AND d.refclassid = 'pg_authid'::regclass AND d.deptype = 'o'
       AND o.schema IN ('public', 'dbo', 'pg_catalog')
       AND NOT r.rolsuper AND r.oid <> (SELECT oid FROM runner) AND r.oid IS DISTINCT FROM (SELECT oid FROM owner)
), calls AS (
    SELECT string_agg(CASE WHEN p.oid IS NULL THEN format('function %s is not there', c.signature)
                           ELSE format('function %s is owned by %s, not by the schema''s owner', p.oid::regprocedure,
                                       quote_ident(r.rolname)) END, E'\n' ORDER BY c.signature) AS wrong
      FROM unnest(string_to_array(nullif(current_setting('ostrel.look_calls'), ''), ';')) AS c (signature)
      LEFT JOIN pg_proc p ON p.oid = to_regprocedure(c.signature)
      LEFT JOIN pg_roles r ON r.oid = p.proowner
     WHERE p.oid IS NULL OR p.proowner IS DISTINCT FROM (SELECT oid FROM owner)
        OR p.pronamespace IS DISTINCT FROM (SELECT oid FROM pg_namespace WHERE nspname = 'public')
)
SELECT CASE
         WHEN NOT EXISTS (SELECT FROM owner)
         THEN 'it holds no pack-house schema (no table public.tblitems of the database''s owner): name the pack-house''s database'
         WHEN (SELECT found FROM planted) IS NOT NULL
         THEN E'where the administrator''s statements look for what they run, it holds what a role other than '
              || quote_ident((SELECT rolname FROM runner))
              || E', the schema''s owner or a superuser made, which they would run with the administrator''s rights (look at each: it may be planted code; drop it as a superuser, and run this again):\n'
              || (SELECT found FROM planted)
         WHEN (SELECT wrong FROM calls) IS NOT NULL
         THEN E'what the tool would call is not the schema owner''s:\n' || (SELECT wrong FROM calls)
         WHEN current_setting('ostrel.look_runs_owner') = 'on' AND (SELECT rolsuper FROM runner)
              AND NOT (SELECT rolsuper FROM owner)
         THEN format('role %s is a superuser, and the schema''s owner %s is not: the tool runs the owner''s functions, views and triggers, which would run with the superuser''s rights. Run it as %s',
                     quote_ident((SELECT rolname FROM runner)), quote_ident((SELECT rolname FROM owner)),
                     quote_ident((SELECT rolname FROM owner)))
         ELSE ''
       END AS look_problem,
       quote_ident((SELECT datname FROM here)) AS look_database
\gset
