-- What the terminals' role may do, granted by the administrator who loads the schema
-- (db/load.sh --terminal-role ROLE, or psql -v terminal_role=ROLE -f db/terminal_role.sql on a
-- loaded database, in one transaction or not). The administrator owns the schema; the
-- terminals' role owns none of it. Its password sits on every host that runs terminals, so it
-- gets what the programs use and nothing that reaches another role's sessions:
--   - it reads every table and view, and writes only the tables the programs write (below);
--     the tables that only the load writes (the builders' columns, the stored session scripts,
--     the reference lists) are read-only to it;
--   - it creates objects only in session_objects, the schema of its sessions' own functions
--     (db/26_session_script.sql), which only its own sessions search, after public. No other
--     role's session searches a schema it can create in, so an operator or function it plants
--     never stands in for a built-in one in the administrator's statements, nor in the
--     schema's functions and triggers when those statements fire them;
--   - it runs functions (PostgreSQL lets every role run a function; each runs with the
--     caller's rights, so a function that writes a read-only table fails for it too).
-- Run again, it takes back what an earlier version granted beyond this. What no grant takes
-- back it never mends by itself: an attribute beyond LOGIN, a membership in another role, an
-- object the role owns outside session_objects (code it may have planted). It stops first,
-- naming what it found, and leaves the administrator to look and remove it.
-- The role may set its own search path (any role may change its own settings); that touches
-- only its own sessions, and this file sets it back.

-- Run by hand without ON_ERROR_STOP, psql would go on past a failed check to the grants.
\set ON_ERROR_STOP on
\if :{?terminal_role}
\else
DO $$ BEGIN RAISE EXCEPTION 'the terminals'' role is not named: run this file with -v terminal_role=ROLE'; END $$;
\endif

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
BEGIN
    SELECT oid INTO terminal_oid FROM pg_roles WHERE rolname = terminal;
    IF terminal_oid IS NULL THEN
        RAISE EXCEPTION 'the terminals'' role % does not exist', terminal;
    END IF;
    IF to_regnamespace('session_objects') IS NULL THEN
        found := found || format('database %I has no schema session_objects (older schema files loaded it)',
                                 current_database());
    END IF;
    SELECT string_agg(attribute, ', ') INTO named
      FROM pg_roles r,
           LATERAL (VALUES (r.rolsuper, 'SUPERUSER'), (r.rolcreaterole, 'CREATEROLE'), (r.rolcreatedb, 'CREATEDB'),
                           (r.rolreplication, 'REPLICATION'), (r.rolbypassrls, 'BYPASSRLS')) AS a (held, attribute)
     WHERE r.oid = terminal_oid AND a.held;
    IF named IS NOT NULL THEN
        found := found || format('it has %s', named);
    END IF;
    SELECT string_agg(quote_ident(g.rolname), ', ' ORDER BY g.rolname) INTO named
      FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
     WHERE m.member = terminal_oid;
    IF named IS NOT NULL THEN
        found := found || format('it is a member of %s', named);
    END IF;
    -- Large objects and its own default privileges are data and settings, never code that
    -- another role's statements run; its sessions' objects and temporary ones are its own.
    SELECT string_agg(o.type || ' ' || o.identity, ', ' ORDER BY o.type, o.identity) INTO named
      FROM pg_shdepend d
      CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
     WHERE d.dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
       AND d.refclassid = 'pg_authid'::regclass AND d.refobjid = terminal_oid AND d.deptype = 'o'
       AND d.classid NOT IN ('pg_largeobject'::regclass, 'pg_largeobject_metadata'::regclass,
                             'pg_default_acl'::regclass)
       AND o.schema IS DISTINCT FROM 'session_objects'
       AND coalesce(o.schema, '') !~ '^pg_(toast_)?temp_';
    IF named IS NOT NULL THEN
        found := found || format('it owns, outside session_objects, %s', named);
    END IF;
    IF cardinality(found) > 0 THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: %',
            terminal, array_to_string(found, '; ')
            USING HINT = 'Look at what it owns (it may be planted code), remove it and what the role holds '
                         'beyond LOGIN, load today''s schema where it is missing, and run this file again.';
    END IF;
END
$$;

-- Nothing beyond what follows, whatever an earlier load granted.
REVOKE ALL ON ALL TABLES IN SCHEMA public, dbo FROM :"terminal_role";
REVOKE ALL ON ALL SEQUENCES IN SCHEMA public, dbo FROM :"terminal_role";
REVOKE CREATE ON SCHEMA public, dbo FROM :"terminal_role";
ALTER DEFAULT PRIVILEGES IN SCHEMA public, dbo REVOKE ALL ON TABLES FROM :"terminal_role";
ALTER DEFAULT PRIVILEGES IN SCHEMA public, dbo REVOKE ALL ON SEQUENCES FROM :"terminal_role";
-- Older servers let every role create in public; no role but its owner may here.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

GRANT USAGE ON SCHEMA public, dbo TO :"terminal_role";
GRANT USAGE, CREATE ON SCHEMA session_objects TO :"terminal_role";
ALTER ROLE :"terminal_role" SET search_path = public, session_objects;

GRANT SELECT ON ALL TABLES IN SCHEMA public, dbo TO :"terminal_role";
-- A table the administrator adds later is read-only to the terminals until granted here.
ALTER DEFAULT PRIVILEGES IN SCHEMA public, dbo GRANT SELECT ON TABLES TO :"terminal_role";

-- The tables the programs write, themselves or through the functions and triggers they run.
-- (Identity columns draw their numbers without a right on their sequences.)
GRANT INSERT, UPDATE, DELETE ON
    tblAutoIDMeta, tblBatchCalcs, tblBatches, tblBatchesReceivals, tblBatchInputCharges, tblCarrierTrips,
    tblCarrierTripsProcesses, tblCodeErrorLog, tblCosts, tblDBSessions, tblDBTempObjects, tblItemAddlPackData,
    tblItems, tblItemsBase, tblItemsStockTransfer, tblJobsReports, tblLogTempJAZPack, tblNumberStreamAlloc,
    tblNumberStreams, tblOpenPallets, tblOrders, tblPackTrack, tblProduce, tblReceivalPriceGroup, tblReceivals,
    tblReceivalSplit, tblSalePriceGroup, tblSales, tblSaleSplit, tblSharedGlobal, tblStockTransfer, tblSummary,
    tblSummBatch, tblSummCosts, tblSummItems, tblSummItemsBase, tblSummLineLabel, tblSummLocation, tblSummOrders,
    tblSummProduce, tblSummReceivals, tblSummSales, tblTempAssign, tblTempJAZPack, tblTempSaleDetails, tblTempSumm
TO :"terminal_role";

-- The load stops here rather than leave the role more than this: a database it may create
-- schemas in (it owns it, say), or a schema besides its own that it may create in.
DO $$
DECLARE
    terminal constant text := current_setting('ostrel.terminal_role');
    open_schemas text;
BEGIN
    IF has_database_privilege(terminal, current_database(), 'CREATE') THEN
        RAISE EXCEPTION 'the terminals'' role % may create schemas in database %: the administrator must own it',
            terminal, current_database();
    END IF;
    SELECT string_agg(nspname, ', ' ORDER BY nspname) INTO open_schemas
      FROM pg_namespace
     WHERE nspname <> 'session_objects' AND nspname !~ '^pg_(toast_)?temp_'
       AND has_schema_privilege(terminal, oid, 'CREATE');
    IF open_schemas IS NOT NULL THEN
        RAISE EXCEPTION 'the terminals'' role % may create objects in schema %', terminal, open_schemas;
    END IF;
END
$$;
