-- The chosen-batch packer's list of batches to pack into.

-- v_Batch_VitalData: one row per batch, with its grower's and variety's references, its owner
-- and its pack status ('E' and 'P' open for packing, 'F' finalised).
CREATE VIEW v_Batch_VitalData AS
SELECT b.BatchXID,
       b.BatchRef,
       g.EntityRef AS GrowerEntityRef,
       v.VarietyRef,
       b.OwnerEntityID,
       b.BatchPackStatusStr
  FROM tblBatches b
  LEFT JOIN tblEntities g ON g.EntityID = b.GrowerEntityID
  LEFT JOIN tblVarieties v ON v.VarietyID = b.VarietyID;
