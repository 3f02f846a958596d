-- The internal-label packer's label cache: the data printed on each internal carton label
-- when the carton was made, before it is packed, and what the packer's write path reads of
-- it: a carton's produce line, how a session's new cartons group into lines (by label date,
-- and by employee when the owner packs by employee), and how much of a pallet a carton fills.

-- One row per carton with an internal label: the produce attributes and the label's date.
-- The carton's batch, shed code, serial and employee are in tblItemAddlPackData.
CREATE TABLE tblLabelCache (
    ItemXID bigint PRIMARY KEY,
    ProduceTypeID integer,
    VarietyID integer,
    BrandID integer,
    ClassID integer,
    GradeID integer,
    ItemTypeID integer,
    ColourID integer,
    LabelDate timestamp without time zone NOT NULL
);

-- ---------------------------------------------------------------------------------------
-- v_LabelCache_FullData: one row per carton with label data and a cached label, with the
-- eight attributes that decide its produce line, its label date and its employee. A missing
-- attribute or employee reads 0, so that a carton and the line made from it compare equal.
CREATE VIEW v_LabelCache_FullData AS
SELECT d.ItemXID,
       coalesce(c.ProduceTypeID, 0) AS ProduceTypeID,
       coalesce(c.VarietyID, 0) AS VarietyID,
       coalesce(c.BrandID, 0) AS BrandID,
       coalesce(c.ClassID, 0) AS ClassID,
       coalesce(c.GradeID, 0) AS GradeID,
       coalesce(c.ItemTypeID, 0) AS ItemTypeID,
       coalesce(c.ColourID, 0) AS ColourID,
       coalesce(d.BatchXID, 0) AS BatchXID,
       c.LabelDate,
       coalesce(d.EmployeeID, 0) AS EmployeeID
  FROM tblItemAddlPackData d
  JOIN tblLabelCache c ON c.ItemXID = d.ItemXID;

-- ---------------------------------------------------------------------------------------
-- v_LabelCache_GroupedData: per session, one line per combination of the eight attributes
-- and the label date among its new cartons (on no pallet yet), with their count. The batch
-- gives the block, reference, kind and measure.
CREATE VIEW v_LabelCache_GroupedData AS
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
       min(b.BatchRef) AS BatchRef,
       count(*)::double precision AS UnitCount,
       -- 100 is the cartons' unit measure
       coalesce(min(b.CommonMeasureID), 100) AS MeasureID,
       min(b.BatchTypeStr) AS BatchTypeStr,
       f.LabelDate
  FROM tblTempJAZPack t
  JOIN v_LabelCache_FullData f ON f.ItemXID = t.ItemXID
  LEFT JOIN tblBatches b ON b.BatchXID = f.BatchXID
 WHERE t.IsNew <> 0 AND t.ParentItemXID IS NULL
 GROUP BY t.SessionID, f.ProduceTypeID, f.VarietyID, f.BrandID, f.ClassID, f.GradeID, f.ItemTypeID, f.ColourID,
          f.BatchXID, f.LabelDate;

-- v_LabelCache_GroupedData_WithEmpl: the same lines, split by the employee who packed them.
CREATE VIEW v_LabelCache_GroupedData_WithEmpl AS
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
       min(b.BatchRef) AS BatchRef,
       count(*)::double precision AS UnitCount,
       coalesce(min(b.CommonMeasureID), 100) AS MeasureID,
       min(b.BatchTypeStr) AS BatchTypeStr,
       f.LabelDate,
       f.EmployeeID
  FROM tblTempJAZPack t
  JOIN v_LabelCache_FullData f ON f.ItemXID = t.ItemXID
  LEFT JOIN tblBatches b ON b.BatchXID = f.BatchXID
 WHERE t.IsNew <> 0 AND t.ParentItemXID IS NULL
 GROUP BY t.SessionID, f.ProduceTypeID, f.VarietyID, f.BrandID, f.ClassID, f.GradeID, f.ItemTypeID, f.ColourID,
          f.BatchXID, f.LabelDate, f.EmployeeID;

-- ---------------------------------------------------------------------------------------
-- v_LabelCache_PalletFractionFull: per carton and pallet type, the share of a full pallet the
-- carton fills (one over the most cartons of its kind the pallet type holds). A carton's
-- kind is its label's carton type, else its own item type.
CREATE VIEW v_LabelCache_PalletFractionFull AS
SELECT i.ItemXID,
       cr.ContainerItemTypeID AS PalletItemTypeID,
       1.0::double precision / cr.MaxNumContained AS PalletFraction
  FROM tblItems i
  LEFT JOIN tblLabelCache c ON c.ItemXID = i.ItemXID
  JOIN tblContainerRelationships cr ON cr.ContainsItemTypeID = coalesce(c.ItemTypeID, i.ItemTypeID)
 WHERE cr.MaxNumContained > 0;
