-- The packers' work on pallets: the line-label box list, the farm link of a session's
-- scanned line and block codes, the views of the split-produce repair, the summary split
-- behind a carton transfer, and the clean-up of the work rows of ended sessions.

-- ---------------------------------------------------------------------------------------
-- v_BrackmereBarcodeList: per pallet item, one row per line-label barcode with the cartons
-- it already holds (ExistingQty) and none yet to write (NewQty). The barcode is the label as
-- counted; for produce written without one it is built back from the produce's attributes as
-- the packing line prints it: the type letter "J", the variety, brand, class, grade and pack
-- codes, then the batch reference.
CREATE VIEW v_BrackmereBarcodeList AS
SELECT si.ItemXID,
       coalesce(ll.Barcode,
                ('J' || coalesce(v.VarietyBarcode, '') || coalesce(br.BrandBarcode, '') ||
                 coalesce(c.ClassBarcode, '') || coalesce(g.GradeBarcode, '') || coalesce(it.ItemTypeBarcode, '') ||
                 coalesce(bt.BatchRef, p.BatchRef, ''))::citext) AS Barcode,
       sum(coalesce(s.Qty, 0)) AS ExistingQty,
       0::double precision AS NewQty
  FROM tblSummItems si
  JOIN tblSummary s ON s.SummaryXID = si.SummaryXID
  JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID
  JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
  LEFT JOIN tblSummLineLabel ll ON ll.SummaryXID = si.SummaryXID
  LEFT JOIN tblVarieties v ON v.VarietyID = p.VarietyID
  LEFT JOIN tblBrands br ON br.BrandID = p.BrandID
  LEFT JOIN tblClasses c ON c.ClassID = p.ClassID
  LEFT JOIN tblGrades g ON g.GradeID = p.GradeID
  LEFT JOIN tblItemTypes it ON it.ItemTypeID = p.ItemTypeID
  LEFT JOIN tblBatches bt ON bt.BatchXID = p.BatchXID
 GROUP BY si.ItemXID, 2;

-- ---------------------------------------------------------------------------------------
-- v_JAZExternal_LinkFarm: for each line and block pair of a session's work rows (the line's
-- and the block's reference codes), the grower and block the block code stands for, the
-- produce type and variety of the line, and each open batch (P, R or E) of that grower,
-- block, produce type and variety; one row with a null BatchXID when there is none.
CREATE VIEW v_JAZExternal_LinkFarm AS
SELECT DISTINCT t.SessionID,
       t.SummaryXID AS LineCodeRefCodeID,
       t.MiscXID AS BatchRefCodeID,
       b.BatchXID,
       blk.OwnerEntityID AS GrowerEntityID,
       blk.RefCode1 AS GrowerBlockRef,
       ln.ProduceTypeID,
       ln.VarietyID
  FROM tblTempJAZPack t
  JOIN tblEntitiesRefCodes ln ON ln.RefCodeID = t.SummaryXID
  JOIN tblEntitiesRefCodes blk ON blk.RefCodeID = t.MiscXID
  LEFT JOIN tblBatches b
    ON b.GrowerEntityID = blk.OwnerEntityID
   AND b.BlockNum = blk.RefCode1
   AND b.ProduceTypeID = ln.ProduceTypeID
   AND b.VarietyID = ln.VarietyID
   AND b.BatchPackStatusStr IN ('P', 'R', 'E');

-- The batches open for packing, by grower, block and produce: the farm link reads a pair's
-- batches by key here, never the finalised batches of every season on file.
CREATE INDEX tblBatches_OpenForPacking ON tblBatches (GrowerEntityID, BlockNum, ProduceTypeID, VarietyID)
    WHERE BatchPackStatusStr IN ('P', 'R', 'E');

-- ---------------------------------------------------------------------------------------
-- Produce rows whose summaries lie on more than one pallet: a split left them shared. A
-- pallet here is what the packers pack cartons onto and move them between, an item of status
-- PCP (pallet) or PCB (packed bin), as their pallet pick takes it. Other items are not
-- counted: a raw receival's one summary lies on each of its raw bins (RWU) and its produce
-- row is meant to be shared by them.
CREATE VIEW v_ProduceXIDWithMultipleItemXID AS
SELECT sp.ProduceXID, p.OwnerEntityID
  FROM tblSummProduce sp
  JOIN tblSummItems si ON si.SummaryXID = sp.SummaryXID
  JOIN tblItems i ON i.ItemXID = si.ItemXID AND i.ItemStatusStr IN ('PCP', 'PCB')
  JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
 GROUP BY sp.ProduceXID, p.OwnerEntityID
HAVING count(DISTINCT si.ItemXID) > 1;

-- The carton count a produce row should carry: the quantities of its summaries.
CREATE VIEW v_ProdDiag AS
SELECT sp.ProduceXID, sum(coalesce(s.Qty, 0)) AS Qty
  FROM tblSummProduce sp
  JOIN tblSummary s ON s.SummaryXID = sp.SummaryXID
 GROUP BY sp.ProduceXID;

-- ---------------------------------------------------------------------------------------
-- MovedCartonSummaries(session): for each of the session's work rows whose carton has no
-- summary link of its own (tblSummItemsBase), as older rows may hold, the summary of the
-- carton's pallet that counts it: the one a box move takes the carton's quantity from.
--
-- The carton's produce is read from its cached internal label (tblLabelCache), else from its
-- line code (the one its label data names, else the work row's line: the reference code the
-- loader leaves in its SummaryXID), with the batch of its label data and its own item type.
-- Its own summaries are those of its pallet most like it, whatever their quantity: the
-- carton's batch first, then the most of its produce attributes alike. The cartons are
-- counted out over their own summaries as one set, each summary taking no more of them than
-- its quantity beyond the cartons linked to it, the lowest SummaryXID first; a carton left
-- over, or one whose summaries hold no quantity, is counted by none (null) rather than by a
-- summary of another produce. Cartons with the fewest own summaries are counted first, so that
-- they are not crowded out by cartons that could go elsewhere.
CREATE OR REPLACE FUNCTION MovedCartonSummaries(sessionxid bigint)
RETURNS TABLE (CartonXID bigint, SummaryXID bigint)
LANGUAGE plpgsql
STABLE
AS $$
#variable_conflict use_column
DECLARE
    summaries bigint[];
    room integer[];
    carton record;
    candidate bigint;
    slot integer;
BEGIN
    -- The room of each summary on the cartons' pallets, in whole cartons.
    SELECT coalesce(array_agg(s.SummaryXID ORDER BY s.SummaryXID), '{}'),
           coalesce(array_agg(greatest(ceil(coalesce(s.Qty, 0) -
                                             (SELECT count(*) FROM tblSummItemsBase b
                                               WHERE b.SummaryXID = s.SummaryXID)), 0)::integer
                              ORDER BY s.SummaryXID), '{}')
      INTO summaries, room
      FROM tblSummary s
     WHERE s.SummaryXID IN (SELECT si.SummaryXID
                              FROM tblSummItems si
                              JOIN tblTempJAZPack t ON t.ParentItemXID = si.ItemXID
                             WHERE t.SessionID = sessionxid);
    FOR carton IN
        WITH cartons AS (
            SELECT DISTINCT ON (t.ItemXID)
                   t.ItemXID,
                   t.ParentItemXID,
                   coalesce(c.ProduceTypeID, ln.ProduceTypeID) AS ProduceTypeID,
                   coalesce(c.VarietyID, ln.VarietyID) AS VarietyID,
                   coalesce(c.GradeID, ln.GradeID) AS GradeID,
                   coalesce(c.ColourID, ln.ColourID) AS ColourID,
                   coalesce(c.BrandID, ln.BrandID) AS BrandID,
                   coalesce(c.ClassID, ln.ClassID) AS ClassID,
                   coalesce(c.ItemTypeID, ln.ItemTypeID, i.ItemTypeID) AS ItemTypeID,
                   d.BatchXID
              FROM tblTempJAZPack t
              LEFT JOIN tblItems i ON i.ItemXID = t.ItemXID
              LEFT JOIN tblItemAddlPackData d ON d.ItemXID = t.ItemXID
              LEFT JOIN tblLabelCache c ON c.ItemXID = t.ItemXID
              LEFT JOIN tblEntitiesRefCodes ln ON ln.RefCodeID = coalesce(d.GradingLineBinID, t.SummaryXID)
             WHERE t.SessionID = sessionxid
               AND t.ItemXID IS NOT NULL
               AND NOT EXISTS (SELECT 1 FROM tblSummItemsBase b WHERE b.ItemBaseXID = t.ItemXID)
             ORDER BY t.ItemXID, t.BEUniqueID),
        scored AS (
            SELECT k.ItemXID, si.SummaryXID,
                   ((p.BatchXID = k.BatchXID) IS TRUE)::int * 8 +
                   ((p.ProduceTypeID = k.ProduceTypeID) IS TRUE)::int + ((p.VarietyID = k.VarietyID) IS TRUE)::int +
                   ((p.GradeID = k.GradeID) IS TRUE)::int + ((p.ColourID = k.ColourID) IS TRUE)::int +
                   ((p.BrandID = k.BrandID) IS TRUE)::int + ((p.ClassID = k.ClassID) IS TRUE)::int +
                   ((p.ItemTypeID = k.ItemTypeID) IS TRUE)::int AS likeness
              FROM cartons k
              JOIN tblSummItems si ON si.ItemXID = k.ParentItemXID
              LEFT JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID
              LEFT JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID),
        own AS (
            SELECT ItemXID, SummaryXID
              FROM (SELECT ItemXID, SummaryXID, likeness,
                           max(likeness) OVER (PARTITION BY ItemXID) AS best
                      FROM scored) x
             WHERE likeness = best)
        SELECT k.ItemXID,
               coalesce(array_agg(DISTINCT o.SummaryXID ORDER BY o.SummaryXID)
                            FILTER (WHERE o.SummaryXID IS NOT NULL), '{}') AS summaries
          FROM cartons k
          LEFT JOIN own o ON o.ItemXID = k.ItemXID
         GROUP BY k.ItemXID
         ORDER BY count(DISTINCT o.SummaryXID), k.ItemXID
    LOOP
        CartonXID := carton.ItemXID;
        SummaryXID := NULL;
        FOREACH candidate IN ARRAY carton.summaries LOOP
            slot := array_position(summaries, candidate);
            IF room[slot] > 0 THEN
                room[slot] := room[slot] - 1;
                SummaryXID := candidate;
                EXIT;
            END IF;
        END LOOP;
        RETURN NEXT;
    END LOOP;
END
$$;

-- ---------------------------------------------------------------------------------------
-- sp_qor_AddSummaryRecs(session, 16 values of the call): splits the summaries that lose
-- some of their cartons in a session's carton transfer. For every summary of the session's
-- tblTempAssign rows with a positive AssignQty that is below the summary's QtyCheck in
-- tblTempSumm, a new summary on the same item, location and produce takes the cartons that
-- stay (those not in the session's tblTempJAZPack rows) and the quantity QtyCheck minus
-- AssignQty; the old summary keeps the moving cartons and AssignQty. A summary whose cartons
-- all move is left whole. Returns the number of summaries split.
--
-- Each session calls it through its own sp_qor_AddSummaryRecs_<session> (the session
-- script), with the arguments that the packers pass. The work is fixed here: the table and
-- column names must be the ones it works on, the flag 1 with the codes 'SPL' (split) and
-- 'DEL' (the staying cartons leave the old summary), and the statement template and the
-- where clause are not run, so no text from a caller is ever executed.
CREATE OR REPLACE FUNCTION sp_qor_AddSummaryRecs(sessionxid bigint, callsession bigint, assigntable text,
                                                 assignkey text, groupcolumn text, qtycolumn text, summtable text,
                                                 unused7 text, unused8 text, unused9 text, whereclause text,
                                                 unused11 text, unused12 text, unused13 text, splitflag integer,
                                                 splitcode text, deletecode text, template text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    rec record;
    newid bigint;
    split integer := 0;
BEGIN
    IF callsession IS DISTINCT FROM sessionxid THEN
        RAISE EXCEPTION 'sp_qor_AddSummaryRecs_%: called for session %', sessionxid, callsession;
    END IF;
    IF lower(assigntable) <> 'tbltempassign' OR lower(assignkey) <> 'beuniqueid' OR lower(groupcolumn) <> 'tempgrpid'
       OR lower(qtycolumn) <> 'assignqty' OR lower(summtable) <> 'tbltempsumm' THEN
        RAISE EXCEPTION 'sp_qor_AddSummaryRecs_%: only tblTempAssign and tblTempSumm are split', sessionxid;
    END IF;
    IF coalesce(splitflag, 0) <> 1 OR upper(splitcode) <> 'SPL' OR upper(deletecode) <> 'DEL' THEN
        RAISE EXCEPTION 'sp_qor_AddSummaryRecs_%: only the split (1, SPL, DEL) is done', sessionxid;
    END IF;
    FOR rec IN
        SELECT a.TempGrpID AS oldid, sum(a.AssignQty) AS moving, max(m.QtyCheck) AS before
          FROM tblTempAssign a
          JOIN tblTempSumm m ON m.SessionID = a.SessionID AND m.TempGrpID = a.TempGrpID
         WHERE a.SessionID = sessionxid AND coalesce(a.AssignQty, 0) > 0
         GROUP BY a.TempGrpID
        HAVING sum(a.AssignQty) < max(m.QtyCheck)
         ORDER BY a.TempGrpID
    LOOP
        SELECT n.nextID INTO newid FROM sp_lib_nextAutoID('tblSummary', 1, 1, 1) n;
        INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs)
        SELECT newid, rec.before - rec.moving, HasBaseRecs FROM tblSummary WHERE SummaryXID = rec.oldid;
        UPDATE tblSummary SET Qty = rec.moving WHERE SummaryXID = rec.oldid;
        INSERT INTO tblSummItems (SummaryXID, ItemXID) SELECT newid, ItemXID FROM tblSummItems WHERE SummaryXID = rec.oldid;
        INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold, IsSalePicked)
        SELECT newid, ProduceXID, IsSold, IsSalePicked FROM tblSummProduce WHERE SummaryXID = rec.oldid;
        INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID)
        SELECT newid, LocationID, BayID FROM tblSummLocation WHERE SummaryXID = rec.oldid;
        INSERT INTO tblSummBatch (SummaryXID, BatchXID) SELECT newid, BatchXID FROM tblSummBatch WHERE SummaryXID = rec.oldid;
        UPDATE tblSummItemsBase SET SummaryXID = newid
         WHERE SummaryXID = rec.oldid
           AND ItemBaseXID NOT IN (SELECT t.ItemXID FROM tblTempJAZPack t
                                    WHERE t.SessionID = sessionxid AND t.ItemXID IS NOT NULL);
        split := split + 1;
    END LOOP;
    RETURN split;
END
$$;

-- The per-session wrapper joins the stored session script.
UPDATE tblTextContainer SET text = text || $chunk$
--session_objects.sp_qor_AddSummaryRecs_%%SessXIDTag%%--FUNCTION--
CREATE FUNCTION session_objects.sp_qor_AddSummaryRecs_%%SessXIDTag%%(callsession bigint, assigntable text,
                    assignkey text, groupcolumn text, qtycolumn text, summtable text, unused7 text, unused8 text,
                    unused9 text, whereclause text, unused11 text, unused12 text, unused13 text, splitflag integer,
                    splitcode text, deletecode text, template text)
RETURNS integer
LANGUAGE sql
AS $$ SELECT public.sp_qor_AddSummaryRecs(%%SessXIDTag%%::bigint, callsession, assigntable, assignkey, groupcolumn, qtycolumn,
                                   summtable, unused7, unused8, unused9, whereclause, unused11, unused12, unused13,
                                   splitflag, splitcode, deletecode, template) $$
//go
$chunk$
 WHERE Label = 'SPSess_Summ' AND position('sp_qor_AddSummaryRecs_' IN text) = 0;

-- ---------------------------------------------------------------------------------------
-- A session that ends leaves no rows in the shared work tables.
CREATE OR REPLACE FUNCTION trg_DBSessions_ClearPackWork()
RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
    IF NEW.Terminated = 1 AND OLD.Terminated IS DISTINCT FROM 1 THEN
        DELETE FROM tblTempJAZPack WHERE SessionID = NEW.SessionXID;
        DELETE FROM tblTempAssign WHERE SessionID = NEW.SessionXID;
        DELETE FROM tblTempSumm WHERE SessionID = NEW.SessionXID;
    END IF;
    RETURN NEW;
END
$$;

CREATE TRIGGER tblDBSessions_ClearPackWork
AFTER UPDATE OF Terminated ON tblDBSessions
FOR EACH ROW EXECUTE FUNCTION trg_DBSessions_ClearPackWork();
