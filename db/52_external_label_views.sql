-- The external-label packers' write path: what a scanned carton is (its line's produce
-- attributes and its batch), how a session's new cartons group into produce lines, how much
-- of a pallet a carton fills, and the pack dates of a batch's produce.

-- ---------------------------------------------------------------------------------------
-- v_JAZExternal_FullData: one row per carton with label data, with the eight attributes that
-- decide its produce line. The attributes come from the carton's line code (GradingLineBinID
-- holds the line's reference code); a missing one reads 0, so that a carton and the line made
-- from it always compare equal. LabelDate is the pack date the carton's labels carry: the
-- day it is packed, today.
CREATE VIEW v_JAZExternal_FullData AS
SELECT d.ItemXID,
       coalesce(ln.ProduceTypeID, 0) AS ProduceTypeID,
       coalesce(ln.VarietyID, 0) AS VarietyID,
       coalesce(ln.BrandID, 0) AS BrandID,
       coalesce(ln.ClassID, 0) AS ClassID,
       coalesce(ln.GradeID, 0) AS GradeID,
       coalesce(ln.ItemTypeID, 0) AS ItemTypeID,
       coalesce(ln.ColourID, 0) AS ColourID,
       coalesce(d.BatchXID, 0) AS BatchXID,
       date_trunc('day', getdate()) AS LabelDate
  FROM tblItemAddlPackData d
  JOIN tblEntitiesRefCodes ln ON ln.RefCodeID = d.GradingLineBinID;

-- ---------------------------------------------------------------------------------------
-- v_JAZExternal_GroupedData: per session, one line per combination of the eight attributes
-- among its new cartons (on no pallet yet), with their count. The batch gives the block,
-- reference, kind and measure. A line packed by one worker carries that worker's code; a
-- line of several workers carries none, so that it stays one line. The label date is the
-- same for all of a session's cartons, so it never splits a line; it is grouped on so that
-- each line has one.
CREATE VIEW v_JAZExternal_GroupedData AS
SELECT t.SessionID,
       f.ProduceTypeID,
       f.VarietyID,
       f.BrandID,
       f.ClassID,
       f.GradeID,
       f.ItemTypeID,
       f.ColourID,
       f.BatchXID,
       min(b.BlockLocationID) AS BlockLocationID,
       min(b.BlockNum) AS BlockNum,
       CASE WHEN count(DISTINCT t.WorkerCode) = 1 AND count(t.WorkerCode) = count(*) THEN min(t.WorkerCode) END
           AS WorkerCode,
       min(b.BatchRef) AS BatchRef,
       count(*)::double precision AS UnitCount,
       -- 100 is the cartons' unit measure, which the loader gives the batches it creates
       coalesce(min(b.CommonMeasureID), 100) AS MeasureID,
       min(b.BatchTypeStr) AS BatchTypeStr,
       f.LabelDate
  FROM tblTempJAZPack t
  JOIN v_JAZExternal_FullData f ON f.ItemXID = t.ItemXID
  LEFT JOIN tblBatches b ON b.BatchXID = f.BatchXID
 WHERE t.IsNew <> 0 AND t.ParentItemXID IS NULL
 GROUP BY t.SessionID, f.ProduceTypeID, f.VarietyID, f.BrandID, f.ClassID, f.GradeID, f.ItemTypeID, f.ColourID,
          f.BatchXID, f.LabelDate;

-- ---------------------------------------------------------------------------------------
-- v_JAZExternal_PalletFractionFull: per carton and pallet type, the share of a full pallet the
-- carton fills (one over the most cartons of its kind the pallet type holds). A carton's kind
-- is its line's carton type; a carton without a line (or without label data) counts by its
-- own item type.
CREATE VIEW v_JAZExternal_PalletFractionFull AS
WITH cartons AS (
    SELECT d.ItemXID, coalesce(ln.ItemTypeID, i.ItemTypeID) AS CartonItemTypeID
      FROM tblItemAddlPackData d
      LEFT JOIN tblEntitiesRefCodes ln ON ln.RefCodeID = d.GradingLineBinID
      LEFT JOIN tblItems i ON i.ItemXID = d.ItemXID
    UNION ALL
    SELECT i.ItemXID, i.ItemTypeID
      FROM tblItems i
     WHERE i.ParentItemXID IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM tblItemAddlPackData d WHERE d.ItemXID = i.ItemXID)
)
SELECT c.ItemXID,
       cr.ContainerItemTypeID AS PalletItemTypeID,
       1.0::double precision / cr.MaxNumContained AS PalletFraction
  FROM cartons c
  JOIN tblContainerRelationships cr ON cr.ContainsItemTypeID = c.CartonItemTypeID
 WHERE cr.MaxNumContained > 0;

-- ---------------------------------------------------------------------------------------
-- v_Batch_ProducePackDateRange: per batch, the earliest and latest pack date of its produce.
CREATE VIEW v_Batch_ProducePackDateRange AS
SELECT BatchXID, min(BatchPackDate) AS PackStart, max(BatchPackDate) AS PackEnd
  FROM tblProduce
 WHERE BatchXID IS NOT NULL
 GROUP BY BatchXID;
