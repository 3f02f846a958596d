-- Identifiers drawn by the programs: one counter per numbered table.
--
-- Numbers start at 100000. Identifiers up to 100 are place-holder and system rows (an
-- identifier of 1 stands for "none yet"), and the stock screens list only consignments and
-- transfers above 99999.

CREATE TABLE tblAutoIDMeta (
    -- the name the programs pass (a table name, or "Session" for database sessions)
    TableName citext PRIMARY KEY,
    -- the table and column that the identifiers key, to check the counter against
    KeyTable citext NOT NULL,
    KeyColumn citext NOT NULL,
    -- the last identifier handed out
    LastID bigint NOT NULL DEFAULT 99999
);

INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn) VALUES
    ('Session',               'tblDBSessions',         'SessionXID'),
    ('tblItems',              'tblItems',              'ItemXID'),
    ('tblProduce',            'tblProduce',            'ProduceXID'),
    ('tblSummary',            'tblSummary',            'SummaryXID'),
    ('tblReceivals',          'tblReceivals',          'ReceivalXID'),
    ('tblReceivalPriceGroup', 'tblReceivalPriceGroup', 'ReceivalPriceGroupXID'),
    ('tblBatches',            'tblBatches',            'BatchXID'),
    ('tblSales',              'tblSales',              'SaleXID'),
    ('tblSalePriceGroup',     'tblSalePriceGroup',     'SalePriceGroupXID'),
    ('tblCarrierTrips',       'tblCarrierTrips',       'CarrierTripXID'),
    ('tblPackTrack',          'tblPackTrack',          'PackTrackXID'),
    ('tblCosts',              'tblCosts',              'CostXID');

-- sp_lib_nextAutoID(table_name [, id_count [, full_id [, is_xid]]])
--   One row with the column nextID: the first of id_count new identifiers of the table (the
--   rest follow it without a gap), or -1 when the table has no counter.
--   id_count  how many identifiers to reserve at once (default 1; below 1 counts as 1).
--   full_id   1 when the caller takes the identifier as a full, 64-bit number.
--   is_xid    1 when the key column is an XID (64-bit); 0 for a 32-bit ID column.
--   Unless both full_id and is_xid are 1 the identifier must fit a 32-bit integer: a counter
--   that would pass it raises an error and stays as it was.
-- One UPDATE both reads and advances the counter under its row lock, so concurrent callers
-- never receive the same number.
CREATE FUNCTION sp_lib_nextAutoID(table_name text,
                                  id_count integer DEFAULT 1,
                                  full_id integer DEFAULT 0,
                                  is_xid integer DEFAULT 0)
RETURNS TABLE (nextID bigint)
LANGUAGE plpgsql
AS $$
DECLARE
    n bigint := greatest(coalesce(id_count, 1), 1);
    wide boolean := coalesce(full_id, 0) <> 0 AND coalesce(is_xid, 0) <> 0;
    last_id bigint;
BEGIN
    UPDATE tblAutoIDMeta m
       SET LastID = m.LastID + n
     WHERE m.TableName = table_name::citext
       AND (wide OR m.LastID + n <= 2147483647)
    RETURNING m.LastID INTO last_id;
    IF FOUND THEN
        nextID := last_id - n + 1;
        RETURN NEXT;
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM tblAutoIDMeta m WHERE m.TableName = table_name::citext) THEN
        RAISE EXCEPTION 'sp_lib_nextAutoID: identifiers of table % have run past the 32-bit range',
            table_name;
    END IF;
    nextID := -1;
    RETURN NEXT;
END;
$$;

-- CatchUpAutoIDs()
--   Moves every counter past the highest key on file, so that rows written by hand (demo and
--   test rows) are never handed out again. A counter never moves back.
-- The terminals move the counters of tblAutoIDMeta on (an earlier version's grants let them add
-- rows too), and the administrator runs this (the load, growing): a row is read only when it
-- names an integer column of one of the schema's own tables, found in the catalogs and not by
-- the search path. Any other row (a catalog, a view, another
-- schema, a text column whose value a failed cast would print) is passed over with a warning
-- that shows nothing of what it names, so that a row planted there never fails the load nor
-- reads anything for whoever planted it. The warning quotes the row's own name as psql shows
-- text (shown_text), so that no control character in it acts on the administrator's terminal.
-- Before it reads anything it looks for what another role may have planted where it searches
-- (refuse_planted_objects), and it calls the built-ins by their schema.
-- Locks another session holds (a terminal's, on counter rows or a counted table) are waited for
-- the caller's lock_timeout in all (the administrator's tools set OSTREL_LOCK_TIMEOUT there), or
-- 10s where the session sets none, as when the administrator runs it with psql alone: it takes
-- the counters whole first, and then the counted tables, within that one bound (lock_within), so
-- that no row it reads later is held, and terminals that hold counter rows one after another
-- cannot keep it waiting longer. Then it stops, having moved no counter, naming who could hold
-- them (lock_holders).
CREATE FUNCTION CatchUpAutoIDs()
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public
AS $$
DECLARE
    deadline timestamptz := public.lock_deadline();
    m record;
    top bigint;
BEGIN
    PERFORM public.refuse_planted_objects();
    BEGIN
        PERFORM public.lock_within('{public.tblAutoIDMeta}', 'EXCLUSIVE', deadline);
        PERFORM public.lock_within(ARRAY(SELECT DISTINCT c.oid::regclass
                                           FROM public.tblAutoIDMeta a
                                           JOIN pg_catalog.pg_class c ON c.relname = pg_catalog.lower(a.KeyTable::text)
                                           JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                                          WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')),
                                   'ACCESS SHARE', deadline);
        FOR m IN
            SELECT a.TableName, k.query
              FROM public.tblAutoIDMeta a
              LEFT JOIN LATERAL (
                    SELECT pg_catalog.format('SELECT max(%I) FROM %I.%I', t.attname, n.nspname, c.relname) AS query
                      FROM pg_catalog.pg_class c
                      JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                      JOIN pg_catalog.pg_attribute t ON t.attrelid = c.oid
                     WHERE n.nspname = 'public'
                       AND c.relkind IN ('r', 'p')
                       AND c.relname = pg_catalog.lower(a.KeyTable::text)
                       AND t.attname = pg_catalog.lower(a.KeyColumn::text)
                       AND t.attnum > 0 AND NOT t.attisdropped
                       AND t.atttypid IN ('pg_catalog.int2'::regtype, 'pg_catalog.int4'::regtype,
                                          'pg_catalog.int8'::regtype)) k ON true
        LOOP
            IF m.query IS NULL THEN
                RAISE WARNING 'CatchUpAutoIDs: the counter % names no integer key column of the schema''s tables; passed over',
                    public.shown_text(pg_catalog.quote_literal(m.TableName::text));
                CONTINUE;
            END IF;
            EXECUTE m.query INTO top;
            UPDATE public.tblAutoIDMeta SET LastID = greatest(LastID, coalesce(top, 0))
             WHERE TableName = m.TableName;
        END LOOP;
    EXCEPTION WHEN lock_not_available THEN
        RAISE EXCEPTION E'CatchUpAutoIDs stopped, having moved no counter: it waited % for a lock that another session holds.\nEnd that session, or let it finish, and run it again. The sessions that could hold it:\n  %',
            CASE WHEN pg_catalog.current_setting('lock_timeout') OPERATOR(pg_catalog.=) '0' THEN '10s'
                 ELSE pg_catalog.current_setting('lock_timeout') END,
            coalesce((SELECT pg_catalog.string_agg(holder, E'\n  ') FROM public.lock_holders(NULL) AS holder),
                     '(none any more)');
    END;
END;
$$;
