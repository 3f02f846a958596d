-- public.lock_holders(wanted): who keeps a session waiting for a lock, for the schema's own
-- functions that the administrator runs with psql alone (CatchUpAutoIDs), which have no
-- db/lock_wait.sql before them. The same function as the tools' pg_temp.lock_holders
-- (db/lock_holders.sql), writing names out with public.shown_text.
\set lock_holders_schema public
\ir lock_holders.sql

-- lock_deadline(): when a run that starts now has waited long enough for locks: the session's
-- lock_timeout from now (the administrator's tools set it to OSTREL_LOCK_TIMEOUT), or 10s where
-- the session sets none.
-- lock_within(tables, mode, deadline): takes each of tables in mode (one of LOCK TABLE's, given
-- by the caller), in the order given, waiting for all of them together no later than deadline:
-- the bound is for the run, not for each lock, so that sessions that take the tables one after
-- another cannot keep it waiting longer. Where the time runs out it fails as a lock_timeout does
-- (lock_not_available); the session's lock_timeout is as it was once it returns.
CREATE FUNCTION public.lock_deadline()
RETURNS timestamptz
LANGUAGE sql VOLATILE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT clock_timestamp() + CASE WHEN current_setting('lock_timeout') = '0' THEN '10s'::interval
                                    ELSE current_setting('lock_timeout')::interval END;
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
        -- 1 ms once the time has run out: a lock free now is still taken, a held one fails.
        PERFORM set_config('lock_timeout',
                           greatest(ceil(extract(epoch FROM deadline - clock_timestamp()) * 1000), 1)::bigint || 'ms',
                           true);
        EXECUTE format('LOCK TABLE %s IN %s MODE', t, mode);
    END LOOP;
    PERFORM set_config('lock_timeout', bound, true);
END;
$$;
