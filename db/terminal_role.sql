-- What the terminals' role may do, granted by the administrator who loads the schema
-- (db/load.sh --terminal-role ROLE). The administrator owns the schema; the terminals' role
-- owns none of it. Its password sits on every host that runs terminals, so it gets what the
-- programs use and nothing that reaches another role's sessions:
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
-- Run again, it takes back what an earlier version granted beyond this. Setting the role's
-- search path needs a superuser or a role with CREATEROLE.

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

-- The load stops here rather than leave the role more than this: a superuser, a database it
-- may create schemas in (it owns it, say), or a schema besides its own that it may create in.
SELECT set_config('ostrel.terminal_role', :'terminal_role', true);
DO $$
DECLARE
    terminal constant text := current_setting('ostrel.terminal_role');
    open_schemas text;
BEGIN
    IF (SELECT rolsuper OR rolcreaterole OR rolcreatedb FROM pg_roles WHERE rolname = terminal) THEN
        RAISE EXCEPTION 'the terminals'' role % may not be a superuser, nor create roles or databases', terminal;
    END IF;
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
