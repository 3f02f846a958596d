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
-- row to its pallet and on to the records are still there to be followed. The trigger's
-- argument says how a row of its table leads to pallets.

CREATE FUNCTION SentPallets_Row() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    items bigint[];
BEGIN
    -- NEW is null in a deletion.
    IF TG_ARGV[0] = 'summary' THEN
        items := PalletsOfSummaries(ARRAY[OLD.SummaryXID, NEW.SummaryXID]);
    ELSIF TG_ARGV[0] = 'produce' THEN
        items := PalletsOfSummaries(ARRAY(SELECT SummaryXID FROM tblSummProduce WHERE ProduceXID = OLD.ProduceXID));
    ELSIF TG_ARGV[0] = 'pallet' THEN
        items := ARRAY[OLD.ItemXID, NEW.ItemXID];
    ELSE
        -- An item: itself, and the pallets a carton leaves and joins.
        items := ARRAY[OLD.ItemXID, OLD.ParentItemXID, NEW.ParentItemXID];
    END IF;
    PERFORM RefuseSentPallets(items);
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END $$;

-- ---------------------------------------------------------------------------------------
-- Additions, once per statement: a packer writes a pallet's cartons in one statement, and the
-- grow writes a season's. The pallet of a new row is found through the rows on file already;
-- the argument says how, as above.

CREATE FUNCTION SentPallets_NewRows() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_ARGV[0] = 'summary' THEN
        PERFORM RefuseSentPallets(PalletsOfSummaries(ARRAY(SELECT DISTINCT SummaryXID FROM new_rows)));
    ELSIF TG_ARGV[0] = 'pallet' THEN
        PERFORM RefuseSentPallets(ARRAY(SELECT DISTINCT ItemXID FROM new_rows));
    ELSE
        PERFORM RefuseSentPallets(ARRAY(SELECT DISTINCT ParentItemXID FROM new_rows WHERE ParentItemXID IS NOT NULL));
    END IF;
    RETURN NULL;
END $$;

-- ---------------------------------------------------------------------------------------
-- The triggers. Each table, how its rows lead to pallets, which of its changes are judged, and
-- whether its new rows are: a pallet's produce rows; a summary's quantity (tblSummary), the
-- produce (tblSummProduce: its membership flags are left to the records' own rules) and
-- cartons (tblSummItemsBase) it ties together; a summary put onto, moved between or taken off
-- pallets (tblSummItems); the pallet's own item row, and its cartons (tblItems). A new produce
-- row or summary is on no pallet yet.
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT * FROM (VALUES
        ('tblProduce', 'produce', 'OLD.* IS DISTINCT FROM NEW.*', false),
        ('tblSummary', 'summary', 'OLD.* IS DISTINCT FROM NEW.*', false),
        ('tblSummProduce', 'summary',
         'OLD.SummaryXID IS DISTINCT FROM NEW.SummaryXID OR OLD.ProduceXID IS DISTINCT FROM NEW.ProduceXID', true),
        ('tblSummItemsBase', 'summary', 'OLD.* IS DISTINCT FROM NEW.*', true),
        ('tblSummItems', 'pallet', 'OLD.* IS DISTINCT FROM NEW.*', true),
        ('tblItems', 'item', 'OLD.* IS DISTINCT FROM NEW.*', true)) AS v (tab, way, changed, inserts)
    LOOP
        EXECUTE format('CREATE TRIGGER %I BEFORE UPDATE ON %I FOR EACH ROW WHEN (%s) '
                       'EXECUTE FUNCTION SentPallets_Row(%L)',
                       lower(t.tab || '_SentPallets_Update'), lower(t.tab), t.changed, t.way);
        EXECUTE format('CREATE TRIGGER %I BEFORE DELETE ON %I FOR EACH ROW EXECUTE FUNCTION SentPallets_Row(%L)',
                       lower(t.tab || '_SentPallets_Delete'), lower(t.tab), t.way);
        IF t.inserts THEN
            EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS new_rows '
                           'FOR EACH STATEMENT EXECUTE FUNCTION SentPallets_NewRows(%L)',
                           lower(t.tab || '_SentPallets_Insert'), lower(t.tab), t.way);
        END IF;
    END LOOP;
END $$;
