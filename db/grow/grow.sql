-- Five seasons of a mid-size pack-house, added to the demo data: what a database looks like
-- after years of use, so that the screens can be timed on it. Run after the demo files (it
-- takes their owner, growers, lines, places and streams); `./dev db grow` runs it on the
-- development database, and the benchmarks on a database of their own.
--
-- Sizes, the columns of grow_size (the defaults are the full size):
--   pallets    finished pallets, every one sent on a consignment (200,000)
--   cartons    cartons on each finished pallet, each with its label data (40: 8 million)
--   receivals  receivals, each with 5 raw bins (40,000)
--   batches    finalised batches, each of 2 receivals and an equal share of the pallets (20,000)
-- Consignments: 8 finished pallets each (pallets / 8: 25,000). Sessions of the programs:
-- pallets / 2 (100,000), every fiftieth never ended.
--
-- History only: every batch finalised, every pallet sent. Today's work (open batches and
-- pallets, pallets not yet sent, consignments being loaded) stays the demo's own, so a screen
-- lists the same rows on the grown database as on the demo one and what it costs more there is
-- the history alone.
--
-- Every row has the shape the programs write and obeys the data rules of db/checks.sql;
-- every number a stream hands out is marked taken in its stream, and each stream it took
-- numbers from goes on after them. Keys start at 20,000,000, far above the demo's, and the id
-- counters are moved past them at the end.
--
-- All in one transaction: a grow that stops anywhere adds nothing. Each "-- step: NAME" line
-- starts a step, which db/grow/grow.sh names as it starts.

-- Nothing another role made may stand where the grow looks for what it runs: db/grow/grow.sh
-- looks first, with the catalogs alone (db/tool_look.sql); the grow then finds the schema's
-- objects after the catalogs.
SET search_path = pg_catalog, public;

-- The sizes: a caller that wants others makes its own grow_size first, in the same session.
CREATE TEMP TABLE IF NOT EXISTS grow_size AS
SELECT 200000::bigint AS pallets, 40::bigint AS cartons, 40000::bigint AS receivals, 20000::bigint AS batches;

BEGIN;

-- step: start
-- Every table of the schema, taken whole before anything is added, within the session's
-- lock_timeout for them all (public.lock_within): a session that holds one locked, or has
-- written or locked rows of one (a terminal's counter row, say) in a transaction still open,
-- stops the grow here. Taken to the end, so that no step after waits for anyone, and the bound
-- is the whole grow's.
SELECT public.lock_within(public.schema_tables(), 'EXCLUSIVE', public.lock_deadline());

DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM tblBatches WHERE BatchXID > 20000000 AND BatchXID < 30000000) THEN
        RAISE EXCEPTION 'this database has grown already (start again from the demo rows: ./dev db reset on the development database)';
    END IF;
END $$;

-- The open-pallet marker (db/49_open_pallets.sql) is worked out once at the end, set-based: its
-- triggers, row by row, would read tables whose sizes the planner does not yet know.
ALTER TABLE tblItems DISABLE TRIGGER tblItems_OpenPallets_Insert;
ALTER TABLE tblSummItems DISABLE TRIGGER tblSummItems_OpenPallets;
ALTER TABLE tblSummProduce DISABLE TRIGGER tblSummProduce_OpenPallets_Insert;
ALTER TABLE tblSummProduce DISABLE TRIGGER tblSummProduce_OpenPallets_Update;
-- So are the records' stored totals and lists (db/62_stored_totals.sql): once for each record,
-- by the functions the triggers write them with.
SELECT SetStoredTotalsTriggers(false);
-- The sent-pallet guard (db/19_sent_pallets.sql) has nothing to judge in the history: every
-- grown pallet is written before a consignment takes it, and its statement triggers would keep
-- each of the millions of new rows aside to look them over.
ALTER TABLE tblItems DISABLE TRIGGER tblItems_SentPallets_Insert;
ALTER TABLE tblSummItems DISABLE TRIGGER tblSummItems_SentPallets_Insert;
ALTER TABLE tblSummItemsBase DISABLE TRIGGER tblSummItemsBase_SentPallets_Insert;
ALTER TABLE tblSummProduce DISABLE TRIGGER tblSummProduce_SentPallets_Insert;

-- The three lines the history was packed on, with the produce each packs.
CREATE TEMP TABLE grow_line ON COMMIT DROP AS
SELECT * FROM (VALUES (0, 100401, '01', 101, 1101, 1501, 1301, 1401),
                      (1, 100403, '03', 101, 1102, 1501, 1301, 1401),
                      (2, 100404, '04', 102, 1201, 1503, 1302, 1402))
       AS l(k, LineID, LineCode, ProduceTypeID, VarietyID, GradeID, BrandID, ClassID);

-- ---------------------------------------------------------------------------------------
-- Batches: the finalised history (20,000,001 ...)
-- step: batches

CREATE TEMP TABLE grow_batch ON COMMIT DROP AS
SELECT g AS n, 20000000 + g AS BatchXID, 'BT' || lpad((60000 + g)::text, 5, '0') AS BatchRef,
       100011 + (g % 4) AS GrowerEntityID, 100111 + (g % 2) * 10 AS GrowerBillingLocationID,
       l.*, timestamp '2021-07-01' + (g * interval '1 day') * (1800.0 / s.batches) AS PackDate
  FROM grow_size s CROSS JOIN generate_series(1, s.batches) g
  JOIN grow_line l ON l.k = g % 3;

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID, PackerEntityID,
        PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID, GrowerBillingLocationID,
        BatchPackStatusStr, BlockNum, _BatchDocketList, CommonMeasureID, BatchPackStartDate, BatchPackEndDate)
SELECT BatchXID, 100001, 0, 'BAT', BatchRef, 105, 100001, 100101, ProduceTypeID, VarietyID, 1, GrowerEntityID,
       GrowerBillingLocationID, 'F', '1', '-', 100, PackDate, PackDate
  FROM grow_batch;
-- Each with the calculation row the programs write beside a new batch.
SELECT CatchUpBatchCalcs();

-- ---------------------------------------------------------------------------------------
-- Receivals (30,000,001 ...), two to each finalised batch in turn, each with 5 raw bins
-- holding its one raw produce row
-- step: receivals

CREATE TEMP TABLE grow_receival ON COMMIT DROP AS
SELECT r AS n, 30000000 + r AS ReceivalXID, 'RCV' || lpad((40000 + r)::text, 5, '0') AS ReceivalNum,
       b.BatchXID, b.BatchRef, b.GrowerEntityID, b.GrowerBillingLocationID, b.ProduceTypeID, b.VarietyID, b.GradeID,
       b.BrandID, b.ClassID, b.PackDate
  FROM grow_size s CROSS JOIN generate_series(1, s.receivals) r
  JOIN grow_batch b ON b.n = 1 + ((r - 1) % s.batches);

INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, ReceivalNumStreamID, ReceivalTypeStr,
        ReceivalTransTypeStr, FromEntityID, FromBillingLocationID, FromPickupLocationID, ToEntityID,
        ToBillingLocationID, ToStoreLocationID, ToStoreOnSiteLocationID, ToDeliveryLocationID, CarrierEntityID,
        CarrierBillingLocationID, UnloaderEntityID, UnloaderBillingLocationID, ReceivalDateTime, _DocketBatchList,
        ContainedProduceList, ContainedProduceNumList, ReceivalPackStatusStr, RcvCostStorageID)
SELECT ReceivalXID, 100001, ReceivalNum, 104, 'RAW', 'PRC', GrowerEntityID, GrowerBillingLocationID,
       GrowerBillingLocationID + 1, 100001, 100103, 100102, 100102, 100104, 1, 1, 1, 1, PackDate,
       BatchRef || ' (5)', '-', '-', 'F', 1
  FROM grow_receival;
INSERT INTO tblReceivalSplit (ReceivalXID, ReceivalSplitXID, ReceivalSplitRef)
SELECT ReceivalXID, ReceivalXID, '1' FROM grow_receival;
INSERT INTO tblBatchesReceivals (BatchXID, ReceivalXID, IsPlaceHolder)
SELECT BatchXID, ReceivalXID, 0 FROM grow_receival;

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, OwnerStr, OwnedByEntityID,
        PackCount, ProdWeight, MeasureID, CoreRefCodeID, PackDateModeStr, PackWeightModeStr)
SELECT ReceivalXID, 100001, ProduceTypeID, VarietyID, GradeID, 1, BrandID, ClassID, 10, BatchXID, ReceivalXID, 'RWU',
       1, '1', 'S', GrowerEntityID, 5, 1900, 100, 1, 'B', 'E'
  FROM grow_receival;
INSERT INTO tblSummary (SummaryXID, Qty) SELECT ReceivalXID, 5 FROM grow_receival;
INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold, IsSalePicked)
SELECT ReceivalXID, ReceivalXID, 0, 0 FROM grow_receival;
INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID, ReceivalSplitXID)
SELECT ReceivalXID, ReceivalXID, ReceivalXID FROM grow_receival;
INSERT INTO tblSummBatch (SummaryXID, BatchXID) SELECT ReceivalXID, BatchXID FROM grow_receival;
INSERT INTO tblSummLocation (SummaryXID, LocationID) SELECT ReceivalXID, 100101 FROM grow_receival;

-- Raw bins: 31,000,000 + 5 per receival, numbered with the grower's own numbers.
INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden, PartCount,
        ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)
SELECT 31000000 + (r.n - 1) * 5 + k, 31000000 + (r.n - 1) * 5 + k, 10, ' ',
       'G' || lpad(((r.n - 1) * 5 + k)::text, 7, '0'), 2, 0, 0, 103, 'RWU', 100001, 380
  FROM grow_receival r, generate_series(1, 5) k;
INSERT INTO tblSummItems (SummaryXID, ItemXID)
SELECT r.ReceivalXID, 31000000 + (r.n - 1) * 5 + k FROM grow_receival r, generate_series(1, 5) k;

-- ---------------------------------------------------------------------------------------
-- Pallets (40,000,001 ...): the finished history, each sent on a consignment. Each has one
-- produce row and one summary of its own keys.
-- step: pallets

CREATE TEMP TABLE grow_pallet ON COMMIT DROP AS
SELECT p AS n, 40000000 + p AS ItemXID, 'P' || lpad((100000 + p)::text, 6, '0') AS OtherCode,
       'PMF'::text AS ProductTypeStr, s.cartons, b.BatchXID, b.LineID, b.LineCode, b.ProduceTypeID, b.VarietyID,
       b.GradeID, b.BrandID, b.ClassID, b.PackDate, 1 + (p - 1) / 8 AS sale
  FROM grow_size s CROSS JOIN generate_series(1, s.pallets) p
  JOIN grow_batch b ON b.n = 1 + ((p - 1) % s.batches);

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden, PartCount,
        ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)
SELECT ItemXID, ItemXID, 100100, ' ', OtherCode, 2, 0, 0, 101, 'PCP', 100001, 0 FROM grow_pallet;

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr, BatchPackDate)
SELECT ItemXID, 100001, ProduceTypeID, VarietyID, GradeID, 1, BrandID, ClassID, 100120, BatchXID, NULL,
       ProductTypeStr, 1, cartons, 0, 100, 'E', PackDate
  FROM grow_pallet;
INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) SELECT ItemXID, cartons, 1 FROM grow_pallet;
INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold, IsSalePicked)
SELECT ItemXID, ItemXID, 1, 1 FROM grow_pallet;
INSERT INTO tblSummItems (SummaryXID, ItemXID) SELECT ItemXID, ItemXID FROM grow_pallet;
INSERT INTO tblSummBatch (SummaryXID, BatchXID) SELECT ItemXID, BatchXID FROM grow_pallet;
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID)
SELECT ItemXID, 100102, 100301 + (n % 2) FROM grow_pallet;

-- Cartons (100,000,000 ...), each with its label data: serials from 20,000,000 on, one per
-- carton, of the line the pallet's produce was packed on.
-- step: cartons
CREATE TEMP TABLE grow_carton ON COMMIT DROP AS
SELECT 100000000 + row_number() OVER (ORDER BY p.n, c) AS ItemXID, p.ItemXID AS PalletXID, p.BatchXID, p.LineID,
       p.LineCode
  FROM grow_pallet p, generate_series(1, p.cartons) c;

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)
SELECT ItemXID, ItemXID, PalletXID, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0 FROM grow_carton;
INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, GradingLineBinID,
        EmployeeID)
SELECT ItemXID, ItemXID - 80000000, LineCode, BatchXID, 0, LineID, 1 FROM grow_carton;
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) SELECT PalletXID, ItemXID FROM grow_carton;

-- ---------------------------------------------------------------------------------------
-- Consignments (60,000,001 ...): the sent history, 8 pallets each
-- step: consignments

CREATE TEMP TABLE grow_sale ON COMMIT DROP AS
SELECT g AS n, 60000000 + g AS SaleXID, 'C' || lpad((50000 + g)::text, 5, '0') AS SaleRef,
       135001 + (g % 2) AS ToEntityID, timestamp '2021-07-01' + (g * interval '1 day') * (1800.0 / (s.pallets / 8)) AS SentDate
  FROM grow_size s CROSS JOIN generate_series(1, s.pallets / 8) g;

INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, PaymentModelStr, SaleTypeStr,
        TransportStatusStr, ReportTypeStr, FromEntityID, FromBillingLocationID, FromContactID, PickupEntityID,
        PickupLocationID, ToEntityID, ToBillingLocationID, ToContactID, DeliverEntityID, DeliverLocationID,
        SentDate, ETA, PayMethodStr, RejectTypeStr)
SELECT SaleXID, 100001, SaleRef, 106, 'NONE', 'CON', 'S', 'MKT', 100001, 100103, 1,
       100001, 100104, ToEntityID, CASE ToEntityID WHEN 135001 THEN 135103 ELSE 135113 END, 1, ToEntityID,
       CASE ToEntityID WHEN 135001 THEN 135101 ELSE 135111 END, SentDate, SentDate + interval '1 day', 'ACC', 'X'
  FROM grow_sale;
INSERT INTO tblSaleSplit (SaleXID, SaleSplitXID, SaleSplitRef) SELECT SaleXID, SaleXID, '1' FROM grow_sale;
INSERT INTO tblSalePriceGroup (SalePriceGroupXID, SalePriceRef, PricingStatusStr, PriceDate, BillAgencyEntityID,
        BillAgencyBillingLocationID, PartPriceStr, CreditMult, SaleSplitXID, RecType)
SELECT SaleXID, '1', 'U', NULL, 0, 0, 'F', 1, SaleXID, 0 FROM grow_sale;

INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID)
SELECT p.ItemXID, 60000000 + p.sale, 60000000 + p.sale FROM grow_pallet p;

-- ---------------------------------------------------------------------------------------
-- Sessions (70,000,001 ...): one for each time a program was signed in to, half as many as
-- finished pallets; every fiftieth never ended (a program killed, a power cut).
-- step: program sessions

INSERT INTO tblDBSessions (SessionXID, LocalHumanIDCode, Terminated)
SELECT 70000000 + g, 'JAZ:Corvendale', CASE WHEN g % 50 = 0 THEN 0 ELSE 1 END
  FROM grow_size s CROSS JOIN generate_series(1, s.pallets / 2) g;

-- ---------------------------------------------------------------------------------------
-- Every number handed out above is taken in its stream.
-- step: numbers taken in their streams

CREATE TEMP TABLE grow_number ON COMMIT DROP AS
SELECT 105 AS NumberStreamID, BatchRef::text AS AllocRef FROM grow_batch
UNION ALL SELECT 104, ReceivalNum FROM grow_receival
UNION ALL SELECT 101, OtherCode FROM grow_pallet
UNION ALL SELECT 106, SaleRef FROM grow_sale;

INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime)
SELECT NumberStreamID, AllocRef, timestamp '9999-12-31' FROM grow_number
ON CONFLICT DO NOTHING;

-- step: number streams past the history
-- Today's numbers follow the history: each stream the history took numbers from goes on after
-- the highest of them (the digits between the stream's prefix and suffix), so that a new
-- consignment, receival, batch or pallet is numbered after the last one sent or finalised. A
-- stream that is further on already stays where it is.

UPDATE tblNumberStreams s SET _NextNum = g.top + 1
  FROM (SELECT n.NumberStreamID,
               max(substr(n.AllocRef, length(coalesce(t.PrefixText, '')) + 1,
                          length(n.AllocRef) - length(coalesce(t.PrefixText, '')) - length(coalesce(t.SuffixText, '')))
                   ::bigint) AS top
          FROM grow_number n JOIN tblNumberStreams t ON t.NumberStreamID = n.NumberStreamID
         GROUP BY n.NumberStreamID) g
 WHERE s.NumberStreamID = g.NumberStreamID
   AND g.top >= greatest(coalesce(s._NextNum, 0), coalesce(s.StartNumber, 0));

-- step: stored totals and lists
-- Each receival's bins per batch and its produce, each batch's bins per receival, their count
-- and weight, each consignment's produce: worked out from the rows as the triggers do.
ANALYZE tblItems, tblSummItems, tblSummProduce, tblProduce, tblSummary, tblSummReceivals, tblSummBatch, tblSummSales;
UPDATE tblReceivals r
   SET _DocketBatchList = t.DocketBatchList, ContainedProduceList = t.ProduceList,
       ContainedProduceNumList = t.ProduceNumList
  FROM ReceivalTotals(ARRAY(SELECT ReceivalXID FROM grow_receival)) t
 WHERE r.ReceivalXID = t.ReceivalID;
UPDATE tblBatches b
   SET _BatchDocketList = t.DocketList, _BatchDocketWithDateList = t.DocketWithDateList,
       _TotalUnitCount = t.UnitCount, RawBatchWeight = t.Weight
  FROM BatchTotals(ARRAY(SELECT BatchXID FROM grow_batch)) t
 WHERE b.BatchXID = t.BatchID;
UPDATE tblSales s
   SET ContainedProduceList = t.ProduceList, ContainedProduceNumList = t.ProduceNumList
  FROM SaleTotals(ARRAY(SELECT SaleXID FROM grow_sale)) t
 WHERE s.SaleXID = t.SaleID;
SELECT SetStoredTotalsTriggers(true);

-- step: open pallets and id counters
ALTER TABLE tblItems ENABLE TRIGGER tblItems_OpenPallets_Insert;
ALTER TABLE tblSummItems ENABLE TRIGGER tblSummItems_OpenPallets;
ALTER TABLE tblSummProduce ENABLE TRIGGER tblSummProduce_OpenPallets_Insert;
ALTER TABLE tblSummProduce ENABLE TRIGGER tblSummProduce_OpenPallets_Update;
ALTER TABLE tblItems ENABLE TRIGGER tblItems_SentPallets_Insert;
ALTER TABLE tblSummItems ENABLE TRIGGER tblSummItems_SentPallets_Insert;
ALTER TABLE tblSummItemsBase ENABLE TRIGGER tblSummItemsBase_SentPallets_Insert;
ALTER TABLE tblSummProduce ENABLE TRIGGER tblSummProduce_SentPallets_Insert;
ANALYZE tblItems, tblSummItems, tblSummProduce, tblProduce;
-- Every grown pallet is sent, so none should be marked; asking the marker's own test keeps it
-- true to the rows all the same.
INSERT INTO tblOpenPallets (ItemXID)
SELECT ItemXID FROM tblItems WHERE ItemXID > 20000000 AND ItemStatusStr = 'PCP' AND IsOpenPallet(ItemXID);

SELECT CatchUpAutoIDs();

-- The planner needs the new sizes before the first screen asks.
-- step: statistics for the planner
ANALYZE tblBatches, tblReceivals, tblReceivalSplit, tblBatchesReceivals, tblProduce, tblSummary, tblSummProduce,
        tblSummReceivals, tblSummBatch, tblSummLocation, tblSummItems, tblSummItemsBase, tblItems,
        tblItemAddlPackData, tblSales, tblSaleSplit, tblSalePriceGroup, tblSummSales, tblNumberStreamAlloc,
        tblOpenPallets, tblDBSessions;
COMMIT;
