-- lock_holders(wanted[, waiter]), lock_deadline() and lock_timeout_until(deadline), made in the
-- schema that psql's variable lock_holders_schema names, by
--   - db/lock_wait.sql, in pg_temp, for the administrator's tools that run before the schema is
--     loaded (the load) or run psql themselves (the grants file, the data rules, the grow);
--   - the schema (db/04_lock_holders.sql), in public, for its own functions that the
--     administrator runs with psql alone (CatchUpAutoIDs).
-- Each writes names out with shown_text of its own schema. The body is an SQL-standard one,
-- whose names are found as it is made: on the catalogs' path alone, the caller's put back after.
SELECT pg_catalog.current_setting('search_path') AS lock_holders_path \gset
SELECT pg_catalog.set_config('search_path', 'pg_catalog', false) \g /dev/null

-- lock_deadline(): when a run that starts now has waited long enough for locks: the session's
-- lock_timeout from now (the administrator's tools set it to OSTREL_LOCK_TIMEOUT), or 10s where
-- the session sets none; where a tool's watch bounds the run (db/lock_wait.sh), never later
-- than the end the tool gave its session's own waits (ostrel.lock_wait_deadline, ms since 1970:
-- db/lock_wait.sql), but five seconds from now at the least, so that the watch, which names who
-- keeps a wait waiting, stops it first, even on a busy server.
-- lock_timeout_until(deadline): the transaction's lock_timeout set to the time left until
-- deadline (1 ms once it has run out: a lock free now is still taken, a held one fails), for a
-- statement run next that is to wait no later than deadline.
CREATE OR REPLACE FUNCTION :lock_holders_schema.lock_deadline()
RETURNS timestamptz
LANGUAGE sql VOLATILE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT least(clock_timestamp() + CASE WHEN current_setting('lock_timeout') = '0' THEN '10s'::interval
                                          ELSE current_setting('lock_timeout')::interval END,
                 CASE WHEN nullif(current_setting('ostrel.lock_wait_deadline', true), '') IS NOT NULL
                      THEN greatest(to_timestamp(current_setting('ostrel.lock_wait_deadline')::numeric / 1000),
                                    clock_timestamp() + interval '5 s') END);
END;

CREATE OR REPLACE FUNCTION :lock_holders_schema.lock_timeout_until(deadline timestamptz)
RETURNS void
LANGUAGE sql VOLATILE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT set_config('lock_timeout',
                      greatest(ceil(extract(epoch FROM deadline - clock_timestamp()) * 1000), 1)::bigint || 'ms', true);
END;

-- advisory_lock_use(classid, objid, objsubid): an advisory lock of pg_locks by its key, as the
-- programs take it (lock), and what it is for (use); writes_wait: a write of the schema (one of
-- its triggers) takes it, shared, and so waits for a session that holds it alone.
CREATE OR REPLACE FUNCTION :lock_holders_schema.advisory_lock_use(classid pg_catalog.oid, objid pg_catalog.oid,
                                                                  objsubid pg_catalog.int2,
                                                                  OUT lock pg_catalog.text, OUT use pg_catalog.text,
                                                                  OUT writes_wait pg_catalog.bool)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog
BEGIN ATOMIC
    WITH keys (k1, k2) AS (
        -- Two integers as the server shows them (objsubid 2), or one bigint (objsubid 1).
        SELECT CASE WHEN objsubid = 2 THEN (classid::bigint + 2147483648) % 4294967296 - 2147483648
                    ELSE (classid::bigint << 32) | objid::bigint END,
               CASE WHEN objsubid = 2 THEN (objid::bigint + 2147483648) % 4294967296 - 2147483648 END
    ), uses (k1, what, writes_wait) AS (
        VALUES (hashtext('tblOpenPallets pallet')::bigint,
                'the key of pallet %s on the open pallets'' list, which a write that puts a summary onto the pallet takes shared, and the look that takes a closed pallet off the list alone',
                true),
               (hashtext('tblOpenPallets summary'),
                'the key of summary %s on the open pallets'' list, which a write that puts produce into the summary takes shared, and the look that takes a closed pallet off the list alone',
                true),
               (hashtext('CartonSerial'),
                'the lock of carton serial %s, which a station''s commit that writes new cartons and a loader that claims them take',
                false),
               (1634955122, 'the lock of session %s, which the program''s connection holds while it runs', false),
               (1634955123,
                'the second lock of session %s, which a connection of the program that waits for its claim holds shared, and a sweep that decides about the session alone',
                false)
    )
    SELECT CASE WHEN k.k2 IS NULL THEN format('advisory lock %s', k.k1) ELSE format('advisory lock (%s, %s)', k.k1, k.k2) END,
           coalesce(format(u.what, k.k2), 'no program of the pack-house takes it'),
           coalesce(u.writes_wait, false)
      FROM keys k LEFT JOIN uses u ON u.k1 = k.k1 AND k.k2 IS NOT NULL;
END;

-- lock_holders(wanted[, waiter]): the sessions and prepared transactions of this database that keep a
-- lock of mode wanted ('AccessShareLock' ... 'AccessExclusiveLock') on a table from this session:
-- those holding a lock on one in a mode that conflicts with it, or asking for one ahead of it.
-- When the lock waited for is not known (wanted NULL), every one that could keep a write or a
-- change of a table waiting: a lock of RowExclusiveLock or stronger on a table, or a
-- transaction that has written or locked rows, or a holder of an advisory lock that a write
-- of the schema waits for (advisory_lock_use). The catalogs every database shares (roles and
-- their settings, databases, owners) are written from any database: there, those of the other
-- databases are named too, with their database, where they hold such a lock on one. With
-- waiter, a session of this database that waits for a lock: those that keep it waiting
-- (pg_blocking_pids, and a prepared transaction that holds what it waits for), in any
-- database, each named even where it holds nothing of the above, with the advisory lock it
-- waits for. One line each; none when nobody does. The line of the one that keeps the waiter
-- waiting comes first (without waiter, of one that holds the tables of the schema or the
-- catalogs), and of the tables a holder holds, those lead; of its tables and advisory locks a
-- line names five, and counts the rest in one part at its end, so that a session that holds
-- hundreds of its own tables leaves the line short.
CREATE OR REPLACE FUNCTION :lock_holders_schema.lock_holders(wanted pg_catalog.text, waiter pg_catalog.int4 DEFAULT NULL)
RETURNS SETOF pg_catalog.text
LANGUAGE sql STABLE
SET search_path = pg_catalog
BEGIN ATOMIC
    WITH modes (mode, strength, conflicts) AS (
        VALUES ('AccessShareLock', 1, '{8}'::int[]), ('RowShareLock', 2, '{7,8}'), ('RowExclusiveLock', 3, '{5,6,7,8}'),
               ('ShareUpdateExclusiveLock', 4, '{4,5,6,7,8}'), ('ShareLock', 5, '{3,4,6,7,8}'),
               ('ShareRowExclusiveLock', 6, '{3,4,5,6,7,8}'), ('ExclusiveLock', 7, '{2,3,4,5,6,7,8}'),
               ('AccessExclusiveLock', 8, '{1,2,3,4,5,6,7,8}')
    ), this_database AS (
        SELECT oid FROM pg_database WHERE datname = current_database()
    ), waited AS (
        SELECT l.* FROM pg_locks l WHERE l.pid = waiter AND NOT l.granted
    ), all_holders (holder, virtualtransaction, pid, here) AS (
        -- A prepared transaction's locks show with no process and a virtual transaction of
        -- backend -1; its transaction id lock ties them to its name. One of another database
        -- (here false) says which: it is ended there.
        SELECT format('prepared transaction %s (owner %s%s, prepared at %s)',
                      :lock_holders_schema.shown_literal(x.gid), :lock_holders_schema.shown_text(quote_ident(x.owner)),
                      CASE WHEN x.database <> current_database()
                           THEN ', database ' || :lock_holders_schema.shown_text(quote_ident(x.database)) END,
                      x.prepared::timestamptz(0)), t.virtualtransaction, NULL::integer, x.database = current_database()
          FROM pg_prepared_xacts x
          JOIN pg_locks t ON t.locktype = 'transactionid' AND t.transactionid = x.transaction AND t.pid IS NULL
        UNION ALL
        SELECT format('process %s (application %s, role %s%s)', a.pid,
                      :lock_holders_schema.shown_text(quote_literal(a.application_name)),
                      :lock_holders_schema.shown_text(quote_ident(a.usename)),
                      CASE WHEN a.datname <> current_database()
                           THEN ', database ' || :lock_holders_schema.shown_text(quote_ident(a.datname)) END),
               NULL, a.pid, a.datname = current_database()
          FROM pg_stat_activity a
         WHERE a.datname IS NOT NULL AND a.pid <> pg_backend_pid()
    ), holders AS (
        -- With waiter, those that keep it waiting: a prepared transaction shows among them as
        -- process 0, and is the one that holds what it waits for. A row is waited for one of
        -- its lockers at a time: every transaction that has written or locked rows of its table
        -- (the waiter's tuple lock names it) is named, the next in turn too; not so in a catalog
        -- every database shares, whose rows are changed one writer at a time: there the one
        -- that keeps it waiting is named alone, not another database's writer of another row.
        SELECT h.* FROM all_holders h
         WHERE waiter IS NULL OR h.pid = ANY (pg_blocking_pids(waiter))
            OR h.pid IS DISTINCT FROM waiter AND EXISTS (SELECT FROM pg_locks t
                         JOIN pg_locks r ON r.locktype = 'relation' AND r.database = t.database AND r.relation = t.relation
                                           AND r.granted
                         LEFT JOIN pg_stat_activity a ON a.pid = r.pid
                        WHERE t.pid = waiter AND t.locktype = 'tuple' AND t.database <> 0
                          AND (a.pid = h.pid AND a.backend_xid IS NOT NULL
                               OR r.pid IS NULL AND r.virtualtransaction = h.virtualtransaction))
            OR (h.pid IS NULL AND 0 = ANY (pg_blocking_pids(waiter))
                AND EXISTS (SELECT FROM pg_locks l JOIN waited w
                                 ON (l.locktype, l.database, l.relation, l.page, l.tuple, l.virtualxid, l.transactionid,
                                     l.classid, l.objid, l.objsubid)
                                    IS NOT DISTINCT FROM
                                    (w.locktype, w.database, w.relation, w.page, w.tuple, w.virtualxid, w.transactionid,
                                     w.classid, w.objid, w.objsubid)
                             WHERE l.granted AND l.pid IS NULL AND l.virtualtransaction = h.virtualtransaction))
    ), table_locks AS (
        -- Ranked by what keeps the tool waiting: the table the waiter waits for (0), the tables
        -- of the schema and the catalogs (1), a session's own tables, which no tool reads (2).
        SELECT h.holder, l.granted, :lock_holders_schema.shown_text(l.relation::regclass::text) AS relation, l.mode,
               :lock_holders_schema.shown_text(quote_ident(n.nspname)) AS schema,
               CASE WHEN EXISTS (SELECT FROM waited w WHERE w.relation = l.relation AND w.database = l.database) THEN 0
                    WHEN n.nspname <> 'session_objects' AND n.nspname !~ '^pg_(toast_)?temp_' THEN 1
                    ELSE 2 END AS relevance
          FROM pg_locks l
          JOIN holders h ON h.pid = l.pid OR (l.pid IS NULL AND h.virtualtransaction = l.virtualtransaction)
          JOIN pg_class c ON c.oid = l.relation AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
          JOIN pg_namespace n ON n.oid = c.relnamespace
          JOIN modes held ON held.mode = l.mode
         WHERE l.locktype = 'relation'
           AND (l.database = (SELECT oid FROM this_database) OR wanted IS NULL AND l.database = 0)
           AND CASE WHEN wanted IS NULL THEN held.strength >= 3
                    ELSE held.strength = ANY ((SELECT m.conflicts FROM modes m WHERE m.mode = wanted)::int[]) END
    ), held_tables AS (
        -- The first few a holder holds, in that order, are named; the rest are counted.
        SELECT t.*, row_number() OVER (PARTITION BY t.holder ORDER BY t.relevance, t.relation, t.mode) AS n
          FROM table_locks t WHERE t.granted
    ), advisory_locks AS (
        -- Advisory locks: with waiter, the one it waits for; else those a write waits for.
        SELECT h.holder, format('holds %s (%s): %s', u.lock, l.mode, u.use) AS part,
               row_number() OVER (PARTITION BY h.holder ORDER BY u.lock) AS n
          FROM holders h
          JOIN pg_locks l ON l.granted AND l.locktype = 'advisory' AND l.database = (SELECT oid FROM this_database)
                             AND (h.pid = l.pid OR (l.pid IS NULL AND h.virtualtransaction = l.virtualtransaction))
         CROSS JOIN LATERAL :lock_holders_schema.advisory_lock_use(l.classid, l.objid, l.objsubid) u
         WHERE wanted IS NULL
           AND CASE WHEN waiter IS NULL THEN u.writes_wait AND l.mode = 'ExclusiveLock'
                    ELSE EXISTS (SELECT FROM waited w WHERE w.locktype = 'advisory' AND w.classid = l.classid
                                    AND w.objid = l.objid AND w.objsubid = l.objsubid) END
    ), parts (holder, part, rank, seq) AS (
        -- rank: 0 for what the waiter waits for, which puts its holder's line first; seq: the
        -- order of the parts within the line, the tables it holds first (what the waiter waits
        -- for leading them), the count of the rest last.
        SELECT holder, 'holds ' || string_agg(format('%s locked (%s)', relation, mode), ', ' ORDER BY n),
               min(relevance), 1
          FROM held_tables WHERE n <= 5 GROUP BY holder
        UNION ALL
        SELECT holder, 'waits to lock ' || string_agg(format('%s (%s)', relation, mode), ', ' ORDER BY relation, mode),
               min(relevance) + 1, 2
          FROM table_locks WHERE NOT granted GROUP BY holder
        UNION ALL
        -- A role that is neither a superuser nor a member of pg_read_all_stats is not shown when
        -- another role's transaction began: the line says so rather than show nothing.
        SELECT h.holder, 'has written or locked rows'
                         || CASE WHEN a.xact_start IS NOT NULL
                                 THEN format(' in a transaction open since %s', a.xact_start::timestamptz(0))
                                 WHEN a.pid IS NOT NULL
                                 THEN format(' (when its transaction began is hidden from role %s, which is neither a superuser nor a member of pg_read_all_stats)',
                                             :lock_holders_schema.shown_text(quote_ident(current_user)))
                                 ELSE '' END,
               CASE WHEN EXISTS (SELECT FROM waited w WHERE w.locktype IN ('transactionid', 'tuple')) THEN 0 ELSE 1 END, 3
          FROM holders h
          LEFT JOIN pg_stat_activity a ON a.pid = h.pid
          LEFT JOIN pg_locks t ON t.virtualtransaction = h.virtualtransaction AND t.locktype = 'transactionid'
                                  AND t.pid IS NULL
          LEFT JOIN pg_prepared_xacts x ON x.transaction = t.transactionid
         WHERE wanted IS NULL AND (a.backend_xid IS NOT NULL OR x.gid IS NOT NULL)
           -- One of another database, only where it holds a shared catalog (or keeps waiter waiting).
           AND (h.here OR waiter IS NOT NULL OR EXISTS (SELECT FROM table_locks s WHERE s.holder = h.holder))
        UNION ALL
        SELECT holder, string_agg(part, '; ' ORDER BY n), CASE WHEN waiter IS NULL THEN 1 ELSE 0 END, 4
          FROM advisory_locks WHERE n <= 5 GROUP BY holder
        UNION ALL
        -- What is past the first few, summed up.
        SELECT holder, format('and %s more tables locked (%s)', sum(k),
                              string_agg(format('%s in %s', k, schema), ', ' ORDER BY k DESC, schema)), 2, 5
          FROM (SELECT holder, schema, count(*) AS k FROM held_tables WHERE n > 5 GROUP BY holder, schema) more
         GROUP BY holder
        UNION ALL
        SELECT holder, format('and %s more advisory locks', count(*)), 2, 6
          FROM advisory_locks WHERE n > 5 GROUP BY holder
    )
    SELECT h.holder || coalesce(' ' || string_agg(p.part, '; ' ORDER BY p.seq), '')
      FROM holders h
      LEFT JOIN parts p ON p.holder = h.holder
     WHERE p.holder IS NOT NULL OR waiter IS NOT NULL
     GROUP BY h.holder
     ORDER BY min(p.rank) NULLS LAST, h.holder;
END;
-- lock_table_holders(): who holds the most of the server's lock table, which every database shares,
-- for a tool stopped by its being full (out of shared memory): each prepared transaction that
-- holds any (no process ends one: ROLLBACK PREPARED in its database does), then the five
-- sessions that hold the most, then the rest summed up. One line each, the most first.
CREATE OR REPLACE FUNCTION :lock_holders_schema.lock_table_holders()
RETURNS SETOF pg_catalog.text
LANGUAGE sql STABLE
SET search_path = pg_catalog
BEGIN ATOMIC
    WITH counted AS (
        SELECT l.pid, l.virtualtransaction, count(*) AS k
          FROM pg_locks l WHERE l.pid IS DISTINCT FROM pg_backend_pid()
         GROUP BY l.pid, l.virtualtransaction
    ), prepared AS (
        SELECT format('prepared transaction %s (owner %s, database %s, prepared at %s) holds %s locks',
                      :lock_holders_schema.shown_literal(x.gid), :lock_holders_schema.shown_text(quote_ident(x.owner)),
                      :lock_holders_schema.shown_text(quote_ident(x.database)), x.prepared::timestamptz(0), c.k) AS line,
               c.k
          FROM pg_prepared_xacts x
          JOIN pg_locks t ON t.locktype = 'transactionid' AND t.transactionid = x.transaction AND t.pid IS NULL
          JOIN counted c ON c.pid IS NULL AND c.virtualtransaction = t.virtualtransaction
    ), sessions AS (
        SELECT format('process %s (application %s, role %s, database %s) holds %s locks', a.pid,
                      :lock_holders_schema.shown_text(quote_literal(a.application_name)),
                      :lock_holders_schema.shown_text(quote_ident(a.usename)),
                      :lock_holders_schema.shown_text(quote_ident(a.datname)), s.k) AS line,
               s.k, row_number() OVER (ORDER BY s.k DESC, a.pid) AS n
          FROM (SELECT pid, sum(k) AS k FROM counted WHERE pid IS NOT NULL GROUP BY pid) s
          JOIN pg_stat_activity a ON a.pid = s.pid
    )
    SELECT line FROM (SELECT line, k, 0 AS part FROM prepared
                      UNION ALL
                      SELECT line, k, 1 FROM sessions WHERE n <= 5
                      UNION ALL
                      SELECT format('and %s more sessions, holding %s locks in all', count(*), sum(k)), 0, 2
                        FROM sessions WHERE n > 5 HAVING count(*) > 0) lines
     ORDER BY part, k DESC, line;
END;
SELECT pg_catalog.set_config('search_path', :'lock_holders_path', false) \g /dev/null
