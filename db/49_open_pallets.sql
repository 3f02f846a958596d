-- The packed pallets the packers' pallet lists start from, kept by triggers so that the lists
-- cost the same after years of finished pallets as on the first day.
--
-- A pallet (ItemStatusStr 'PCP') is open while it holds no summary yet (NEW has just made it),
-- or holds a summary that is unsold and of packed produce ('PM...'), or whose produce is not
-- on file (the lists read a missing produce as packed and unfinished).
--
-- The table holds every open pallet, and may hold more: the lists apply their own filters to
-- its rows, so a pallet that has closed since shows nothing wrong. Writers only add. A write
-- that may open a pallet adds the pallets it reaches, whatever else they hold: two writers
-- that each see only their own half of an opening (a line moved onto a sold pallet while its
-- sale is taken back) add the pallet between them, and neither reads nor waits for the other.
-- A pallet is taken out only when its item row is deleted, or by ForgetClosedPallet, which
-- looks at it while no transaction can be opening it.
--
-- A pallet may have two rows (two writers adding it at once). A unique key would make the
-- second writer wait for the first, and deadlock with it where the first then waits for the
-- second's rows; the lists read each pallet once, and ForgetClosedPallet drops the spare row.

CREATE TABLE tblOpenPallets (
    ItemXID bigint NOT NULL
);
CREATE INDEX tblOpenPallets_ItemXID ON tblOpenPallets (ItemXID);

-- Whether the pallet is open, from what is on file now.
CREATE FUNCTION IsOpenPallet(item bigint) RETURNS boolean
LANGUAGE sql STABLE AS $$
SELECT EXISTS (SELECT 1 FROM tblItems WHERE ItemXID = item AND ItemStatusStr = 'PCP')
   AND (NOT EXISTS (SELECT 1 FROM tblSummItems WHERE ItemXID = item)
        OR EXISTS (SELECT 1
                     FROM tblSummItems si
                     LEFT JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID
                     LEFT JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
                    WHERE si.ItemXID = item
                      AND isnull(sp.IsSold, 0) = 0
                      AND left(isnull(p.ProductTypeStr, 'PMU'), 2) = 'PM'))
$$;

-- ---------------------------------------------------------------------------------------
-- Adding

-- Adds the items that are packed pallets now and have no row yet. An item that is not a
-- pallet now is left out: the write that makes it one adds it.
CREATE FUNCTION KeepOpenPallets(items bigint[]) RETURNS void
LANGUAGE sql AS $$
INSERT INTO tblOpenPallets (ItemXID)
SELECT DISTINCT i.ItemXID
  FROM tblItems i
 WHERE i.ItemXID = ANY (items)
   AND i.ItemStatusStr = 'PCP'
   AND NOT EXISTS (SELECT 1 FROM tblOpenPallets o WHERE o.ItemXID = i.ItemXID)
$$;

-- A row that is new where ForgetClosedPallet looks (a summary put onto a pallet, produce put
-- into a summary) cannot be seen by it until committed, so its writer holds the pallet's or
-- the summary's key, shared, until it ends; ForgetClosedPallet passes over what it cannot take
-- alone. Shared keys never wait for one another, only for that short look, which waits for
-- nothing. A write to a row already on file needs no key: ForgetClosedPallet locks those rows.
CREATE FUNCTION OpenPalletsLockKey(kind text, id bigint) RETURNS integer[]
LANGUAGE sql IMMUTABLE AS $$
SELECT ARRAY[hashtext('tblOpenPallets ' || kind), (id % 2147483647)::integer]
$$;

CREATE FUNCTION HoldOpenPalletsKey(kind text, id bigint) RETURNS void
LANGUAGE sql AS $$
SELECT pg_advisory_xact_lock_shared(k[1], k[2]) FROM OpenPalletsLockKey(kind, id) k
$$;

-- A summary put onto the pallet.
CREATE FUNCTION KeepPalletGettingSummary(item bigint) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM tblItems WHERE ItemXID = item AND ItemStatusStr = 'PCP') THEN RETURN; END IF;
    PERFORM HoldOpenPalletsKey('pallet', item);
    -- A statement of its own: it sees a look at the pallet that ended while the key was awaited.
    PERFORM KeepOpenPallets(ARRAY[item]);
END $$;

-- The pallets holding the summary; `newProduce`: produce is being put into it.
CREATE FUNCTION KeepPalletsOfSummary(summary bigint, newProduce boolean) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF newProduce THEN PERFORM HoldOpenPalletsKey('summary', summary); END IF;
    PERFORM KeepOpenPallets(ARRAY(SELECT ItemXID FROM tblSummItems WHERE SummaryXID = summary));
END $$;

-- ---------------------------------------------------------------------------------------
-- What can open a pallet: its own row made a pallet, a summary put onto it or taken off it
-- (it may be left empty), produce put into, changed in or taken out of one of its summaries,
-- a sale taken back, raw produce made packed. Selling, and produce made raw, only close.

CREATE FUNCTION OpenPallets_Item() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        -- Nothing can open an item that is gone.
        DELETE FROM tblOpenPallets WHERE ItemXID = OLD.ItemXID;
    ELSE
        PERFORM KeepOpenPallets(ARRAY[NEW.ItemXID]);
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tblItems_OpenPallets_Insert AFTER INSERT ON tblItems
    FOR EACH ROW WHEN (NEW.ItemStatusStr = 'PCP') EXECUTE FUNCTION OpenPallets_Item();
CREATE TRIGGER tblItems_OpenPallets_Update AFTER UPDATE OF ItemXID, ItemStatusStr ON tblItems
    FOR EACH ROW WHEN (NEW.ItemStatusStr = 'PCP'
                       AND (OLD.ItemXID IS DISTINCT FROM NEW.ItemXID
                            OR OLD.ItemStatusStr IS DISTINCT FROM NEW.ItemStatusStr))
    EXECUTE FUNCTION OpenPallets_Item();
CREATE TRIGGER tblItems_OpenPallets_Delete AFTER DELETE ON tblItems
    FOR EACH ROW WHEN (OLD.ItemStatusStr = 'PCP') EXECUTE FUNCTION OpenPallets_Item();

CREATE FUNCTION OpenPallets_SummItem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('INSERT', 'UPDATE') THEN PERFORM KeepPalletGettingSummary(NEW.ItemXID); END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN PERFORM KeepOpenPallets(ARRAY[OLD.ItemXID]); END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tblSummItems_OpenPallets AFTER INSERT OR DELETE OR UPDATE ON tblSummItems
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_SummItem();

CREATE FUNCTION OpenPallets_SummProduce() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM KeepPalletsOfSummary(NEW.SummaryXID, true);
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM KeepPalletsOfSummary(OLD.SummaryXID, false);
    ELSE
        IF isnull(NEW.IsSold, 0) = 0 THEN
            PERFORM KeepPalletsOfSummary(NEW.SummaryXID, NEW.SummaryXID IS DISTINCT FROM OLD.SummaryXID);
        END IF;
        IF NEW.SummaryXID IS DISTINCT FROM OLD.SummaryXID THEN PERFORM KeepPalletsOfSummary(OLD.SummaryXID, false); END IF;
    END IF;
    RETURN NULL;
END $$;

-- Sold produce put into a summary opens nothing.
CREATE TRIGGER tblSummProduce_OpenPallets_Insert AFTER INSERT ON tblSummProduce
    FOR EACH ROW WHEN (isnull(NEW.IsSold, 0) = 0) EXECUTE FUNCTION OpenPallets_SummProduce();
CREATE TRIGGER tblSummProduce_OpenPallets_Update AFTER UPDATE ON tblSummProduce
    FOR EACH ROW WHEN ((isnull(NEW.IsSold, 0) = 0
                        AND (OLD.IsSold IS DISTINCT FROM NEW.IsSold OR OLD.ProduceXID IS DISTINCT FROM NEW.ProduceXID))
                       OR OLD.SummaryXID IS DISTINCT FROM NEW.SummaryXID)
    EXECUTE FUNCTION OpenPallets_SummProduce();
CREATE TRIGGER tblSummProduce_OpenPallets_Delete AFTER DELETE ON tblSummProduce
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_SummProduce();

-- The pallets whose summaries name the produce row (a produce row gone reads as packed).
CREATE FUNCTION OpenPallets_Produce() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM KeepOpenPallets(ARRAY(SELECT si.ItemXID
                                    FROM tblSummProduce sp
                                    JOIN tblSummItems si ON si.SummaryXID = sp.SummaryXID
                                   WHERE sp.ProduceXID = OLD.ProduceXID));
    RETURN NULL;
END $$;

CREATE TRIGGER tblProduce_OpenPallets_Update AFTER UPDATE OF ProduceXID, ProductTypeStr ON tblProduce
    FOR EACH ROW WHEN (OLD.ProduceXID IS DISTINCT FROM NEW.ProduceXID
                       OR (left(isnull(NEW.ProductTypeStr, 'PMU'), 2) = 'PM'
                           AND left(isnull(OLD.ProductTypeStr, 'PMU'), 2) <> 'PM'))
    EXECUTE FUNCTION OpenPallets_Produce();
CREATE TRIGGER tblProduce_OpenPallets_Delete AFTER DELETE ON tblProduce
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_Produce();

-- ---------------------------------------------------------------------------------------
-- Taking out

-- Takes the pallet's rows out when it is not open, and leaves one when it is; true when taken
-- out. It looks only while no other transaction can be opening the pallet: it holds the
-- pallet's and its summaries' keys alone, and locks the rows the answer rests on (the item,
-- its summaries' links, their produce links and produce rows), so that a writer of any of
-- them either has ended, and is seen, or waits until this transaction ends and adds the
-- pallet afterwards. It never waits itself: a pallet another transaction is working on is
-- left for a later look.
CREATE FUNCTION ForgetClosedPallet(item bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    summaries bigint[];
BEGIN
    IF NOT (SELECT pg_try_advisory_xact_lock(k[1], k[2]) FROM OpenPalletsLockKey('pallet', item) k) THEN
        RETURN false;
    END IF;
    PERFORM 1 FROM tblItems WHERE ItemXID = item FOR SHARE NOWAIT;
    SELECT coalesce(array_agg(SummaryXID), '{}') INTO summaries
      FROM (SELECT SummaryXID FROM tblSummItems WHERE ItemXID = item FOR SHARE NOWAIT) s;
    IF EXISTS (SELECT 1
                 FROM unnest(summaries) s, OpenPalletsLockKey('summary', s) k
                WHERE NOT pg_try_advisory_xact_lock(k[1], k[2])) THEN
        RAISE EXCEPTION USING ERRCODE = 'lock_not_available';
    END IF;
    PERFORM 1 FROM tblSummProduce WHERE SummaryXID = ANY (summaries) FOR SHARE NOWAIT;
    PERFORM 1 FROM tblProduce
     WHERE ProduceXID IN (SELECT ProduceXID FROM tblSummProduce WHERE SummaryXID = ANY (summaries))
       FOR SHARE NOWAIT;
    PERFORM 1 FROM tblOpenPallets WHERE ItemXID = item FOR UPDATE NOWAIT;
    IF IsOpenPallet(item) THEN
        DELETE FROM tblOpenPallets
         WHERE ItemXID = item AND ctid <> (SELECT min(ctid) FROM tblOpenPallets WHERE ItemXID = item);
        RETURN false;
    END IF;
    DELETE FROM tblOpenPallets WHERE ItemXID = item;
    RETURN true;
EXCEPTION WHEN lock_not_available THEN
    -- The block's locks and keys go with it.
    RETURN false;
END $$;

-- Looks at every pallet kept that is not open now, or kept twice; the number taken out.
CREATE FUNCTION ForgetClosedPallets() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    item bigint;
    forgotten integer := 0;
BEGIN
    FOR item IN SELECT ItemXID FROM tblOpenPallets GROUP BY ItemXID
                HAVING count(*) > 1 OR NOT IsOpenPallet(ItemXID) ORDER BY ItemXID LOOP
        IF ForgetClosedPallet(item) THEN forgotten := forgotten + 1; END IF;
    END LOOP;
    RETURN forgotten;
END $$;

-- A database loaded before this table keeps its open pallets from the start.
INSERT INTO tblOpenPallets (ItemXID)
SELECT ItemXID FROM tblItems WHERE ItemStatusStr = 'PCP' AND IsOpenPallet(ItemXID);
