-- public.lock_holders(wanted): who keeps a session waiting for a lock, for the schema's own
-- functions that the administrator runs with psql alone (CatchUpAutoIDs), which have no
-- db/lock_wait.sql before them. The same function as the tools' pg_temp.lock_holders
-- (db/lock_holders.sql), writing names out with public.shown_text.
\set lock_holders_schema public
\ir lock_holders.sql
