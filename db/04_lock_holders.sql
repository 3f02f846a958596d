-- public.lock_holders(wanted), lock_deadline() and lock_timeout_until(deadline): who keeps a
-- session waiting for a lock, and the bound of a run's waits, for the schema's own functions
-- that the administrator runs with psql alone (CatchUpAutoIDs), which have no db/lock_wait.sql
-- before them. The same functions as the tools' pg_temp ones (db/lock_holders.sql), writing
-- names out with public.shown_text.
\set lock_holders_schema public
\ir lock_holders.sql

-- lock_within(tables, mode, deadline): takes each of tables in mode (one of LOCK TABLE's, given
-- by the caller), in the order given, waiting for all of them together no later than deadline:
-- the bound is for the run, not for each lock, so that sessions that take the tables one after
-- another cannot keep it waiting longer. Where the time runs out it fails as a lock_timeout does
-- (lock_not_available); the session's lock_timeout is as it was once it returns.
-- schema_tables(): every table of the schema, in the order they were made.
CREATE FUNCTION public.schema_tables()
RETURNS regclass[]
LANGUAGE sql STABLE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT array_agg(c.oid::regclass ORDER BY c.oid)
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname IN ('public', 'dbo') AND c.relkind IN ('r', 'p');
END;

CREATE FUNCTION public.lock_within(tables regclass[], mode text, deadline timestamptz)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog
AS $$
DECLARE
    bound text := current_setting('lock_timeout');
    t regclass;
BEGIN
    FOREACH t IN ARRAY tables LOOP
        PERFORM public.lock_timeout_until(deadline);
        EXECUTE format('LOCK TABLE %s IN %s MODE', t, mode);
    END LOOP;
    PERFORM set_config('lock_timeout', bound, true);
END;
$$;
