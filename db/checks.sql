-- The rules of the pack-house's data. Each check is a query that returns the rows breaking
-- its rule, and nothing when the data is sound. The tests run every check after every
-- scenario and on the demo data; `./dev db check` runs them on the development database.
--
-- A check starts with a line "-- check: <name>", then lines of comment saying the rule, then
-- its query, ending with ";". Where a program keeps an odd case on purpose, the check lets it
-- through and says why in one line.
--
-- These are not part of the schema: db/load.sh loads only the numbered files.
--
-- Text that another role chose (what a terminal typed or scanned, a name, a statement) goes out
-- through public.shown_text, so that the rows show it written out on the administrator's screen.
--
-- A rule that reads pg_stat_activity judges every session of the database, and PostgreSQL shows
-- another role's session state and statement only to a superuser or a member of
-- pg_read_all_stats: run by a role that is neither, db/check.sh has the rule fail, saying so.

-- check: carton_on_one_pallet
-- A carton linked to summaries lies on the pallet that holds them, in one summary only, and
-- is on file.
SELECT b.ItemBaseXID AS carton,
       c.ParentItemXID AS lies_on,
       si.ItemXID AS summary_on,
       b.SummaryXID,
       CASE WHEN c.ItemXID IS NULL THEN 'carton not on file'
            WHEN si.ItemXID IS NULL THEN 'summary on no pallet'
            WHEN c.ParentItemXID IS DISTINCT FROM si.ItemXID THEN 'carton on another pallet'
            ELSE 'carton in more than one summary' END AS fault
  FROM tblSummItemsBase b
  LEFT JOIN tblItems c ON c.ItemXID = b.ItemBaseXID
  LEFT JOIN tblSummItems si ON si.SummaryXID = b.SummaryXID
 WHERE c.ItemXID IS NULL
    OR si.ItemXID IS NULL
    OR c.ParentItemXID IS DISTINCT FROM si.ItemXID
    OR (SELECT count(*) FROM tblSummItemsBase o WHERE o.ItemBaseXID = b.ItemBaseXID) > 1
 ORDER BY 1, 4;

-- check: summary_counts_its_cartons
-- A summary that names its cartons counts exactly those cartons. Summaries that name none are
-- not counted here: some packers write no carton links, and a line may hold quantity without
-- carton items.
SELECT s.SummaryXID, s.Qty, count(*) AS cartons
  FROM tblSummary s
  JOIN tblSummItemsBase b ON b.SummaryXID = s.SummaryXID
 GROUP BY s.SummaryXID, s.Qty
HAVING s.Qty IS DISTINCT FROM count(*)::double precision
 ORDER BY 1;

-- check: pallet_cartons_all_linked
-- On a pallet whose cartons are linked to its summaries, every carton is linked: a carton left
-- out is counted by no summary.
SELECT c.ItemXID AS carton, c.ParentItemXID AS pallet
  FROM tblItems c
 WHERE c.ParentItemXID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tblSummItemsBase b WHERE b.ItemBaseXID = c.ItemXID)
   AND EXISTS (SELECT 1
                 FROM tblItems o
                 JOIN tblSummItemsBase ob ON ob.ItemBaseXID = o.ItemXID
                WHERE o.ParentItemXID = c.ParentItemXID)
 ORDER BY 2, 1;

-- check: produce_named_by_summary
-- Every produce row is named by a summary: a row that none names is stock nobody can find.
SELECT p.ProduceXID, public.shown_text(p.ProductTypeStr::text) AS ProductTypeStr, p.BatchXID, p.ReceivalXID
  FROM tblProduce p
 WHERE NOT EXISTS (SELECT 1 FROM tblSummProduce sp WHERE sp.ProduceXID = p.ProduceXID)
 ORDER BY 1;

-- check: produce_on_one_pallet
-- A produce row of packed produce belongs to one pallet: the summaries that name it all lie on
-- the same pallet or packed bin (items of status PCP or PCB, what the packers pack onto and
-- move cartons between), so that its pack count is that pallet's. Raw produce (RWU) is not
-- judged here: it is named by the summary that lies on each of its raw bins.
SELECT sp.ProduceXID, count(DISTINCT si.ItemXID) AS pallets,
       public.shown_text(string_agg(DISTINCT coalesce(i.OtherCode::text, i.ItemXID::text), ', ')) AS on_pallets
  FROM tblSummProduce sp
  JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
  JOIN tblSummItems si ON si.SummaryXID = sp.SummaryXID
  JOIN tblItems i ON i.ItemXID = si.ItemXID AND i.ItemStatusStr IN ('PCP', 'PCB')
 WHERE p.ProductTypeStr IS DISTINCT FROM 'RWU'
 GROUP BY sp.ProduceXID
HAVING count(DISTINCT si.ItemXID) > 1
 ORDER BY 1;

-- check: raw_produce_on_its_receival
-- The raw produce of a receival lies on that receival's own raw bins, through the receival's
-- summaries, and a receival's raw-bin summaries name only that receival's produce. Raw produce
-- of no receival is not judged here.
SELECT p.ProduceXID, p.ReceivalXID, sp.SummaryXID, NULL::bigint AS summary_receival,
       'raw produce outside its receival' AS fault
  FROM tblProduce p
  JOIN tblSummProduce sp ON sp.ProduceXID = p.ProduceXID
 WHERE p.ProductTypeStr = 'RWU'
   AND p.ReceivalXID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tblSummReceivals sr
                    WHERE sr.SummaryXID = sp.SummaryXID AND sr.ReceivalXID = p.ReceivalXID)
UNION ALL
SELECT p.ProduceXID, p.ReceivalXID, sr.SummaryXID, sr.ReceivalXID, 'raw bins holding another receival''s produce'
  FROM tblSummReceivals sr
  JOIN tblSummProduce sp ON sp.SummaryXID = sr.SummaryXID
  JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
 WHERE p.ReceivalXID <> sr.ReceivalXID
   AND EXISTS (SELECT 1
                 FROM tblSummItems si
                 JOIN tblItems i ON i.ItemXID = si.ItemXID
                WHERE si.SummaryXID = sr.SummaryXID AND i.ItemStatusStr = 'RWU')
UNION ALL
SELECT p.ProduceXID, p.ReceivalXID, NULL, NULL, 'raw produce on no raw bin of its receival'
  FROM tblProduce p
 WHERE p.ProductTypeStr = 'RWU'
   AND p.ReceivalXID IS NOT NULL
   AND EXISTS (SELECT 1 FROM tblSummProduce sp WHERE sp.ProduceXID = p.ProduceXID)
   AND NOT EXISTS (SELECT 1
                     FROM tblSummProduce sp
                     JOIN tblSummReceivals sr ON sr.SummaryXID = sp.SummaryXID AND sr.ReceivalXID = p.ReceivalXID
                     JOIN tblSummItems si ON si.SummaryXID = sp.SummaryXID
                     JOIN tblItems i ON i.ItemXID = si.ItemXID AND i.ItemStatusStr = 'RWU'
                    WHERE sp.ProduceXID = p.ProduceXID)
 ORDER BY 1, 3;

-- check: work_rows_of_ended_sessions
-- A session's work rows go with it: none belongs to a session marked terminated.
SELECT 'tblTempJAZPack' AS work_table, w.SessionID, count(*) AS row_count
  FROM tblTempJAZPack w JOIN tblDBSessions s ON s.SessionXID = w.SessionID
 WHERE s.Terminated <> 0 GROUP BY w.SessionID
UNION ALL
SELECT 'tblTempAssign', w.SessionID, count(*)
  FROM tblTempAssign w JOIN tblDBSessions s ON s.SessionXID = w.SessionID
 WHERE s.Terminated <> 0 GROUP BY w.SessionID
UNION ALL
SELECT 'tblTempSumm', w.SessionID, count(*)
  FROM tblTempSumm w JOIN tblDBSessions s ON s.SessionXID = w.SessionID
 WHERE s.Terminated <> 0 GROUP BY w.SessionID
 ORDER BY 1, 2;

-- check: number_names_one_record
-- A number handed out by a number stream for a pallet, bin, receival, batch, consignment,
-- transfer or trip names one record of its kind. Numbers are unique within their stream only:
-- two streams may print the same number. Raw bins are left out: their numbers are the
-- growers' own. So is the free-entry stream, which hands out nothing: its codes are typed, or
-- stand for no number at all (the trip "-" of a carrier without a trip stream). The unique
-- indexes of 22_record_numbers.sql refuse what this rule finds; it looks for itself all the same.
SELECT 'item ' || ItemStatusStr AS kind, ItemRefStreamID AS stream, public.shown_text(OtherCode::text) AS number,
       count(*) AS records
  FROM tblItems
 WHERE ItemStatusStr IN ('PCP', 'PCB') AND ItemRefStreamID <> 10 AND btrim(coalesce(OtherCode, '')) <> ''
 GROUP BY ItemStatusStr, ItemRefStreamID, OtherCode HAVING count(*) > 1
UNION ALL
SELECT 'receival', ReceivalNumStreamID, public.shown_text(ReceivalNum::text), count(*)
  FROM tblReceivals WHERE ReceivalNumStreamID <> 10 AND btrim(coalesce(ReceivalNum, '')) <> ''
 GROUP BY ReceivalNumStreamID, ReceivalNum HAVING count(*) > 1
UNION ALL
SELECT 'batch', BatchRefStreamID, public.shown_text(BatchRef::text), count(*)
  FROM tblBatches WHERE BatchRefStreamID <> 10 AND btrim(coalesce(BatchRef, '')) <> ''
 GROUP BY BatchRefStreamID, BatchRef HAVING count(*) > 1
UNION ALL
-- A consignment's number names one consignment in every stream, typed or free-entry ones
-- too (the screen refuses a number any consignment holds): its stream is the lowest of them.
SELECT 'consignment', min(SaleRefStreamID), public.shown_text(min(SaleRef::text)), count(*)
  FROM tblSales WHERE btrim(coalesce(SaleRef, '')) <> ''
 GROUP BY SaleRef HAVING count(*) > 1
UNION ALL
SELECT 'transfer', TransferRefStreamID, public.shown_text(TransferRef::text), count(*)
  FROM tblStockTransfer WHERE TransferRefStreamID <> 10 AND btrim(coalesce(TransferRef, '')) <> ''
 GROUP BY TransferRefStreamID, TransferRef HAVING count(*) > 1
UNION ALL
SELECT 'trip', TripRefStreamID, public.shown_text(TripRef::text), count(*)
  FROM tblCarrierTrips WHERE TripRefStreamID <> 10 AND btrim(coalesce(TripRef, '')) <> ''
 GROUP BY TripRefStreamID, TripRef HAVING count(*) > 1
 ORDER BY 1, 2, 3;

-- check: consignment_number_in_a_stream
-- A consignment's number is kept under the stream that took it: never under -1 (a typed
-- number its stream refused) or 0 (one whose stream could not be asked), which are no stream.
SELECT SaleXID, public.shown_text(SaleRef::text) AS number, SaleRefStreamID AS stream
  FROM tblSales WHERE SaleRefStreamID < 1
 ORDER BY 1;

-- check: number_taken_in_its_stream
-- A record's number is taken in its stream, so that the stream never hands it out again:
-- committed (dated 31 Dec 9999), or, in a strict stream, without a row and below the stream's
-- next number (a strict stream forgets the codes it has committed). A number given back (no
-- date) or only reserved is free to the next record. Raw bins (the growers' own numbers), the
-- free-entry stream and streams not on file hand out nothing, and are left out.
WITH numbered (kind, stream, number) AS (
    SELECT 'item ' || ItemStatusStr, ItemRefStreamID, OtherCode::text
      FROM tblItems WHERE ItemStatusStr IS DISTINCT FROM 'RWU'
    UNION ALL
    SELECT 'receival', ReceivalNumStreamID, ReceivalNum::text FROM tblReceivals
    UNION ALL
    SELECT 'batch', BatchRefStreamID, BatchRef::text FROM tblBatches
    UNION ALL
    SELECT 'consignment', SaleRefStreamID, SaleRef::text FROM tblSales
    UNION ALL
    SELECT 'transfer', TransferRefStreamID, TransferRef::text FROM tblStockTransfer
    UNION ALL
    SELECT 'trip', TripRefStreamID, TripRef::text FROM tblCarrierTrips
)
SELECT public.shown_text(r.kind) AS kind, r.stream, public.shown_text(r.number) AS number,
       CASE WHEN a.NumberStreamID IS NULL THEN 'never handed out'
            WHEN a.AllocDateTime IS NULL THEN 'given back'
            ELSE 'reserved, not committed' END AS fault
  FROM numbered r
  JOIN tblNumberStreams s ON s.NumberStreamID = r.stream
  LEFT JOIN tblNumberStreamAlloc a ON a.NumberStreamID = r.stream AND a.AllocRef = r.number
 WHERE r.stream <> 10
   AND btrim(coalesce(r.number, '')) <> ''
   AND a.AllocDateTime IS DISTINCT FROM '9999-12-31'
   AND NOT (a.NumberStreamID IS NULL AND coalesce(s.StrictIncrease, 1) <> 0
            AND r.number COLLATE "C" < sp_lib_StreamCode(s.PrefixText, s.DigitCount, s.SuffixText,
                    greatest(coalesce(s._NextNum, 0), coalesce(s.StartNumber, 0))) COLLATE "C")
 ORDER BY 1, 2, 3;

-- check: carton_in_pair_batch
-- A carton's batch is one its line and block lead to: the batch's produce type and variety are
-- the line's, and where a work row or its logged copy names the carton's block, the batch is
-- of that block's grower and block number. Cartons whose line has no produce type (the
-- internal-label cartons) are not judged on the line, nor are the chosen-batch packer's
-- cartons (items "BCP"): that packer puts every carton into the batch chosen first.
SELECT d.ItemXID AS carton, d.BatchXID, public.shown_text(ln.RefCode1::text) AS line, NULL::text AS block,
       'batch of another produce than its line' AS fault
  FROM tblItemAddlPackData d
  JOIN tblBatches b ON b.BatchXID = d.BatchXID
  JOIN tblEntitiesRefCodes ln ON ln.RefCodeID = d.GradingLineBinID
  JOIN tblItems c ON c.ItemXID = d.ItemXID
 WHERE ln.ProduceTypeID IS NOT NULL
   AND c.ItemStatusStr IS DISTINCT FROM 'BCP'
   AND (b.ProduceTypeID IS DISTINCT FROM ln.ProduceTypeID OR b.VarietyID IS DISTINCT FROM ln.VarietyID)
UNION ALL
SELECT w.ItemXID, d.BatchXID, public.shown_text(w.PackerShedRef::text), public.shown_text(w.BlockCode::text),
       'batch of another block than its pair'
  FROM (SELECT SessionID, ItemXID, PackerShedRef, BlockCode FROM tblTempJAZPack
        UNION
        SELECT SessionID, ItemXID, PackerShedRef, BlockCode FROM tblLogTempJAZPack) w
  JOIN tblItemAddlPackData d ON d.ItemXID = w.ItemXID
  JOIN tblBatches b ON b.BatchXID = d.BatchXID
  JOIN tblDBSessions s ON s.SessionXID = w.SessionID
  JOIN tblOwnerEntityDefaults od ON od.OwnerEntityID = b.OwnerEntityID
  JOIN tblEntitiesRefCodes blk ON blk.RefCode1 = w.BlockCode AND blk.RefCodeCatID = od.DefJAZBlockRefCodeCatID
 WHERE w.BlockCode IS NOT NULL
   AND (b.GrowerEntityID IS DISTINCT FROM blk.OwnerEntityID OR b.BlockNum IS DISTINCT FROM blk.RefCode1)
 ORDER BY 1;

-- check: batch_has_its_calculation_row
-- Every batch has its row of reconciliation figures (tblBatchCalcs), written with the batch:
-- finalising a batch only updates that row, so a batch without one is finalised with no
-- figures. The programs write the two together or neither.
SELECT b.BatchXID, public.shown_text(b.BatchRef::text) AS BatchRef,
       public.shown_text(b.BatchPackStatusStr::text) AS BatchPackStatusStr
  FROM tblBatches b
 WHERE NOT EXISTS (SELECT 1 FROM tblBatchCalcs c WHERE c.BatchXID = b.BatchXID)
 ORDER BY 1;

-- check: carton_serial_names_one_carton
-- A carton serial names one carton: no two cartons on file (items) carry label data with the
-- same CartonRef. The scope is every carton of every line, packer and owner, for the packers
-- find a carton by its serial alone (the loaders linking scanned cartons, the pallet pick by a
-- box label, the carton query, the typed box on file). A serial is a number: zeros printed in
-- front of it on a label make no other carton. Label data of no item names no carton and is
-- left out: a loader writes it before the commit, which may then be declined or lose the
-- carton to another terminal.
SELECT d.CartonRef, count(*) AS cartons, string_agg(d.ItemXID::text, ',' ORDER BY d.ItemXID) AS items
  FROM tblItemAddlPackData d
  JOIN tblItems c ON c.ItemXID = d.ItemXID
 WHERE d.CartonRef IS NOT NULL
 GROUP BY d.CartonRef
HAVING count(*) > 1
 ORDER BY 1;

-- check: open_pallets_kept
-- The packers' pallet lists start from tblOpenPallets: every packed pallet that is open (empty,
-- or holding an unsold summary of packed produce) is in it, so that no list misses it. A row
-- for a pallet that has closed since is let through: the lists' own filters leave it out, and
-- it goes at the next look at closed pallets.
SELECT i.ItemXID AS pallet, 'open pallet not kept' AS fault
  FROM tblItems i
 WHERE i.ItemStatusStr = 'PCP'
   AND IsOpenPallet(i.ItemXID)
   AND NOT EXISTS (SELECT 1 FROM tblOpenPallets kept WHERE kept.ItemXID = i.ItemXID)
 ORDER BY 1;

-- check: column_details_kept
-- The columns that the programs' statement builders read (tblColumnDetails, written by the
-- schema load) are the catalogue's, for every relation the load wrote and every table the
-- builders write (tblColumnMetadata): none missing, none stale. A table made afterwards by a
-- test or a session is not the builders' and is not checked.
WITH checked AS (
    SELECT RelID FROM tblColumnDetails
    UNION
    SELECT c.oid FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace
       AND c.relname::citext IN (SELECT TableName FROM tblColumnMetadata)),
catalogue AS (
    SELECT * FROM vColDetailsFromCatalogue WHERE RelID IN (SELECT RelID FROM checked))
SELECT kept.fault, public.shown_text(kept.RelName::text) AS relation, public.shown_text(kept.AttName) AS column_name
  FROM (SELECT 'not kept' AS fault, * FROM (SELECT * FROM catalogue
                                            EXCEPT ALL SELECT * FROM tblColumnDetails) missing
        UNION ALL
        SELECT 'kept wrongly', * FROM (SELECT * FROM tblColumnDetails
                                       EXCEPT ALL SELECT * FROM catalogue) stale) kept
 ORDER BY 1, 2, 3;

-- check: no_transaction_left_open
-- No connection to this database sits inside a transaction it is not using, none holds one open
-- longer than the tools wait for a lock (ostrel.lock_wait_bound, which db/check.sh sets from
-- OSTREL_LOCK_TIMEOUT; 10s where unset), whatever it is doing meanwhile (a statement that sleeps
-- keeps its locks as an idle one does), and no transaction is held prepared (PREPARE
-- TRANSACTION): one outlives its session, in no session's list, and keeps its locks and what it
-- wrote from everyone else until it is committed or rolled back. A prepared one's gid is shown
-- as a literal that ROLLBACK PREPARED takes as it stands. Only client sessions count: a vacuum
-- of the server's own is no terminal's.
SELECT pid, NULL::text AS gid, public.shown_text(application_name::text) AS application_name,
       public.shown_text(quote_ident(usename::text)) AS role, state::text, xact_start::timestamptz(0) AS since,
       public.shown_text(left(query, 80)) AS last_statement
  FROM pg_stat_activity
 WHERE datname = current_database()
   AND pid <> pg_backend_pid()
   AND backend_type = 'client backend'
   AND (state LIKE 'idle in transaction%'
        OR clock_timestamp() - xact_start
           > coalesce(nullif(current_setting('ostrel.lock_wait_bound', true), ''), '10s')::interval)
UNION ALL
SELECT NULL, public.shown_literal(gid), NULL, public.shown_text(quote_ident(owner::text)), 'prepared',
       prepared::timestamptz(0), NULL
  FROM pg_prepared_xacts
 WHERE database = current_database()
 ORDER BY 1, 2;

-- check: pallet_in_one_open_record
-- A pallet is in one consignment or transfer at most (both kinds together) while they are not
-- sent: what one writes to its flags would undo what the other wrote.
WITH held AS (
    SELECT DISTINCT si.ItemXID, 'consignment ' || coalesce(s.SaleRef::text, s.SaleXID::text) AS record
      FROM tblSummSales ss
      JOIN tblSummItems si ON si.SummaryXID = ss.SummaryXID
      JOIN tblSales s ON s.SaleXID = ss.SaleXID
     WHERE s.TransportStatusStr IS DISTINCT FROM 'S'
    UNION
    SELECT it.ItemXID, 'transfer ' || coalesce(t.TransferRef::text, t.StockTransferXID::text)
      FROM tblItemsStockTransfer it
      JOIN tblStockTransfer t ON t.StockTransferXID = it.StockTransferXID
     WHERE t.TransportStatusStr IS DISTINCT FROM 'S')
SELECT ItemXID, count(*) AS records, public.shown_text(string_agg(record, ', ' ORDER BY record)) AS held_by
  FROM held
 GROUP BY ItemXID
HAVING count(*) > 1
 ORDER BY 1;

-- check: pallet_in_record_marked_sold
-- A summary in a consignment, and every summary of a pallet in a transfer, is marked sold
-- (IsSold): the pallet lists and the packers take an unmarked one for free stock.
SELECT 'consignment' AS kind, ss.SaleXID AS record, ss.SummaryXID, sp.IsSold
  FROM tblSummSales ss
  JOIN tblSummProduce sp ON sp.SummaryXID = ss.SummaryXID
 WHERE sp.IsSold IS DISTINCT FROM 1
UNION ALL
SELECT 'transfer', it.StockTransferXID, si.SummaryXID, sp.IsSold
  FROM tblItemsStockTransfer it
  JOIN tblSummItems si ON si.ItemXID = it.ItemXID
  JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID
 WHERE sp.IsSold IS DISTINCT FROM 1
 ORDER BY 1, 2, 3;

-- check: sent_pallet_kept_whole
-- Every summary on a pallet that a sent consignment holds is in that consignment: the
-- consignment took the pallet whole, and nothing has been packed onto it since. (A pallet of a
-- sent transfer is held whole; a summary packed onto it since is not marked sold, which
-- pallet_in_record_marked_sold sees.)
SELECT DISTINCT s.SaleXID, public.shown_text(s.SaleRef::text) AS SaleRef, si.ItemXID AS pallet, other.SummaryXID
  FROM tblSales s
  JOIN tblSummSales ss ON ss.SaleXID = s.SaleXID
  JOIN tblSummItems si ON si.SummaryXID = ss.SummaryXID
  JOIN tblSummItems other ON other.ItemXID = si.ItemXID
 WHERE s.TransportStatusStr = 'S'
   AND NOT EXISTS (SELECT 1 FROM tblSummSales o WHERE o.SummaryXID = other.SummaryXID AND o.SaleXID = s.SaleXID)
 ORDER BY 1, 3, 4;

-- check: consignment_has_its_buyer
-- A consignment names its buyer, an entity on file: the screens describe it by its buyer and
-- its buyer's delivery place.
SELECT s.SaleXID, public.shown_text(s.SaleRef::text) AS SaleRef, s.ToEntityID
  FROM tblSales s
 WHERE NOT EXISTS (SELECT 1 FROM tblEntities e WHERE e.EntityID = s.ToEntityID)
 ORDER BY 1;

-- check: batch_totals_equal_its_bins
-- A batch's stored totals of raw bins equal the bins its summaries hold, on every path that
-- adds a bin to a batch, weighs one again or takes one out: _TotalUnitCount counts them,
-- _BatchDocketList names each receival with its count ("RCV03101 (2), RCV03102 (1)"),
-- _BatchDocketWithDateList adds the receival's date and RawBatchWeight is what the bins weigh
-- in whole kilograms, as the programs write them (BatchTotals, db/62_stored_totals.sql). A
-- batch that holds no bin may keep no count, no weight and no list, or the office's "-".
SELECT t.BatchXID, public.shown_text(b.BatchRef::text) AS BatchRef,
       t.stored_units, t.units, t.stored_weight, t.weight,
       public.shown_text(t.stored_docket_list) AS stored_list, public.shown_text(t.docket_list) AS list_of_bins,
       public.shown_text(t.stored_dated_list) AS stored_dated_list, public.shown_text(t.dated_list) AS dated_list_of_bins
  FROM BatchTotalsBroken(ARRAY(SELECT BatchXID FROM tblBatches)) t
  JOIN tblBatches b ON b.BatchXID = t.BatchXID
 ORDER BY 1;

-- check: receival_batch_list_equals_its_bins
-- A receival's _DocketBatchList names each batch that holds its bins with their count, and
-- the bins no batch holds as "Unassigned" ("Unassigned (1), BT03001 (2)"), as the programs
-- write it, on every path that adds one of its bins to a batch. A receival with no bins yet
-- may keep no list, or the new receival's "Unassigned (0)".
SELECT t.ReceivalXID, public.shown_text(r.ReceivalNum::text) AS ReceivalNum,
       public.shown_text(t.stored_docket_list) AS stored_list, public.shown_text(t.docket_list) AS list_of_bins
  FROM ReceivalTotalsBroken(ARRAY(SELECT ReceivalXID FROM tblReceivals)) t
  JOIN tblReceivals r ON r.ReceivalXID = t.ReceivalXID
 WHERE NOT StoredTextHolds(t.stored_docket_list, t.docket_list, ARRAY['', '-', 'Unassigned (0)'])
 ORDER BY 1;

-- check: receival_produce_lists_equal_its_bins
-- A receival's ContainedProduceList names the produce its bins hold, and ContainedProduceNumList
-- each with its bins ("APPLES GALA (3)"), as the programs write them. A receival with no bins
-- yet may keep no list, or "-".
SELECT t.ReceivalXID, public.shown_text(r.ReceivalNum::text) AS ReceivalNum,
       public.shown_text(t.stored_produce_list) AS stored_list, public.shown_text(t.produce_list) AS produce_of_bins,
       public.shown_text(t.stored_produce_num_list) AS stored_num_list,
       public.shown_text(t.produce_num_list) AS counted_produce_of_bins
  FROM ReceivalTotalsBroken(ARRAY(SELECT ReceivalXID FROM tblReceivals)) t
  JOIN tblReceivals r ON r.ReceivalXID = t.ReceivalXID
 WHERE NOT (StoredTextHolds(t.stored_produce_list, t.produce_list, ARRAY['', '-'])
            AND StoredTextHolds(t.stored_produce_num_list, t.produce_num_list, ARRAY['', '-']))
 ORDER BY 1;

-- check: consignment_produce_lists_equal_its_pallets
-- A consignment's ContainedProduceList names the produce of its pallets, and
-- ContainedProduceNumList each with its cartons ("APPLES GALA (120)"), as the programs write
-- them, sent or not: every road that puts a pallet in, takes one out or packs onto one.
SELECT t.SaleXID, public.shown_text(s.SaleRef::text) AS SaleRef,
       public.shown_text(t.stored_produce_list) AS stored_list, public.shown_text(t.produce_list) AS produce_of_pallets,
       public.shown_text(t.stored_produce_num_list) AS stored_num_list,
       public.shown_text(t.produce_num_list) AS counted_produce_of_pallets
  FROM SaleTotalsBroken(ARRAY(SELECT SaleXID FROM tblSales)) t
  JOIN tblSales s ON s.SaleXID = t.SaleXID
 ORDER BY 1;

-- check: transfer_produce_lists_equal_its_pallets
-- The same for a transfer and the pallets it moves.
SELECT t.StockTransferXID, public.shown_text(s.TransferRef::text) AS TransferRef,
       public.shown_text(t.stored_produce_list) AS stored_list, public.shown_text(t.produce_list) AS produce_of_pallets,
       public.shown_text(t.stored_produce_num_list) AS stored_num_list,
       public.shown_text(t.produce_num_list) AS counted_produce_of_pallets
  FROM TransferTotalsBroken(ARRAY(SELECT StockTransferXID FROM tblStockTransfer)) t
  JOIN tblStockTransfer s ON s.StockTransferXID = t.StockTransferXID
 ORDER BY 1;

-- check: no_arrival_before_sent
-- A consignment or transfer arrives on its sent day or later: a send works the arrival out
-- again where the one stored falls before the day it is sent.
SELECT 'consignment' AS kind, SaleXID AS id, public.shown_text(SaleRef::text) AS ref, SentDate, ETA
  FROM tblSales WHERE ETA::date < SentDate::date
UNION ALL
SELECT 'transfer', StockTransferXID, public.shown_text(TransferRef::text), SentDate, ETA
  FROM tblStockTransfer WHERE ETA::date < SentDate::date
 ORDER BY 1, 2;
