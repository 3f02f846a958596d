-- Views over packed produce and the containers that hold it.

-- One row per produce held by an item (pallet, bin): the produce's status and line. Rows
-- come open produce first, so that an item's first row reads "PMU" while any of its produce
-- is still open.
CREATE VIEW v_Item_ProduceLink AS
SELECT tblSummItems.ItemXID,
       tblSummItems.SummaryXID,
       tblProduce.ProduceXID,
       tblProduce.ProductTypeStr,
       tblProduce.BatchXID,
       tblProduce.ProduceTypeID,
       tblProduce.VarietyID,
       tblProduce.GradeID,
       tblProduce.ColourID,
       tblProduce.BrandID,
       tblProduce.ClassID,
       tblProduce.ItemTypeID
FROM tblSummItems
INNER JOIN tblSummProduce ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID
INNER JOIN tblProduce ON tblProduce.ProduceXID = tblSummProduce.ProduceXID
ORDER BY tblSummItems.ItemXID, tblProduce.ProductTypeStr DESC, tblSummItems.SummaryXID;
