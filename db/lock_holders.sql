-- lock_holders(wanted), made in the schema that psql's variable lock_holders_schema names, by
--   - db/lock_wait.sql, in pg_temp, for the administrator's tools that run before the schema is
--     loaded (the load) or run psql themselves (the grants file, the data rules, the grow);
--   - the schema (db/04_lock_holders.sql), in public, for its own functions that the
--     administrator runs with psql alone (CatchUpAutoIDs).
-- Each writes names out with shown_text of its own schema. The body is an SQL-standard one,
-- whose names are found as it is made: on the catalogs' path alone, the caller's put back after.
SELECT pg_catalog.current_setting('search_path') AS lock_holders_path \gset
SELECT pg_catalog.set_config('search_path', 'pg_catalog', false) \g /dev/null

-- lock_holders(wanted): the sessions and prepared transactions of this database that keep a
-- lock of mode wanted ('AccessShareLock' ... 'AccessExclusiveLock') on a table from this session:
-- those holding a lock on one in a mode that conflicts with it, or asking for one ahead of it.
-- When the lock waited for is not known (wanted NULL), every one that could keep a write or a
-- change of a table waiting: a lock of RowExclusiveLock or stronger on a table, or a
-- transaction that has written or locked rows. One line each; none when nobody does.
CREATE OR REPLACE FUNCTION :lock_holders_schema.lock_holders(wanted pg_catalog.text)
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
    ), holders (holder, virtualtransaction, pid) AS (
        -- A prepared transaction's locks show with no process and a virtual transaction of
        -- backend -1; its transaction id lock ties them to its name.
        SELECT format('prepared transaction %s (owner %s, prepared at %s)',
                      :lock_holders_schema.shown_literal(x.gid), :lock_holders_schema.shown_text(quote_ident(x.owner)),
                      x.prepared::timestamptz(0)), t.virtualtransaction, NULL::integer
          FROM pg_prepared_xacts x
          JOIN pg_locks t ON t.locktype = 'transactionid' AND t.transactionid = x.transaction AND t.pid IS NULL
         WHERE x.database = current_database()
        UNION ALL
        SELECT format('process %s (application %s, role %s)', a.pid,
                      :lock_holders_schema.shown_text(quote_literal(a.application_name)),
                      :lock_holders_schema.shown_text(quote_ident(a.usename))), NULL, a.pid
          FROM pg_stat_activity a
         WHERE a.datname = current_database() AND a.pid <> pg_backend_pid()
    ), table_locks AS (
        SELECT h.holder, l.granted, :lock_holders_schema.shown_text(l.relation::regclass::text) AS relation, l.mode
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
        -- A role that is neither a superuser nor a member of pg_read_all_stats is not shown when
        -- another role's transaction began: the line says so rather than show nothing.
        SELECT h.holder, 'has written or locked rows'
                         || CASE WHEN a.xact_start IS NOT NULL
                                 THEN format(' in a transaction open since %s', a.xact_start::timestamptz(0))
                                 WHEN a.pid IS NOT NULL
                                 THEN format(' (when its transaction began is hidden from role %s, which is neither a superuser nor a member of pg_read_all_stats)',
                                             :lock_holders_schema.shown_text(quote_ident(current_user)))
                                 ELSE '' END, 3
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
     ORDER BY holder;
END;
SELECT pg_catalog.set_config('search_path', :'lock_holders_path', false) \g /dev/null
