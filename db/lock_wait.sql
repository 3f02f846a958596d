-- Run by psql at the start of the administrator's tools (db/load.sh before db/load_check.sql,
-- db/terminal_role.sql, db/lock_wait.sh for the data rules and the grow): no lock another
-- session holds keeps them waiting without end.
--   - The session waits at most OSTREL_LOCK_TIMEOUT (or, the older name, OSTREL_CHECK_LOCK_TIMEOUT;
--     10s when neither is set) for any one lock: then its statement fails with SQLSTATE 55P03.
--   - pg_temp.lock_holders(wanted) names who keeps it waiting, one line for each: a session by
--     its process, application and role, a prepared transaction (which has no process) by its
--     name, owner and when it was prepared.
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

-- lock_holders(wanted): the sessions and prepared transactions of this database that keep a
-- lock of mode wanted ('AccessShareLock' ... 'AccessExclusiveLock') on a table from this session:
-- those holding a lock on one in a mode that conflicts with it, or asking for one ahead of it.
-- When the lock waited for is not known (wanted NULL), every one that could keep a write or a
-- change of a table waiting: a lock of RowExclusiveLock or stronger on a table, or a
-- transaction that has written or locked rows. One line each; none when nobody does.
CREATE OR REPLACE FUNCTION pg_temp.lock_holders(wanted pg_catalog.text)
RETURNS SETOF pg_catalog.text
LANGUAGE sql STABLE
SET search_path = pg_catalog
AS $$
    WITH modes (mode, strength, conflicts) AS (
        VALUES ('AccessShareLock', 1, '{8}'::int[]), ('RowShareLock', 2, '{7,8}'), ('RowExclusiveLock', 3, '{5,6,7,8}'),
               ('ShareUpdateExclusiveLock', 4, '{4,5,6,7,8}'), ('ShareLock', 5, '{3,4,6,7,8}'),
               ('ShareRowExclusiveLock', 6, '{3,4,5,6,7,8}'), ('ExclusiveLock', 7, '{2,3,4,5,6,7,8}'),
               ('AccessExclusiveLock', 8, '{1,2,3,4,5,6,7,8}')
    ), this_database AS (
        SELECT oid FROM pg_database WHERE datname = current_database()
    ), holders (holder, virtualtransaction, pid) AS (
        -- A prepared transaction's locks show with no process and a virtual transaction of
        -- backend -1; its transaction id lock ties them to its name.
        SELECT format('prepared transaction %s (owner %s, prepared at %s)',
                      pg_temp.shown_text(quote_literal(x.gid)), pg_temp.shown_text(quote_ident(x.owner)),
                      x.prepared::timestamptz(0)), t.virtualtransaction, NULL::integer
          FROM pg_prepared_xacts x
          JOIN pg_locks t ON t.locktype = 'transactionid' AND t.transactionid = x.transaction AND t.pid IS NULL
         WHERE x.database = current_database()
        UNION ALL
        SELECT format('process %s (application %s, role %s)', a.pid,
                      pg_temp.shown_text(quote_literal(a.application_name)),
                      pg_temp.shown_text(quote_ident(a.usename))), NULL, a.pid
          FROM pg_stat_activity a
         WHERE a.datname = current_database() AND a.pid <> pg_backend_pid()
    ), table_locks AS (
        SELECT h.holder, l.granted, pg_temp.shown_text(l.relation::regclass::text) AS relation, l.mode
          FROM pg_locks l
          JOIN holders h ON h.pid = l.pid OR (l.pid IS NULL AND h.virtualtransaction = l.virtualtransaction)
          JOIN pg_class c ON c.oid = l.relation AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
          JOIN modes held ON held.mode = l.mode
         WHERE l.locktype = 'relation' AND l.database = (SELECT oid FROM this_database)
           AND CASE WHEN wanted IS NULL THEN held.strength >= 3
                    ELSE held.strength = ANY ((SELECT m.conflicts FROM modes m WHERE m.mode = wanted)::int[]) END
    ), parts (holder, part, rank) AS (
        SELECT holder, string_agg(format('%s locked (%s)', relation, mode), ', ' ORDER BY relation, mode), 1
          FROM table_locks WHERE granted GROUP BY holder
        UNION ALL
        SELECT holder, 'waits to lock ' || string_agg(format('%s (%s)', relation, mode), ', ' ORDER BY relation, mode), 2
          FROM table_locks WHERE NOT granted GROUP BY holder
        UNION ALL
        SELECT h.holder, 'has written or locked rows' || coalesce(format(' in a transaction open since %s',
                                                                        a.xact_start::timestamptz(0)), ''), 3
          FROM holders h
          LEFT JOIN pg_stat_activity a ON a.pid = h.pid
          LEFT JOIN pg_locks t ON t.virtualtransaction = h.virtualtransaction AND t.locktype = 'transactionid'
                                  AND t.pid IS NULL
          LEFT JOIN pg_prepared_xacts x ON x.transaction = t.transactionid
         WHERE wanted IS NULL AND (a.backend_xid IS NOT NULL OR x.gid IS NOT NULL)
    )
    SELECT holder || ' ' || string_agg(CASE WHEN rank = 1 THEN 'holds ' || part ELSE part END, '; ' ORDER BY rank)
      FROM parts
     GROUP BY holder
     ORDER BY holder
$$;
