-- Run by psql at the start of the administrator's tools (db/load.sh before db/load_check.sql,
-- db/terminal_role.sql, db/pack_house.sql, db/lock_wait.sh for the data rules and the grow): no
-- lock another session holds keeps them waiting without end.
--   - The session waits at most OSTREL_LOCK_TIMEOUT (or, the older name, OSTREL_CHECK_LOCK_TIMEOUT;
--     10s when neither is set) for any one lock: then its statement fails with SQLSTATE 55P03.
--   - pg_temp.lock_holders(wanted) (db/lock_holders.sql) names who keeps it waiting, one line
--     for each: a session by its process, application and role, a prepared transaction (which
--     has no process) by its name, owner and when it was prepared.
--   - pg_temp.lock_table_holders() (db/lock_holders.sql) names who holds the most of the
--     server's lock table, prepared transactions first, for a tool stopped by its being full.
--   - pg_temp.lock_wait_cancel(tool, started), for db/lock_wait.sh's watch once a tool's bound
--     has run out: cancels the statement of the tool's own session, known by its process and
--     start, where it waits for a lock, and names who keeps it waiting.
--   - pg_temp.lock_wait_seen(tool, started), for the same watch while the tool runs: who it saw
--     last keep the tool's session waiting, for where the watch is lost before the bound.
--   - psql variable lock_wait_deadline (optional; ms since 1970): the end of a tool's one bound
--     for its whole run, which a tool that runs psql more than once gives each (db/load.sh):
--     the session then waits for a lock no later than that, and pg_temp.lock_deadline() is
--     never later (db/lock_holders.sql). ostrel.lock_wait_bound keeps the bound as given, for
--     what a stop says.
-- Both live in this session only: the file runs before the schema is loaded, and inside the
-- load's transaction. Nothing here is looked up on the session's search path, where another
-- role may have planted a stand-in.

\set lock_wait_timeout ''
\set lock_wait_older_timeout ''
\getenv lock_wait_timeout OSTREL_LOCK_TIMEOUT
\getenv lock_wait_older_timeout OSTREL_CHECK_LOCK_TIMEOUT
SELECT pg_catalog.set_config('lock_timeout',
                             COALESCE(NULLIF(:'lock_wait_timeout', ''), NULLIF(:'lock_wait_older_timeout', ''), '10s'),
                             false) \g /dev/null
SELECT pg_catalog.set_config('ostrel.lock_wait_bound', pg_catalog.current_setting('lock_timeout'), false) \g /dev/null
\if :{?lock_wait_deadline}
SELECT pg_catalog.set_config('ostrel.lock_wait_deadline', :'lock_wait_deadline', false) \g /dev/null
\endif
-- 0 is no bound at all.
DO $$
BEGIN
    IF pg_catalog.current_setting('lock_timeout') OPERATOR(pg_catalog.=) '0' THEN
        RAISE EXCEPTION 'OSTREL_LOCK_TIMEOUT is 0, which waits for a lock without end: set it to a time above 0, such as 10s';
    END IF;
END
$$;

-- The rules of public.shown_text and public.shown_literal (db/shown_text.sql), for where the
-- schema is not loaded yet or not yet checked (db/load_check.sql uses them too): called by
-- their schema, pg_temp, which is this session's own.
\set shown_text_schema pg_temp
\ir shown_text.sql

-- pg_temp.lock_holders(wanted): who keeps this session waiting for a lock (db/lock_holders.sql).
\set lock_holders_schema pg_temp
\ir lock_holders.sql

-- What is left of the run's one bound, where the tool gave its end: no more for any one lock,
-- but five seconds at the least, so that the tool's watch stops the wait first (db/lock_holders.sql).
\if :{?lock_wait_deadline}
SELECT pg_catalog.set_config('lock_timeout',
                             LEAST(GREATEST(:'lock_wait_deadline'::pg_catalog.int8
                                            OPERATOR(pg_catalog.-) (EXTRACT(epoch FROM pg_catalog.clock_timestamp())
                                                                    OPERATOR(pg_catalog.*) 1000)::pg_catalog.int8,
                                            5000),
                                   (EXTRACT(epoch FROM pg_catalog.current_setting('lock_timeout')::pg_catalog.interval)
                                    OPERATOR(pg_catalog.*) 1000)::pg_catalog.int8)::pg_catalog.text
                             OPERATOR(pg_catalog.||) 'ms',
                             false) \g /dev/null
\endif

-- pg_temp.lock_wait_cancel(tool, started), for db/lock_wait.sh's watch once a tool's bound has
-- run out: where the tool's session (its process tool, started at started, in seconds since
-- 1970, as it wrote them down itself: db/lock_wait_session.sql) waits for a lock, cancels its
-- statement, and then says who keeps it waiting, one line each. No other session is cancelled;
-- nothing is said where the cancel did not go through.
CREATE OR REPLACE FUNCTION pg_temp.lock_wait_cancel(tool pg_catalog.int4, started pg_catalog.numeric)
RETURNS SETOF pg_catalog.text
LANGUAGE plpgsql
SET search_path = pg_catalog
AS $$
DECLARE
    holders text;
BEGIN
    IF NOT EXISTS (SELECT FROM pg_stat_activity a
                    WHERE a.pid = tool AND EXTRACT(epoch FROM a.backend_start) = started
                      AND a.wait_event_type = 'Lock') THEN
        RETURN;
    END IF;
    -- Named before the cancel lets the statement go, while they still keep it waiting.
    SELECT coalesce(string_agg(h, E'\n'), '(nobody holds it any more)') INTO holders
      FROM pg_temp.lock_holders(NULL, tool) AS h;
    BEGIN
        IF pg_cancel_backend(tool) THEN
            RETURN NEXT holders;
        END IF;
    EXCEPTION WHEN insufficient_privilege THEN
        -- The process ended meanwhile, and another role's session took its number.
        RETURN;
    END;
END
$$;

-- pg_temp.lock_wait_seen(tool, started), for db/lock_wait.sh's watch while the tool runs: where
-- the tool's session (known as lock_wait_cancel knows it) waits for a lock, who keeps it waiting
-- now, one line each, kept in this session; else who it kept last time. Empty where it never
-- waited.
CREATE OR REPLACE FUNCTION pg_temp.lock_wait_seen(tool pg_catalog.int4, started pg_catalog.numeric)
RETURNS pg_catalog.text
LANGUAGE plpgsql
SET search_path = pg_catalog
AS $$
BEGIN
    IF EXISTS (SELECT FROM pg_stat_activity a
                WHERE a.pid = tool AND EXTRACT(epoch FROM a.backend_start) = started
                  AND a.wait_event_type = 'Lock') THEN
        PERFORM set_config('ostrel.lock_wait_seen',
                           coalesce((SELECT string_agg(h, E'\n') FROM pg_temp.lock_holders(NULL, tool) AS h),
                                    current_setting('ostrel.lock_wait_seen', true), ''),
                           false);
    END IF;
    RETURN current_setting('ostrel.lock_wait_seen', true);
END
$$;
