-- What the terminals' role may do, granted by the administrator who loads the schema
-- (db/load.sh --terminal-role ROLE). The administrator owns the schema; the terminals' role
-- owns none of it and can change none of it. It reads and writes every table, draws from
-- every sequence and runs every function (PostgreSQL lets every role run a function), and it
-- makes and drops its sessions' own functions in the schema (the session script that every
-- program runs at its start, and sp_lib_ScratchTempObjects). Tables and sequences that the
-- administrator adds later get the same rights.
GRANT USAGE, CREATE ON SCHEMA public TO :"terminal_role";
GRANT USAGE ON SCHEMA dbo TO :"terminal_role";
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public, dbo TO :"terminal_role";
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public, dbo TO :"terminal_role";
ALTER DEFAULT PRIVILEGES IN SCHEMA public, dbo
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO :"terminal_role";
ALTER DEFAULT PRIVILEGES IN SCHEMA public, dbo
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO :"terminal_role";
