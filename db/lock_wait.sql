-- Run by psql at the start of the administrator's tools (db/load.sh before db/load_check.sql,
-- db/terminal_role.sql, db/pack_house.sql, db/lock_wait.sh for the data rules and the grow): no
-- lock another session holds keeps them waiting without end.
--   - The session waits at most OSTREL_LOCK_TIMEOUT (or, the older name, OSTREL_CHECK_LOCK_TIMEOUT;
--     10s when neither is set) for any one lock: then its statement fails with SQLSTATE 55P03.
--   - pg_temp.lock_holders(wanted) (db/lock_holders.sql) names who keeps it waiting, one line
--     for each: a session by its process, application and role, a prepared transaction (which
--     has no process) by its name, owner and when it was prepared.
--   - pg_temp.lock_wait_cancel(application), for db/lock_wait.sh's watch once a tool's bound
--     has run out: names who keeps each session of that application waiting, then cancels
--     its statement.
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
-- 0 is no bound at all.
DO $$
BEGIN
    IF pg_catalog.current_setting('lock_timeout') OPERATOR(pg_catalog.=) '0' THEN
        RAISE EXCEPTION 'OSTREL_LOCK_TIMEOUT is 0, which waits for a lock without end: set it to a time above 0, such as 10s';
    END IF;
END
$$;

-- The rule of public.shown_text (db/02_shown_text.sql), for where the schema is not loaded yet
-- or not yet checked (db/load_check.sql uses it too): control and bidirectional characters are
-- written out, as psql shows text. Called by its schema, pg_temp, which is this session's own.
CREATE OR REPLACE FUNCTION pg_temp.shown_text(value pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql IMMUTABLE STRICT
SET search_path = pg_catalog
AS $$
    SELECT CASE WHEN value !~ '[\x01-\x1f\x7f-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]' THEN value
                ELSE (SELECT string_agg(CASE WHEN ascii(c) < 32 OR ascii(c) = 127
                                             THEN '\x' || upper(lpad(to_hex(ascii(c)), 2, '0'))
                                             WHEN c ~ '[\x80-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]'
                                             THEN '\u' || upper(lpad(to_hex(ascii(c)), 4, '0'))
                                             ELSE c END, '' ORDER BY n)
                        FROM regexp_split_to_table(value, '') WITH ORDINALITY AS s (c, n)) END
$$;

-- The rule of public.shown_literal (db/02_shown_text.sql): a gid pasted back into ROLLBACK
-- PREPARED, at psql's prompt or inside a shell's double quotes, written out.
CREATE OR REPLACE FUNCTION pg_temp.shown_literal(value pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT
SET search_path = pg_catalog
AS $$
    SELECT CASE WHEN value !~ '[\\$`"!]' AND pg_temp.shown_text(value) = value
                     AND (getdatabaseencoding() = 'UTF8' OR value ~ '^[\x01-\x7f]*$')
                THEN quote_literal(value)
                WHEN getdatabaseencoding() = 'UTF8'
                THEN 'E''' || pg_temp.shown_text(replace(replace(replace(replace(replace(replace(value,
                         '\', '\x5C'), '$', '\x24'), '`', '\x60'), '"', '\x22'), '!', '\x21'), '''', '''''')) || ''''
                ELSE 'E''' || (SELECT string_agg(CASE WHEN b = 39 THEN ''''''
                                                      WHEN b BETWEEN 32 AND 126 AND b NOT IN (33, 34, 36, 92, 96) THEN chr(b)
                                                      ELSE '\x' || upper(lpad(to_hex(b), 2, '0')) END, '' ORDER BY i)
                                 FROM generate_series(0, octet_length(value) - 1) AS i,
                                      LATERAL get_byte(textsend(value), i) AS b) || '''' END
$$;

-- pg_temp.lock_holders(wanted): who keeps this session waiting for a lock (db/lock_holders.sql).
\set lock_holders_schema pg_temp
\ir lock_holders.sql

-- One row for each session of this database named application (a tool's own name for its
-- sessions) that waits for a lock: who keeps it waiting, one line each, named before its
-- statement is cancelled.
CREATE OR REPLACE FUNCTION pg_temp.lock_wait_cancel(application pg_catalog.text)
RETURNS SETOF pg_catalog.text
LANGUAGE plpgsql
SET search_path = pg_catalog
AS $$
DECLARE
    waiter integer;
BEGIN
    FOR waiter IN SELECT a.pid FROM pg_stat_activity a
                   WHERE a.datname = current_database() AND a.application_name = application
                     AND a.wait_event_type = 'Lock' AND a.pid <> pg_backend_pid() LOOP
        RETURN QUERY SELECT coalesce(string_agg(h, E'\n'), '(nobody holds it any more)')
                       FROM pg_temp.lock_holders(NULL, waiter) AS h;
        PERFORM pg_cancel_backend(waiter);
    END LOOP;
END
$$;
