-- The packed pallets the packers' pallet lists start from, kept by triggers so that the lists
-- cost the same after years of finished pallets as on the first day.
--
-- A pallet (ItemStatusStr 'PCP') is open while it holds no summary yet (NEW has just made it),
-- or holds a summary that is unsold and of packed produce ('PM...'), or whose produce is not
-- on file (the lists read a missing produce as packed and unfinished). A pallet every summary
-- of which is sold, or raw, is never listed, and so is not kept here. The lists still apply
-- their own filters to these rows: this is the set they can pass, not what they show.

CREATE TABLE tblOpenPallets (
    ItemXID bigint PRIMARY KEY
);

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

-- Brings the pallet's row in line with what is on file. Two writers of one pallet take its row
-- in turn (an open pallet's row, or the one the first of them is inserting or deleting), and
-- the one that waited reads the other's work afterwards: each statement of a function reads
-- what was committed when it began.
CREATE FUNCTION RefreshOpenPallet(item bigint) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    -- Most rows written are of cartons and raw bins: nothing to keep for those.
    IF NOT EXISTS (SELECT 1 FROM tblItems WHERE ItemXID = item AND ItemStatusStr = 'PCP') THEN
        DELETE FROM tblOpenPallets WHERE ItemXID = item;
        RETURN;
    END IF;
    INSERT INTO tblOpenPallets (ItemXID) VALUES (item) ON CONFLICT DO NOTHING;
    PERFORM 1 FROM tblOpenPallets WHERE ItemXID = item FOR UPDATE;
    IF IsOpenPallet(item) THEN
        INSERT INTO tblOpenPallets (ItemXID) VALUES (item) ON CONFLICT DO NOTHING;
    ELSE
        DELETE FROM tblOpenPallets WHERE ItemXID = item;
    END IF;
END $$;

-- ---------------------------------------------------------------------------------------
-- What can open or close a pallet: its own row, its summaries, their produce rows and sale
-- marks, and the produce's type.

-- A row of tblItems or tblSummItems: the pallet it names, before and after.
CREATE FUNCTION OpenPallets_ItemRow() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM RefreshOpenPallet(NEW.ItemXID);
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM RefreshOpenPallet(OLD.ItemXID);
    ELSE
        PERFORM RefreshOpenPallet(OLD.ItemXID);
        IF NEW.ItemXID <> OLD.ItemXID THEN PERFORM RefreshOpenPallet(NEW.ItemXID); END IF;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tblItems_OpenPallets_Insert AFTER INSERT ON tblItems
    FOR EACH ROW WHEN (NEW.ItemStatusStr = 'PCP') EXECUTE FUNCTION OpenPallets_ItemRow();
CREATE TRIGGER tblItems_OpenPallets_Update AFTER UPDATE OF ItemXID, ItemStatusStr ON tblItems
    FOR EACH ROW WHEN (OLD.ItemXID IS DISTINCT FROM NEW.ItemXID
                       OR OLD.ItemStatusStr IS DISTINCT FROM NEW.ItemStatusStr)
    EXECUTE FUNCTION OpenPallets_ItemRow();
CREATE TRIGGER tblItems_OpenPallets_Delete AFTER DELETE ON tblItems
    FOR EACH ROW WHEN (OLD.ItemStatusStr = 'PCP') EXECUTE FUNCTION OpenPallets_ItemRow();

CREATE TRIGGER tblSummItems_OpenPallets AFTER INSERT OR DELETE OR UPDATE ON tblSummItems
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_ItemRow();

-- The pallets holding a summary.
CREATE FUNCTION RefreshOpenPalletsOfSummary(summary bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    item bigint;
BEGIN
    FOR item IN SELECT ItemXID FROM tblSummItems WHERE SummaryXID = summary ORDER BY ItemXID LOOP
        PERFORM RefreshOpenPallet(item);
    END LOOP;
END $$;

CREATE FUNCTION OpenPallets_SummProduce() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM RefreshOpenPalletsOfSummary(NEW.SummaryXID);
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM RefreshOpenPalletsOfSummary(OLD.SummaryXID);
    ELSE
        PERFORM RefreshOpenPalletsOfSummary(OLD.SummaryXID);
        IF NEW.SummaryXID <> OLD.SummaryXID THEN PERFORM RefreshOpenPalletsOfSummary(NEW.SummaryXID); END IF;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tblSummProduce_OpenPallets_Insert AFTER INSERT ON tblSummProduce
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_SummProduce();
CREATE TRIGGER tblSummProduce_OpenPallets_Update AFTER UPDATE ON tblSummProduce
    FOR EACH ROW WHEN (OLD.SummaryXID IS DISTINCT FROM NEW.SummaryXID
                       OR OLD.ProduceXID IS DISTINCT FROM NEW.ProduceXID
                       OR OLD.IsSold IS DISTINCT FROM NEW.IsSold)
    EXECUTE FUNCTION OpenPallets_SummProduce();
CREATE TRIGGER tblSummProduce_OpenPallets_Delete AFTER DELETE ON tblSummProduce
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_SummProduce();

-- The summaries naming a produce row.
CREATE FUNCTION RefreshOpenPalletsOfProduce(produce bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    summary bigint;
BEGIN
    FOR summary IN SELECT SummaryXID FROM tblSummProduce WHERE ProduceXID = produce ORDER BY SummaryXID LOOP
        PERFORM RefreshOpenPalletsOfSummary(summary);
    END LOOP;
END $$;

CREATE FUNCTION OpenPallets_Produce() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM RefreshOpenPalletsOfProduce(NEW.ProduceXID);
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM RefreshOpenPalletsOfProduce(OLD.ProduceXID);
    ELSE
        PERFORM RefreshOpenPalletsOfProduce(OLD.ProduceXID);
        IF NEW.ProduceXID <> OLD.ProduceXID THEN PERFORM RefreshOpenPalletsOfProduce(NEW.ProduceXID); END IF;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tblProduce_OpenPallets_Insert AFTER INSERT ON tblProduce
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_Produce();
CREATE TRIGGER tblProduce_OpenPallets_Update AFTER UPDATE ON tblProduce
    FOR EACH ROW WHEN (OLD.ProduceXID IS DISTINCT FROM NEW.ProduceXID
                       OR OLD.ProductTypeStr IS DISTINCT FROM NEW.ProductTypeStr)
    EXECUTE FUNCTION OpenPallets_Produce();
CREATE TRIGGER tblProduce_OpenPallets_Delete AFTER DELETE ON tblProduce
    FOR EACH ROW EXECUTE FUNCTION OpenPallets_Produce();

-- A database loaded before this table keeps its open pallets from the start.
INSERT INTO tblOpenPallets (ItemXID)
SELECT ItemXID FROM tblItems WHERE ItemStatusStr = 'PCP' AND IsOpenPallet(ItemXID);
