-- A sent consignment or transfer is read, never changed, and so are the pallets it holds: no
-- road (a packer, the intake, stock control, a program yet to come) may change what such a
-- pallet contains or its state. The guard sits in the database, on every table that holds a
-- pallet's contents, so that each write is judged inside its own transaction: a write that
-- touches a pallet of a sent record is refused with the state below and the record's name
-- ("Consignment C00076 was sent !"), and the programs tell the operator so.
--
-- What counts as a pallet's contents and state: its produce rows (finalised or not, their
-- attributes), its summaries and their quantities, the produce and cartons tied to them, the
-- summaries it holds, the cartons lying on it, and its own item row. Membership flags
-- (IsSold, IsSalePicked), locations and costs are the records' own business, not judged here.
--
-- The guard locks, shared, the row of every record holding a pallet it judges, until the
-- transaction ends: a send waits for the write that looked, and a write that comes while a
-- send is under way waits for it and then sees it sent.

-- The sent record holding one of the items, as "Consignment C00076" or "Transfer T00075"; null
-- when none does. Consignments are locked before transfers, each in key order, so that two
-- writers never wait for each other in turn.
CREATE FUNCTION SentRecordOfPallets(items bigint[]) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    sales bigint[];
    transfers bigint[];
    sent text;
BEGIN
    SELECT coalesce(array_agg(DISTINCT ss.SaleXID), '{}') INTO sales
      FROM tblSummItems si
      JOIN tblSummSales ss ON ss.SummaryXID = si.SummaryXID
     WHERE si.ItemXID = ANY (items);
    SELECT coalesce(array_agg(DISTINCT StockTransferXID), '{}') INTO transfers
      FROM tblItemsStockTransfer
     WHERE ItemXID = ANY (items);
    IF cardinality(sales) = 0 AND cardinality(transfers) = 0 THEN
        RETURN NULL;
    END IF;
    PERFORM 1 FROM tblSales WHERE SaleXID = ANY (sales) ORDER BY SaleXID FOR SHARE;
    PERFORM 1 FROM tblStockTransfer WHERE StockTransferXID = ANY (transfers) ORDER BY StockTransferXID FOR SHARE;
    -- Read after the locks: a statement of its own sees a send that committed meanwhile.
    SELECT 'Consignment ' || coalesce(SaleRef::text, SaleXID::text) INTO sent
      FROM tblSales
     WHERE SaleXID = ANY (sales) AND TransportStatusStr = 'S'
     ORDER BY SaleXID
     LIMIT 1;
    IF sent IS NULL THEN
        SELECT 'Transfer ' || coalesce(TransferRef::text, StockTransferXID::text) INTO sent
          FROM tblStockTransfer
         WHERE StockTransferXID = ANY (transfers) AND TransportStatusStr = 'S'
         ORDER BY StockTransferXID
         LIMIT 1;
    END IF;
    RETURN sent;
END $$;

-- Refuses the write when a sent record holds one of the items. The programs know the state
-- 'OS001' and show the message's record with "was sent !".
CREATE FUNCTION RefuseSentPallets(items bigint[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    sent text := SentRecordOfPallets(items);
BEGIN
    IF sent IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'OS001', MESSAGE = sent || ' was sent !';
    END IF;
END $$;

-- The pallets holding the summaries.
CREATE FUNCTION PalletsOfSummaries(summaries bigint[]) RETURNS bigint[]
LANGUAGE sql STABLE AS $$
SELECT coalesce(array_agg(DISTINCT ItemXID), '{}') FROM tblSummItems WHERE SummaryXID = ANY (summaries)
$$;

-- ---------------------------------------------------------------------------------------
-- Changes and deletions, row by row, before the row changes: the links that lead from the
-- row to its pallet and on to the records are still there to be followed.

CREATE FUNCTION SentPallets_Produce() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM RefuseSentPallets(PalletsOfSummaries(ARRAY(SELECT SummaryXID FROM tblSummProduce
                                                         WHERE ProduceXID = OLD.ProduceXID)));
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END $$;

CREATE TRIGGER tblProduce_SentPallets_Update BEFORE UPDATE ON tblProduce
    FOR EACH ROW WHEN (OLD.* IS DISTINCT FROM NEW.*) EXECUTE FUNCTION SentPallets_Produce();
CREATE TRIGGER tblProduce_SentPallets_Delete BEFORE DELETE ON tblProduce
    FOR EACH ROW EXECUTE FUNCTION SentPallets_Produce();

-- A summary's quantity and flags (tblSummary), and the produce (tblSummProduce) and cartons
-- (tblSummItemsBase) it ties together: the pallets of its old and new summary.
CREATE FUNCTION SentPallets_Summary() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM RefuseSentPallets(PalletsOfSummaries(ARRAY[OLD.SummaryXID]));
        RETURN OLD;
    END IF;
    PERFORM RefuseSentPallets(PalletsOfSummaries(ARRAY[OLD.SummaryXID, NEW.SummaryXID]));
    RETURN NEW;
END $$;

CREATE TRIGGER tblSummary_SentPallets_Update BEFORE UPDATE ON tblSummary
    FOR EACH ROW WHEN (OLD.* IS DISTINCT FROM NEW.*) EXECUTE FUNCTION SentPallets_Summary();
CREATE TRIGGER tblSummary_SentPallets_Delete BEFORE DELETE ON tblSummary
    FOR EACH ROW EXECUTE FUNCTION SentPallets_Summary();
-- The membership flags of tblSummProduce are left to the records' own rules.
CREATE TRIGGER tblSummProduce_SentPallets_Update BEFORE UPDATE ON tblSummProduce
    FOR EACH ROW WHEN (OLD.SummaryXID IS DISTINCT FROM NEW.SummaryXID OR OLD.ProduceXID IS DISTINCT FROM NEW.ProduceXID)
    EXECUTE FUNCTION SentPallets_Summary();
CREATE TRIGGER tblSummProduce_SentPallets_Delete BEFORE DELETE ON tblSummProduce
    FOR EACH ROW EXECUTE FUNCTION SentPallets_Summary();
CREATE TRIGGER tblSummItemsBase_SentPallets_Update BEFORE UPDATE ON tblSummItemsBase
    FOR EACH ROW WHEN (OLD.* IS DISTINCT FROM NEW.*) EXECUTE FUNCTION SentPallets_Summary();
CREATE TRIGGER tblSummItemsBase_SentPallets_Delete BEFORE DELETE ON tblSummItemsBase
    FOR EACH ROW EXECUTE FUNCTION SentPallets_Summary();

-- A summary put onto, moved between or taken off pallets.
CREATE FUNCTION SentPallets_SummItem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM RefuseSentPallets(ARRAY[OLD.ItemXID]);
        RETURN OLD;
    END IF;
    PERFORM RefuseSentPallets(ARRAY[OLD.ItemXID, NEW.ItemXID]);
    RETURN NEW;
END $$;

CREATE TRIGGER tblSummItems_SentPallets_Update BEFORE UPDATE ON tblSummItems
    FOR EACH ROW WHEN (OLD.* IS DISTINCT FROM NEW.*) EXECUTE FUNCTION SentPallets_SummItem();
CREATE TRIGGER tblSummItems_SentPallets_Delete BEFORE DELETE ON tblSummItems
    FOR EACH ROW EXECUTE FUNCTION SentPallets_SummItem();

-- An item: the pallet's own row, and a carton put onto, moved between or taken off pallets.
CREATE FUNCTION SentPallets_Item() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM RefuseSentPallets(ARRAY[OLD.ItemXID, OLD.ParentItemXID]);
        RETURN OLD;
    END IF;
    PERFORM RefuseSentPallets(ARRAY[OLD.ItemXID, OLD.ParentItemXID, NEW.ParentItemXID]);
    RETURN NEW;
END $$;

CREATE TRIGGER tblItems_SentPallets_Update BEFORE UPDATE ON tblItems
    FOR EACH ROW WHEN (OLD.* IS DISTINCT FROM NEW.*) EXECUTE FUNCTION SentPallets_Item();
CREATE TRIGGER tblItems_SentPallets_Delete BEFORE DELETE ON tblItems
    FOR EACH ROW EXECUTE FUNCTION SentPallets_Item();

-- ---------------------------------------------------------------------------------------
-- Additions, once per statement: a packer writes a pallet's cartons in one statement, and the
-- grow writes a season's. The pallet of a new row is found through the rows on file already.

CREATE FUNCTION SentPallets_NewSummaryRows() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM RefuseSentPallets(PalletsOfSummaries(ARRAY(SELECT DISTINCT SummaryXID FROM new_rows)));
    RETURN NULL;
END $$;

CREATE TRIGGER tblSummProduce_SentPallets_Insert AFTER INSERT ON tblSummProduce
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION SentPallets_NewSummaryRows();
CREATE TRIGGER tblSummItemsBase_SentPallets_Insert AFTER INSERT ON tblSummItemsBase
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION SentPallets_NewSummaryRows();

CREATE FUNCTION SentPallets_NewSummItems() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM RefuseSentPallets(ARRAY(SELECT DISTINCT ItemXID FROM new_rows));
    RETURN NULL;
END $$;

CREATE TRIGGER tblSummItems_SentPallets_Insert AFTER INSERT ON tblSummItems
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION SentPallets_NewSummItems();

CREATE FUNCTION SentPallets_NewCartons() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM RefuseSentPallets(ARRAY(SELECT DISTINCT ParentItemXID FROM new_rows WHERE ParentItemXID IS NOT NULL));
    RETURN NULL;
END $$;

CREATE TRIGGER tblItems_SentPallets_Insert AFTER INSERT ON tblItems
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION SentPallets_NewCartons();
