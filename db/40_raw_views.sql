-- Views of raw produce: the raw bins of receivals, produce descriptions and the bin counts
-- and weights of receivals per batch.

-- A produce record's names and sort keys: produce type and variety, brand, grade, batch and
-- the grower it came from. One row per produce record; a missing look-up row gives nulls
-- (and an empty part of ProduceAndVarietyRef).
CREATE VIEW v_Produce_VitalData AS
SELECT p.ProduceXID,
       p.ProductTypeStr,
       p.ProduceTypeID,
       p.VarietyID,
       p.GradeID,
       p.BrandID,
       (coalesce(pt.ProduceTypeRef, '') || ' ' || coalesce(v.VarietyRef, ''))::citext AS ProduceAndVarietyRef,
       pt.ProduceTypeRef,
       v.VarietyRef,
       pt.ProduceSortLevel,
       v.VarietySortLevel,
       br.BrandRef,
       br.BrandSortLevel,
       g.GradeRef,
       g.GradeSortLevel,
       p.BatchXID,
       coalesce(b.BatchRef, p.BatchRef) AS BatchRef,
       src.EntityID AS SourceEntityID,
       src.EntityRef AS SourceEntityRef
FROM tblProduce p
LEFT JOIN tblProduceTypes pt ON pt.ProduceTypeID = p.ProduceTypeID
LEFT JOIN tblVarieties v ON v.VarietyID = p.VarietyID
LEFT JOIN tblBrands br ON br.BrandID = p.BrandID
LEFT JOIN tblGrades g ON g.GradeID = p.GradeID
LEFT JOIN tblBatches b ON b.BatchXID = p.BatchXID AND p.BatchXID <> 1
-- The grower: the batch's for packed produce, the owning entity for raw produce.
LEFT JOIN tblEntities src ON src.EntityID = coalesce(b.GrowerEntityID, p.OwnedByEntityID);

-- The raw produce of each receival, by summary: one row per summary of the receival.
CREATE VIEW v_ReceivalProduce_SummOnly AS
SELECT sr.ReceivalXID,
       sr.ReceivalSplitXID,
       sr.SummaryXID,
       sp.ProduceXID,
       s.Qty
FROM tblSummReceivals sr
JOIN tblSummProduce sp ON sp.SummaryXID = sr.SummaryXID
JOIN tblSummary s ON s.SummaryXID = sr.SummaryXID;

-- The bins of each receival per batch: one row per receival and batch, and one row with a
-- null batch for the bins no batch holds yet.
CREATE VIEW v_Receival_BatchBinQtys AS
SELECT sr.ReceivalXID,
       sb.BatchXID,
       b.BatchRef,
       sum(s.Qty) AS Qty
FROM tblSummReceivals sr
JOIN tblSummary s ON s.SummaryXID = sr.SummaryXID
LEFT JOIN tblSummBatch sb ON sb.SummaryXID = sr.SummaryXID
LEFT JOIN tblBatches b ON b.BatchXID = sb.BatchXID
GROUP BY sr.ReceivalXID, sb.BatchXID, b.BatchRef;

-- The weight of each receival's raw bins: one row per receival that holds raw bins.
CREATE VIEW v_ProduceRaw_Weights AS
SELECT sr.ReceivalXID,
       sum(i.ItemWeight) AS Weight_Bin,
       count(*) AS BinCount
FROM tblSummReceivals sr
JOIN tblSummItems si ON si.SummaryXID = sr.SummaryXID
JOIN tblItems i ON i.ItemXID = si.ItemXID AND i.ItemStatusStr = 'RWU'
GROUP BY sr.ReceivalXID;

-- Every item with what the receiving screens show of it as a raw bin: its produce, grower,
-- receival, batch and its place among the receival's raw bins (x of Of_Y). One row per
-- item; an item of several summaries shows the first (and its first batch). Everything
-- but the item's own columns is null for an item without produce, and x and Of_Y for one
-- without a receival. The look-ups run per item, so a filter on the item's columns
-- (OtherCode, ItemXID) reads only the rows it needs.
CREATE VIEW v_ReceivalBins AS
SELECT i.ItemXID,
       i.ItemWeight AS itemWeight,
       i.OtherCode,
       i.ItemStatusStr,
       i.ItemTypeID,
       it.ItemTypeRef,
       link.SummaryXID,
       link.ProduceXID,
       p.ProduceTypeID,
       pt.ProduceTypeRef,
       p.VarietyID,
       v.VarietyRef,
       p.BlockNum,
       link.ReceivalXID,
       r.ReceivalNum,
       r.FromEntityID,
       e.EntityRef AS FromEntityRef,
       e.EntityAnonRef AS FromEntityAnonRef,
       batch.BatchXID,
       batch.BatchRef,
       place.x,
       place.Of_Y
FROM tblItems i
LEFT JOIN tblItemTypes it ON it.ItemTypeID = i.ItemTypeID
LEFT JOIN LATERAL (
    SELECT si.SummaryXID, sp.ProduceXID, sr.ReceivalXID
    FROM tblSummItems si
    JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID
    LEFT JOIN tblSummReceivals sr ON sr.SummaryXID = si.SummaryXID
    WHERE si.ItemXID = i.ItemXID
    ORDER BY si.SummaryXID, sp.ProduceXID, sr.ReceivalXID
    LIMIT 1
) link ON true
LEFT JOIN tblProduce p ON p.ProduceXID = link.ProduceXID
LEFT JOIN tblProduceTypes pt ON pt.ProduceTypeID = p.ProduceTypeID
LEFT JOIN tblVarieties v ON v.VarietyID = p.VarietyID
LEFT JOIN tblReceivals r ON r.ReceivalXID = link.ReceivalXID
LEFT JOIN tblEntities e ON e.EntityID = r.FromEntityID
LEFT JOIN LATERAL (
    SELECT sb.BatchXID, b.BatchRef
    FROM tblSummItems si
    JOIN tblSummBatch sb ON sb.SummaryXID = si.SummaryXID
    LEFT JOIN tblBatches b ON b.BatchXID = sb.BatchXID
    WHERE si.ItemXID = i.ItemXID
    ORDER BY si.SummaryXID, sb.BatchXID
    LIMIT 1
) batch ON true
-- The receival's raw bins in the order they were created.
LEFT JOIN LATERAL (
    SELECT count(*) FILTER (WHERE bins.ItemXID <= i.ItemXID) AS x,
           count(*) AS Of_Y
    FROM (SELECT DISTINCT si.ItemXID
          FROM tblSummReceivals sr
          JOIN tblSummItems si ON si.SummaryXID = sr.SummaryXID
          JOIN tblItems ri ON ri.ItemXID = si.ItemXID AND ri.ItemStatusStr = 'RWU'
          WHERE sr.ReceivalXID = link.ReceivalXID) bins
) place ON link.ReceivalXID IS NOT NULL;
