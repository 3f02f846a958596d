-- The totals and lists that a receival, a batch, a consignment and a transfer store of their
-- rows, kept by the database itself: whatever program, screen or statement changes the rows
-- they sum, the stored figures are worked out again by the same statement, in its transaction.
-- A program killed between two statements leaves none stale, and a program that writes them
-- from what it held in memory has them worked out again from the rows.
--
-- Stored as the programs write them:
--   receival  _DocketBatchList        "Unassigned (1), BT03001 (2)": its bins per batch
--             ContainedProduceList    "APPLES GALA, PEARS PACKHAM": its produce, in sort order
--             ContainedProduceNumList "APPLES GALA (3)": the same with the bins of each
--   batch     _BatchDocketList        "RCV03101 (3), RCV03102 (1)": its bins per receival
--             _BatchDocketWithDateList "RCV03101 (3, 4 Mar 25)": the same with the receival's day
--             _TotalUnitCount         its bins
--             RawBatchWeight          what its raw bins weigh, in whole kilograms
--   consignment, transfer: ContainedProduceList, ContainedProduceNumList of its pallets
--             (at most 498 characters each)
--
-- A record that holds no rows keeps what it was made with ("", "-", no value, 0): the
-- programs make new records so. What*Totals give the figures; *TotalsHold say whether the
-- stored ones are them; a BEFORE trigger on each record's row writes them whenever its stored
-- columns are written; triggers on the rows write them again (through that BEFORE trigger) for
-- the records whose rows a statement changed. The data rules of db/checks.sql ask the same
-- functions.

-- ---------------------------------------------------------------------------------------
-- Whether a stored figure is what it should be, or stands for nothing where nothing is there.

CREATE FUNCTION StoredTextHolds(stored text, worked text, nothing text[]) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
SELECT stored IS NOT DISTINCT FROM worked
    OR (worked = '' AND (stored IS NULL OR stored = ANY (nothing)))
$$;

CREATE FUNCTION StoredNumberHolds(stored double precision, worked double precision) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
SELECT stored IS NOT DISTINCT FROM worked OR (worked = 0 AND stored IS NULL)
$$;

-- ---------------------------------------------------------------------------------------
-- What the figures are, from the rows now. Items are joined by ", " (an item of no value as
-- an empty one), as the programs join the rows of a list.

-- The produce of a receival, consignment or transfer (each produce row with its count): one
-- item per produce and variety, plain and with the count.
CREATE FUNCTION ProduceLists(produce bigint[], qty double precision[], receivalOrder boolean)
RETURNS TABLE (plain text, counted text)
LANGUAGE sql STABLE AS $$
SELECT coalesce(string_agg(coalesce(g.ref, ''), ', ' ORDER BY g.k1 NULLS FIRST, g.k2 NULLS FIRST, g.p, g.v, g.ref), ''),
       coalesce(string_agg(coalesce(g.ref || ' (' || cast(cast(isnull(g.qty, 0) as bigint) as varchar(20)) || ')', ''),
                           ', ' ORDER BY g.k1 NULLS FIRST, g.k2 NULLS FIRST, g.p, g.v, g.ref), '')
  FROM (SELECT vPVD.ProduceAndVarietyRef::text AS ref, vPVD.ProduceSortLevel AS p, vPVD.VarietySortLevel AS v,
               -- The receival's lists sort as the original server did (nulls first); the others
               -- as their statement is written.
               CASE WHEN receivalOrder THEN vPVD.ProduceSortLevel END AS k1,
               CASE WHEN receivalOrder THEN vPVD.VarietySortLevel END AS k2,
               sum(r.qty) AS qty
          FROM unnest(produce, qty) AS r(ProduceXID, qty)
         INNER JOIN v_Produce_VitalData vPVD ON r.ProduceXID = vPVD.ProduceXID
         WHERE vPVD.ProduceXID = ANY (produce)
         GROUP BY vPVD.ProduceAndVarietyRef, vPVD.ProduceSortLevel, vPVD.VarietySortLevel) g
$$;

CREATE FUNCTION ReceivalTotals(ids bigint[])
RETURNS TABLE (ReceivalID bigint, DocketBatchList text, ProduceList text, ProduceNumList text)
LANGUAGE sql STABLE AS $$
SELECT r.id,
       (SELECT coalesce(string_agg(coalesce(isnull(v.BatchRef, 'Unassigned') || ' (' ||
                                            cast(cast(isnull(v.Qty, 0) as bigint) as varchar(20)) || ')', ''),
                                   ', ' ORDER BY v.BatchRef NULLS FIRST, v.BatchXID), '')
          FROM v_Receival_BatchBinQtys v WHERE v.ReceivalXID = r.id),
       l.plain, l.counted
  FROM unnest(ids) AS r(id)
 CROSS JOIN LATERAL (SELECT array_agg(s.ProduceXID) AS produce, array_agg(s.Qty) AS qty
                       FROM v_ReceivalProduce_SummOnly s WHERE s.ReceivalXID = r.id) p
 CROSS JOIN LATERAL ProduceLists(p.produce, p.qty, true) l
$$;

CREATE FUNCTION BatchTotals(ids bigint[])
RETURNS TABLE (BatchID bigint, DocketList text, DocketWithDateList text, UnitCount double precision,
               Weight double precision)
LANGUAGE sql STABLE AS $$
SELECT b.id, q.list, q.dated, q.units,
       -- What the batch's raw bins weigh, cut to whole kilograms.
       (SELECT trunc(isnull(max(v.EnteredWeight), 0))::double precision
          FROM v_BatchCalc_InputTotal v WHERE v.BatchXID = b.id)
  FROM unnest(ids) AS b(id)
 CROSS JOIN LATERAL (
       SELECT coalesce(string_agg(coalesce(v.ReceivalNum || ' (' ||
                                           cast(cast(isnull(v.Qty, 0) as bigint) as varchar(20)) || ')', ''),
                                  ', ' ORDER BY v.ReceivalNum, v.ReceivalXID), '') AS list,
              coalesce(string_agg(coalesce(v.ReceivalNum || ' (' ||
                                           cast(cast(isnull(v.Qty, 0) as bigint) as varchar(20)) || ', ' ||
                                           dbo.f_FormatDate(v.ReceivalDateTime, 'd mmm yy') || ')', ''),
                                  ', ' ORDER BY v.ReceivalNum, v.ReceivalXID), '') AS dated,
              cast(isnull(sum(v.Qty), 0) as bigint)::double precision AS units
         FROM v_Batch_ReceivalBinQtys v WHERE v.BatchXID = b.id) q
$$;

-- The columns hold at most 498 characters.
CREATE FUNCTION SaleTotals(ids bigint[])
RETURNS TABLE (SaleID bigint, ProduceList text, ProduceNumList text)
LANGUAGE sql STABLE AS $$
SELECT s.id, left(l.plain, 498), left(l.counted, 498)
  FROM unnest(ids) AS s(id)
 CROSS JOIN LATERAL (SELECT array_agg(v.ProduceXID) AS produce, array_agg(v.qty) AS qty
                       FROM v_SaleProduce_SummOnly v WHERE v.SaleXID = s.id) p
 CROSS JOIN LATERAL ProduceLists(p.produce, p.qty, false) l
$$;

CREATE FUNCTION TransferTotals(ids bigint[])
RETURNS TABLE (TransferID bigint, ProduceList text, ProduceNumList text)
LANGUAGE sql STABLE AS $$
SELECT t.id, left(l.plain, 498), left(l.counted, 498)
  FROM unnest(ids) AS t(id)
 CROSS JOIN LATERAL (SELECT array_agg(v.ProduceXID) AS produce, array_agg(v.qty) AS qty
                       FROM v_StockTransferProduce_SummOnly v WHERE v.StockTransferXID = t.id) p
 CROSS JOIN LATERAL ProduceLists(p.produce, p.qty, false) l
$$;

-- ---------------------------------------------------------------------------------------
-- Whether the stored figures are what they should be: the records, of those given, whose
-- stored figures are not (the data rules ask these of every record).

CREATE FUNCTION ReceivalTotalsBroken(ids bigint[])
RETURNS TABLE (ReceivalXID bigint, stored_docket_list text, docket_list text, stored_produce_list text,
               produce_list text, stored_produce_num_list text, produce_num_list text)
LANGUAGE sql STABLE AS $$
SELECT r.ReceivalXID, r._DocketBatchList, t.DocketBatchList, r.ContainedProduceList, t.ProduceList,
       r.ContainedProduceNumList, t.ProduceNumList
  FROM ReceivalTotals(ids) t
  JOIN tblReceivals r ON r.ReceivalXID = t.ReceivalID
 WHERE NOT (StoredTextHolds(r._DocketBatchList, t.DocketBatchList, ARRAY['', '-', 'Unassigned (0)'])
            AND StoredTextHolds(r.ContainedProduceList, t.ProduceList, ARRAY['', '-'])
            AND StoredTextHolds(r.ContainedProduceNumList, t.ProduceNumList, ARRAY['', '-']))
$$;

CREATE FUNCTION BatchTotalsBroken(ids bigint[])
RETURNS TABLE (BatchXID bigint, stored_docket_list text, docket_list text, stored_dated_list text,
               dated_list text, stored_units double precision, units double precision,
               stored_weight double precision, weight double precision)
LANGUAGE sql STABLE AS $$
SELECT b.BatchXID, b._BatchDocketList, t.DocketList, b._BatchDocketWithDateList, t.DocketWithDateList,
       b._TotalUnitCount, t.UnitCount, b.RawBatchWeight, t.Weight
  FROM BatchTotals(ids) t
  JOIN tblBatches b ON b.BatchXID = t.BatchID
 WHERE NOT (StoredTextHolds(b._BatchDocketList, t.DocketList, ARRAY['', '-'])
            AND StoredTextHolds(b._BatchDocketWithDateList, t.DocketWithDateList, ARRAY['', '-'])
            AND StoredNumberHolds(b._TotalUnitCount, t.UnitCount)
            AND StoredNumberHolds(b.RawBatchWeight, t.Weight))
$$;

CREATE FUNCTION SaleTotalsBroken(ids bigint[])
RETURNS TABLE (SaleXID bigint, stored_produce_list text, produce_list text, stored_produce_num_list text,
               produce_num_list text)
LANGUAGE sql STABLE AS $$
SELECT s.SaleXID, s.ContainedProduceList, t.ProduceList, s.ContainedProduceNumList, t.ProduceNumList
  FROM SaleTotals(ids) t
  JOIN tblSales s ON s.SaleXID = t.SaleID
 WHERE NOT (StoredTextHolds(s.ContainedProduceList, t.ProduceList, ARRAY[''])
            AND StoredTextHolds(s.ContainedProduceNumList, t.ProduceNumList, ARRAY['']))
$$;

CREATE FUNCTION TransferTotalsBroken(ids bigint[])
RETURNS TABLE (StockTransferXID bigint, stored_produce_list text, produce_list text,
               stored_produce_num_list text, produce_num_list text)
LANGUAGE sql STABLE AS $$
SELECT s.StockTransferXID, s.ContainedProduceList, t.ProduceList, s.ContainedProduceNumList, t.ProduceNumList
  FROM TransferTotals(ids) t
  JOIN tblStockTransfer s ON s.StockTransferXID = t.TransferID
 WHERE NOT (StoredTextHolds(s.ContainedProduceList, t.ProduceList, ARRAY[''])
            AND StoredTextHolds(s.ContainedProduceNumList, t.ProduceNumList, ARRAY['']))
$$;

-- ---------------------------------------------------------------------------------------
-- Writing them: whenever a record's stored figures are written (or a consignment or transfer
-- is sent), they are worked out from its rows. The row is locked by then, and the figures are
-- read after it was (each statement of the function sees what others committed before), so
-- two transactions that change one record's rows at once each leave it true in turn.

CREATE FUNCTION Receivals_StoredTotals() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    t record;
BEGIN
    SELECT * INTO t FROM ReceivalTotals(ARRAY[NEW.ReceivalXID]);
    IF NOT StoredTextHolds(NEW._DocketBatchList, t.DocketBatchList, ARRAY['', '-', 'Unassigned (0)']) THEN
        NEW._DocketBatchList := t.DocketBatchList;
    END IF;
    IF NOT StoredTextHolds(NEW.ContainedProduceList, t.ProduceList, ARRAY['', '-']) THEN
        NEW.ContainedProduceList := t.ProduceList;
    END IF;
    IF NOT StoredTextHolds(NEW.ContainedProduceNumList, t.ProduceNumList, ARRAY['', '-']) THEN
        NEW.ContainedProduceNumList := t.ProduceNumList;
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER tblReceivals_StoredTotals_Insert BEFORE INSERT ON tblReceivals
    FOR EACH ROW EXECUTE FUNCTION Receivals_StoredTotals();
CREATE TRIGGER tblReceivals_StoredTotals_Update
    BEFORE UPDATE OF _DocketBatchList, ContainedProduceList, ContainedProduceNumList ON tblReceivals
    FOR EACH ROW EXECUTE FUNCTION Receivals_StoredTotals();

CREATE FUNCTION Batches_StoredTotals() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    t record;
BEGIN
    SELECT * INTO t FROM BatchTotals(ARRAY[NEW.BatchXID]);
    IF NOT StoredTextHolds(NEW._BatchDocketList, t.DocketList, ARRAY['', '-']) THEN
        NEW._BatchDocketList := t.DocketList;
    END IF;
    IF NOT StoredTextHolds(NEW._BatchDocketWithDateList, t.DocketWithDateList, ARRAY['', '-']) THEN
        NEW._BatchDocketWithDateList := t.DocketWithDateList;
    END IF;
    IF NOT StoredNumberHolds(NEW._TotalUnitCount, t.UnitCount) THEN NEW._TotalUnitCount := t.UnitCount; END IF;
    IF NOT StoredNumberHolds(NEW.RawBatchWeight, t.Weight) THEN NEW.RawBatchWeight := t.Weight; END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER tblBatches_StoredTotals_Insert BEFORE INSERT ON tblBatches
    FOR EACH ROW EXECUTE FUNCTION Batches_StoredTotals();
CREATE TRIGGER tblBatches_StoredTotals_Update
    BEFORE UPDATE OF _BatchDocketList, _BatchDocketWithDateList, _TotalUnitCount, RawBatchWeight ON tblBatches
    FOR EACH ROW EXECUTE FUNCTION Batches_StoredTotals();

-- A consignment's or a transfer's row: the same lists, of its own rows.
CREATE FUNCTION Shipment_StoredTotals() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    t record;
BEGIN
    IF TG_TABLE_NAME = 'tblsales' THEN
        SELECT ProduceList, ProduceNumList INTO t FROM SaleTotals(ARRAY[(to_jsonb(NEW) ->> 'salexid')::bigint]);
    ELSE
        SELECT ProduceList, ProduceNumList INTO t
          FROM TransferTotals(ARRAY[(to_jsonb(NEW) ->> 'stocktransferxid')::bigint]);
    END IF;
    IF NOT StoredTextHolds(NEW.ContainedProduceList, t.ProduceList, ARRAY['']) THEN
        NEW.ContainedProduceList := t.ProduceList;
    END IF;
    IF NOT StoredTextHolds(NEW.ContainedProduceNumList, t.ProduceNumList, ARRAY['']) THEN
        NEW.ContainedProduceNumList := t.ProduceNumList;
    END IF;
    RETURN NEW;
END $$;

-- Sending writes them too: a list left blank is filled as the record leaves.
CREATE TRIGGER tblSales_StoredTotals_Insert BEFORE INSERT ON tblSales
    FOR EACH ROW EXECUTE FUNCTION Shipment_StoredTotals();
CREATE TRIGGER tblSales_StoredTotals_Update
    BEFORE UPDATE OF ContainedProduceList, ContainedProduceNumList, TransportStatusStr, SentDate ON tblSales
    FOR EACH ROW EXECUTE FUNCTION Shipment_StoredTotals();

CREATE TRIGGER tblStockTransfer_StoredTotals_Insert BEFORE INSERT ON tblStockTransfer
    FOR EACH ROW EXECUTE FUNCTION Shipment_StoredTotals();
CREATE TRIGGER tblStockTransfer_StoredTotals_Update
    BEFORE UPDATE OF ContainedProduceList, ContainedProduceNumList, TransportStatusStr, SentDate ON tblStockTransfer
    FOR EACH ROW EXECUTE FUNCTION Shipment_StoredTotals();

-- ---------------------------------------------------------------------------------------
-- The records whose rows a statement changed: each is locked, then looked at afresh, and
-- written again (through its BEFORE trigger) when its stored figures are no longer true.

CREATE FUNCTION KeepStoredTotals(receivals bigint[], batches bigint[], sales bigint[], transfers bigint[])
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    stale bigint[];
BEGIN
    IF cardinality(receivals) > 0 THEN
        PERFORM 1 FROM tblReceivals WHERE ReceivalXID = ANY (receivals) ORDER BY ReceivalXID FOR NO KEY UPDATE;
        stale := ARRAY(SELECT ReceivalXID FROM ReceivalTotalsBroken(receivals));
        IF cardinality(stale) > 0 THEN
            UPDATE tblReceivals SET _DocketBatchList = _DocketBatchList WHERE ReceivalXID = ANY (stale);
        END IF;
    END IF;
    IF cardinality(batches) > 0 THEN
        PERFORM 1 FROM tblBatches WHERE BatchXID = ANY (batches) ORDER BY BatchXID FOR NO KEY UPDATE;
        stale := ARRAY(SELECT BatchXID FROM BatchTotalsBroken(batches));
        IF cardinality(stale) > 0 THEN
            UPDATE tblBatches SET _BatchDocketList = _BatchDocketList WHERE BatchXID = ANY (stale);
        END IF;
    END IF;
    IF cardinality(sales) > 0 THEN
        PERFORM 1 FROM tblSales WHERE SaleXID = ANY (sales) ORDER BY SaleXID FOR NO KEY UPDATE;
        stale := ARRAY(SELECT SaleXID FROM SaleTotalsBroken(sales));
        IF cardinality(stale) > 0 THEN
            UPDATE tblSales SET ContainedProduceList = ContainedProduceList WHERE SaleXID = ANY (stale);
        END IF;
    END IF;
    IF cardinality(transfers) > 0 THEN
        PERFORM 1 FROM tblStockTransfer WHERE StockTransferXID = ANY (transfers)
          ORDER BY StockTransferXID FOR NO KEY UPDATE;
        stale := ARRAY(SELECT StockTransferXID FROM TransferTotalsBroken(transfers));
        IF cardinality(stale) > 0 THEN
            UPDATE tblStockTransfer SET ContainedProduceList = ContainedProduceList
             WHERE StockTransferXID = ANY (stale);
        END IF;
    END IF;
END $$;

-- The records that count the summaries: receivals and consignments by their links, transfers
-- by the pallets holding them, batches by their raw summaries only (a packed pallet's summary
-- counts in none of a batch's stored figures).
CREATE FUNCTION KeepStoredTotalsOfSummaries(summaries bigint[], receivals bigint[] DEFAULT '{}',
                                            batches bigint[] DEFAULT '{}', sales bigint[] DEFAULT '{}',
                                            transfers bigint[] DEFAULT '{}')
RETURNS void
LANGUAGE sql AS $$
SELECT KeepStoredTotals(
    ARRAY(SELECT ReceivalXID FROM tblSummReceivals WHERE SummaryXID = ANY (summaries)
          UNION SELECT unnest(receivals)),
    ARRAY(SELECT sb.BatchXID FROM tblSummBatch sb
           WHERE sb.SummaryXID = ANY (summaries)
             AND (EXISTS (SELECT 1 FROM tblSummReceivals sr WHERE sr.SummaryXID = sb.SummaryXID)
                  OR EXISTS (SELECT 1 FROM tblSummItems si JOIN tblItems i ON i.ItemXID = si.ItemXID
                              WHERE si.SummaryXID = sb.SummaryXID AND i.ItemStatusStr = 'RWU'))
          UNION SELECT unnest(batches)),
    ARRAY(SELECT SaleXID FROM tblSummSales WHERE SummaryXID = ANY (summaries)
          UNION SELECT unnest(sales)),
    ARRAY(SELECT ist.StockTransferXID FROM tblSummItems si
            JOIN tblItemsStockTransfer ist ON ist.ItemXID = si.ItemXID
           WHERE si.SummaryXID = ANY (summaries)
          UNION SELECT unnest(transfers)))
$$;

-- ---------------------------------------------------------------------------------------
-- The rows. Each table has a trigger per kind of statement (a statement's changed rows are
-- read once, whatever their number); `changed` holds the rows the statement wrote, `gone`
-- those it took away.

-- A summary's count.
CREATE FUNCTION StoredTotals_Summary() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN PERFORM KeepStoredTotalsOfSummaries(ARRAY(SELECT SummaryXID FROM changed)); END IF;
    IF TG_OP <> 'INSERT' THEN PERFORM KeepStoredTotalsOfSummaries(ARRAY(SELECT SummaryXID FROM gone)); END IF;
    RETURN NULL;
END $$;

-- A summary linked to a receival, batch or consignment, or a summary's produce.
CREATE FUNCTION StoredTotals_SummaryLink() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    summaries bigint[] := '{}';
    receivals bigint[] := '{}';
    batches bigint[] := '{}';
    sales bigint[] := '{}';
BEGIN
    IF TG_OP <> 'DELETE' THEN
        summaries := ARRAY(SELECT (to_jsonb(c) ->> 'summaryxid')::bigint FROM changed c);
    END IF;
    IF TG_OP <> 'INSERT' THEN
        summaries := summaries || ARRAY(SELECT (to_jsonb(g) ->> 'summaryxid')::bigint FROM gone g);
        -- A link taken away reaches its record no more through the summary.
        IF TG_TABLE_NAME = 'tblsummreceivals' THEN
            receivals := ARRAY(SELECT (to_jsonb(g) ->> 'receivalxid')::bigint FROM gone g);
            batches := ARRAY(SELECT sb.BatchXID FROM tblSummBatch sb
                              WHERE sb.SummaryXID IN (SELECT (to_jsonb(g) ->> 'summaryxid')::bigint FROM gone g));
        ELSIF TG_TABLE_NAME = 'tblsummbatch' THEN
            batches := ARRAY(SELECT (to_jsonb(g) ->> 'batchxid')::bigint FROM gone g);
        ELSIF TG_TABLE_NAME = 'tblsummsales' THEN
            sales := ARRAY(SELECT (to_jsonb(g) ->> 'salexid')::bigint FROM gone g);
        END IF;
    END IF;
    IF TG_TABLE_NAME = 'tblsummreceivals' AND TG_OP <> 'DELETE' THEN
        -- A receival's summary joins the batch that holds it already.
        batches := batches || ARRAY(SELECT sb.BatchXID FROM tblSummBatch sb
                                     WHERE sb.SummaryXID IN (SELECT (to_jsonb(c) ->> 'summaryxid')::bigint
                                                               FROM changed c));
    END IF;
    PERFORM KeepStoredTotalsOfSummaries(summaries, receivals, batches, sales);
    RETURN NULL;
END $$;

-- A summary put onto an item or taken off one (a raw bin weighs in its batch; a pallet's
-- summaries count in its transfer).
CREATE FUNCTION StoredTotals_SummItems() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    summaries bigint[] := '{}';
    batches bigint[] := '{}';
    transfers bigint[] := '{}';
BEGIN
    IF TG_OP <> 'DELETE' THEN summaries := ARRAY(SELECT SummaryXID FROM changed); END IF;
    IF TG_OP <> 'INSERT' THEN
        summaries := summaries || ARRAY(SELECT SummaryXID FROM gone);
        -- A summary taken off its last raw bin reaches its batch through its items no more.
        batches := ARRAY(SELECT sb.BatchXID FROM tblSummBatch sb JOIN gone g ON g.SummaryXID = sb.SummaryXID
                           JOIN tblItems i ON i.ItemXID = g.ItemXID AND i.ItemStatusStr = 'RWU');
        transfers := ARRAY(SELECT ist.StockTransferXID FROM tblItemsStockTransfer ist
                            WHERE ist.ItemXID IN (SELECT ItemXID FROM gone));
    END IF;
    PERFORM KeepStoredTotalsOfSummaries(summaries, '{}', batches, '{}', transfers);
    RETURN NULL;
END $$;

-- A raw bin's weight, or an item made a raw bin or one no more.
CREATE FUNCTION StoredTotals_Items() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    items bigint[] := '{}';
BEGIN
    IF TG_OP <> 'DELETE' THEN
        items := ARRAY(SELECT ItemXID FROM changed WHERE ItemStatusStr = 'RWU');
    END IF;
    IF TG_OP <> 'INSERT' THEN
        items := items || ARRAY(SELECT ItemXID FROM gone WHERE ItemStatusStr = 'RWU');
    END IF;
    IF cardinality(items) > 0 THEN
        PERFORM KeepStoredTotals('{}', ARRAY(SELECT DISTINCT sb.BatchXID FROM tblSummItems si
                                               JOIN tblSummBatch sb ON sb.SummaryXID = si.SummaryXID
                                              WHERE si.ItemXID = ANY (items)), '{}', '{}');
    END IF;
    RETURN NULL;
END $$;

-- A produce row's kind (its produce and variety name it in the lists).
CREATE FUNCTION StoredTotals_Produce() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produce bigint[] := '{}';
BEGIN
    IF TG_OP <> 'DELETE' THEN produce := ARRAY(SELECT ProduceXID FROM changed); END IF;
    IF TG_OP <> 'INSERT' THEN produce := produce || ARRAY(SELECT ProduceXID FROM gone); END IF;
    PERFORM KeepStoredTotalsOfSummaries(ARRAY(SELECT SummaryXID FROM tblSummProduce WHERE ProduceXID = ANY (produce)));
    RETURN NULL;
END $$;

-- A pallet put into a transfer or taken out of one.
CREATE FUNCTION StoredTotals_TransferItems() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN
        PERFORM KeepStoredTotals('{}', '{}', '{}', ARRAY(SELECT DISTINCT StockTransferXID FROM changed));
    END IF;
    IF TG_OP <> 'INSERT' THEN
        PERFORM KeepStoredTotals('{}', '{}', '{}', ARRAY(SELECT DISTINCT StockTransferXID FROM gone));
    END IF;
    RETURN NULL;
END $$;

-- A receival's number or day (the batch lists name them), a batch's reference (the receival
-- list names it).
CREATE FUNCTION StoredTotals_ReceivalName() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM KeepStoredTotals('{}', ARRAY(SELECT DISTINCT sb.BatchXID FROM changed c
                                           JOIN gone g ON g.ReceivalXID = c.ReceivalXID
                                           JOIN tblSummReceivals sr ON sr.ReceivalXID = c.ReceivalXID
                                           JOIN tblSummBatch sb ON sb.SummaryXID = sr.SummaryXID
                                          WHERE c.ReceivalNum IS DISTINCT FROM g.ReceivalNum
                                             OR c.ReceivalDateTime IS DISTINCT FROM g.ReceivalDateTime), '{}', '{}');
    RETURN NULL;
END $$;

CREATE FUNCTION StoredTotals_BatchName() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM KeepStoredTotals(ARRAY(SELECT DISTINCT sr.ReceivalXID FROM changed c
                                     JOIN gone g ON g.BatchXID = c.BatchXID
                                     JOIN tblSummBatch sb ON sb.BatchXID = c.BatchXID
                                     JOIN tblSummReceivals sr ON sr.SummaryXID = sb.SummaryXID
                                    WHERE c.BatchRef IS DISTINCT FROM g.BatchRef), '{}', '{}', '{}');
    RETURN NULL;
END $$;

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT * FROM (VALUES ('tblSummary', 'StoredTotals_Summary'),
                                   ('tblSummReceivals', 'StoredTotals_SummaryLink'),
                                   ('tblSummBatch', 'StoredTotals_SummaryLink'),
                                   ('tblSummSales', 'StoredTotals_SummaryLink'),
                                   ('tblSummProduce', 'StoredTotals_SummaryLink'),
                                   ('tblSummItems', 'StoredTotals_SummItems'),
                                   ('tblItems', 'StoredTotals_Items'),
                                   ('tblProduce', 'StoredTotals_Produce'),
                                   ('tblItemsStockTransfer', 'StoredTotals_TransferItems')) AS x(tbl, fn)
    LOOP
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %s REFERENCING NEW TABLE AS changed '
                       'FOR EACH STATEMENT EXECUTE FUNCTION %s()', lower(t.tbl || '_StoredTotals_Insert'), t.tbl, t.fn);
        EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON %s REFERENCING OLD TABLE AS gone NEW TABLE AS changed '
                       'FOR EACH STATEMENT EXECUTE FUNCTION %s()', lower(t.tbl || '_StoredTotals_Update'), t.tbl, t.fn);
        EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %s REFERENCING OLD TABLE AS gone '
                       'FOR EACH STATEMENT EXECUTE FUNCTION %s()', lower(t.tbl || '_StoredTotals_Delete'), t.tbl, t.fn);
    END LOOP;
END $$;

CREATE TRIGGER tblReceivals_StoredTotals_Names AFTER UPDATE ON tblReceivals
    REFERENCING OLD TABLE AS gone NEW TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION StoredTotals_ReceivalName();
CREATE TRIGGER tblBatches_StoredTotals_Names AFTER UPDATE ON tblBatches
    REFERENCING OLD TABLE AS gone NEW TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION StoredTotals_BatchName();

-- The triggers on the rows, switched off and on together: a load of many rows at once (the
-- grow) writes the figures once at its end, by KeepStoredTotals.
CREATE FUNCTION SetStoredTotalsTriggers(enabled boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT c.relname, tg.tgname
               FROM pg_catalog.pg_trigger tg JOIN pg_catalog.pg_class c ON c.oid = tg.tgrelid
              WHERE tg.tgname LIKE '%\_storedtotals\_%' AND NOT tg.tgisinternal
                AND c.relnamespace = 'public'::regnamespace
    LOOP
        EXECUTE format('ALTER TABLE public.%I %s TRIGGER %I', t.relname,
                       CASE WHEN enabled THEN 'ENABLE' ELSE 'DISABLE' END, t.tgname);
    END LOOP;
END $$;
