-- Views of batches: the receivals and raw bins a batch packs, and the totals, lists and
-- factors that the finalising calculation reads.

-- The bins of each receival in a batch: one row per batch and receival linked through
-- summaries.
CREATE VIEW v_Batch_ReceivalBinQtys AS
SELECT sb.BatchXID,
       sr.ReceivalXID,
       r.ReceivalNum,
       sum(s.Qty) AS Qty,
       r.ReceivalDateTime
FROM tblSummBatch sb
JOIN tblSummReceivals sr ON sr.SummaryXID = sb.SummaryXID
JOIN tblSummary s ON s.SummaryXID = sb.SummaryXID
LEFT JOIN tblReceivals r ON r.ReceivalXID = sr.ReceivalXID
GROUP BY sb.BatchXID, sr.ReceivalXID, r.ReceivalNum, r.ReceivalDateTime;

-- The raw bins of a batch: one row per bin, in the order they were made; RefAndWeight is
-- the bin code with its weight in brackets ("R0012 (412)").
CREATE VIEW v_Batch_BinList AS
SELECT DISTINCT sb.BatchXID,
       i.ItemXID,
       i.OtherCode,
       (coalesce(i.OtherCode, '') || ' (' || coalesce(i.ItemWeight, 0)::text || ')')::citext AS RefAndWeight
FROM tblSummBatch sb
JOIN tblSummItems si ON si.SummaryXID = sb.SummaryXID
JOIN tblItems i ON i.ItemXID = si.ItemXID AND i.ItemStatusStr = 'RWU'
ORDER BY sb.BatchXID, i.ItemXID;

-- The raw bins of a batch as input: one row per bin, with its type, weight, nominal
-- contents (by the produce type of the bin's produce) and receival.
CREATE VIEW v_BatchCalc_InputBinList AS
SELECT bins.BatchXID,
       bins.ItemXID,
       bins.ItemTypeID,
       it.ItemTypeRef,
       1::double precision AS TotalPacks,
       bins.ItemWeight,
       coalesce(ce.NominalUnitsContained, 0) AS NominalWeight,
       r.ReceivalDateTime,
       r.ReceivalNum
FROM (SELECT DISTINCT ON (sb.BatchXID, i.ItemXID)
             sb.BatchXID, i.ItemXID, i.ItemTypeID, coalesce(i.ItemWeight, 0) AS ItemWeight,
             sr.ReceivalXID, p.ProduceTypeID
      FROM tblSummBatch sb
      JOIN tblSummItems si ON si.SummaryXID = sb.SummaryXID
      JOIN tblItems i ON i.ItemXID = si.ItemXID AND i.ItemStatusStr = 'RWU'
      LEFT JOIN tblSummReceivals sr ON sr.SummaryXID = sb.SummaryXID
      LEFT JOIN tblSummProduce sp ON sp.SummaryXID = sb.SummaryXID
      LEFT JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
      ORDER BY sb.BatchXID, i.ItemXID, sr.ReceivalXID) bins
LEFT JOIN tblItemTypes it ON it.ItemTypeID = bins.ItemTypeID
LEFT JOIN tblReceivals r ON r.ReceivalXID = bins.ReceivalXID
LEFT JOIN tblContainerEstWeight ce ON ce.ItemTypeID = bins.ItemTypeID AND ce.ProduceTypeID = bins.ProduceTypeID;

-- The input of a batch in total: one row per batch with raw bins. The entered weight is
-- what the bins weighed.
CREATE VIEW v_BatchCalc_InputTotal AS
SELECT BatchXID,
       sum(TotalPacks) AS TotalPacks,
       sum(ItemWeight) AS EnteredWeight,
       sum(ItemWeight) AS ActualWeight,
       sum(NominalWeight) AS NominalWeight,
       count(DISTINCT ItemTypeID) AS PackTypeCount
FROM v_BatchCalc_InputBinList
GROUP BY BatchXID;

-- The packed output of a batch: one row per packed produce record.
CREATE VIEW v_BatchCalc_OutputPackList AS
SELECT p.BatchXID,
       p.ProduceXID,
       p.ItemTypeID,
       it.ItemTypeRef,
       coalesce(p.PackCount, 0) AS TotalPacks,
       coalesce(p.ProdWeight, 0) AS ActualWeight,
       coalesce(p.PackCount, 0) * coalesce(ce.NominalUnitsContained, 0) AS NominalWeight
FROM tblProduce p
LEFT JOIN tblItemTypes it ON it.ItemTypeID = p.ItemTypeID
LEFT JOIN tblContainerEstWeight ce ON ce.ItemTypeID = p.ItemTypeID AND ce.ProduceTypeID = p.ProduceTypeID
WHERE p.ProductTypeStr IN ('PMU', 'PMF');

-- The packed output of a batch in total: one row per batch with packed produce.
CREATE VIEW v_BatchCalc_OutputTotal AS
SELECT BatchXID,
       sum(TotalPacks) AS TotalPacks,
       sum(NominalWeight) AS NominalWeight,
       sum(ActualWeight) AS ActualWeight,
       count(DISTINCT ItemTypeID) AS PackTypeCount
FROM v_BatchCalc_OutputPackList
GROUP BY BatchXID;

-- The nominal contents of the item types a batch is entered and shown in, for the batch's
-- produce type: one row per batch; a missing figure is null.
CREATE VIEW v_BatchCalc_ConversionFactors AS
SELECT b.BatchXID,
       ei.NominalUnitsContained AS EnterInputItemNomUC,
       er.NominalUnitsContained AS EnterRejectItemNomUC,
       di.NominalUnitsContained AS DisplayInputItemNomUC,
       dr.NominalUnitsContained AS DisplayRejectItemNomUC,
       dout.NominalUnitsContained AS DisplayOutputItemNomUC
FROM tblBatches b
LEFT JOIN tblProduceTypes pt ON pt.ProduceTypeID = b.ProduceTypeID
LEFT JOIN tblContainerEstWeight ei ON ei.ItemTypeID = b.EnterInputItemTypeID AND ei.ProduceTypeID = b.ProduceTypeID
LEFT JOIN tblContainerEstWeight er ON er.ItemTypeID = b.EnterRejectItemTypeID AND er.ProduceTypeID = b.ProduceTypeID
LEFT JOIN tblContainerEstWeight di ON di.ItemTypeID = pt.DisplayInputItemTypeID AND di.ProduceTypeID = b.ProduceTypeID
LEFT JOIN tblContainerEstWeight dr ON dr.ItemTypeID = pt.DisplayRejectItemTypeID AND dr.ProduceTypeID = b.ProduceTypeID
LEFT JOIN tblContainerEstWeight dout ON dout.ItemTypeID = pt.DisplayOutputItemTypeID
    AND dout.ProduceTypeID = b.ProduceTypeID;

-- How the receivals of a batch came in ("BUY" when bought outright): one row per batch and
-- transaction type, through summaries and place-holder links.
CREATE VIEW v_Batch_ReceivalTransTypeStr AS
SELECT DISTINCT links.BatchXID, r.ReceivalTransTypeStr
FROM (SELECT sb.BatchXID, sr.ReceivalXID
      FROM tblSummBatch sb
      JOIN tblSummReceivals sr ON sr.SummaryXID = sb.SummaryXID
      UNION
      SELECT BatchXID, ReceivalXID FROM tblBatchesReceivals WHERE IsPlaceHolder <> 0) links
JOIN tblReceivals r ON r.ReceivalXID = links.ReceivalXID;

-- Packing-cost schedules: a charge on the batch's input weight ('IW') or reject weight
-- ('RW'), or, with item rows, a charge per pack of those item types.
CREATE TABLE IF NOT EXISTS tblCostPacking (
    CostPackingID integer PRIMARY KEY,
    CostPackingRef citext,
    PackCostCalcStr citext,
    ItemCost double precision DEFAULT 0,
    GSTRate double precision DEFAULT 0,
    StartDate timestamp without time zone,
    EndDate timestamp without time zone,
    AppliesToAll smallint DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tblCostPackingItems (
    CostPackingID integer NOT NULL,
    ItemTypeID integer NOT NULL,
    ItemCost double precision DEFAULT 0,
    PRIMARY KEY (CostPackingID, ItemTypeID)
);

-- Every schedule without item rows, for every batch: one row per batch and schedule.
CREATE VIEW vrp_BatchInputCharges_SingleCharge AS
SELECT b.BatchXID,
       c.CostPackingID,
       c.PackCostCalcStr,
       c.ItemCost,
       c.GSTRate,
       c.StartDate,
       c.EndDate,
       c.AppliesToAll,
       b.GrowerEntityID
FROM tblBatches b
CROSS JOIN tblCostPacking c
WHERE NOT EXISTS (SELECT 1 FROM tblCostPackingItems ci WHERE ci.CostPackingID = c.CostPackingID);

-- The packs of a batch's output that a schedule charges per pack: one row per batch,
-- schedule and item type, with the number of packs.
CREATE VIEW vrp_BatchInputCharges_ByPack AS
SELECT op.BatchXID,
       c.CostPackingID,
       c.PackCostCalcStr,
       ci.ItemCost,
       c.GSTRate,
       c.StartDate,
       c.EndDate,
       c.AppliesToAll,
       b.GrowerEntityID,
       ci.ItemTypeID,
       sum(op.TotalPacks) AS TotalPacks
FROM tblCostPacking c
JOIN tblCostPackingItems ci ON ci.CostPackingID = c.CostPackingID
JOIN v_BatchCalc_OutputPackList op ON op.ItemTypeID = ci.ItemTypeID
JOIN tblBatches b ON b.BatchXID = op.BatchXID
GROUP BY op.BatchXID, c.CostPackingID, c.PackCostCalcStr, ci.ItemCost, c.GSTRate, c.StartDate, c.EndDate,
         c.AppliesToAll, b.GrowerEntityID, ci.ItemTypeID;

-- ---------------------------------------------------------------------------------------
-- CatchUpBatchCalcs()
--   Gives every batch without a calculation row the one a new batch starts with, as the
--   programs write it beside each batch they create (quantities and ratios 1, the owner's
--   reconciliation mode, 'R' when it has none): for batches written by hand (demo and test
--   rows), which finalising then updates as any other.
CREATE FUNCTION CatchUpBatchCalcs()
RETURNS void
LANGUAGE sql
AS $$
INSERT INTO tblBatchCalcs (BatchXID, CommonMeasureID, DisplayInputItemTypeID, DisplayRejectItemTypeID,
        DisplayBulkItemTypeID, DisplayOutputItemTypeID, RawQtyIn, RawPackTypeCountIn, RawPackTypeListIn,
        RawReceivedDateListIn, CommonQtyIn, DisplayQtyIn, CommonQtyReject, DisplayQtyReject, CommonQtyBulk,
        RawQtyBulk, DisplayQtyBulk, CommonQtyOutput, RawQtyOut, RawPackTypeCountOut, RawPackTypeListOut,
        DisplayQtyOutput, RejectPercent, CommonOutputRatio, DisplayOutputRatio, CommonQtyDiscrepancy,
        DisplayQtyDiscrepancy, RejectReconModeStr, CommonQtyEstInput, DisplayQtyEstInput)
SELECT b.BatchXID, 100, 0, 0, 0, 0, 1, 1, '', '', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, '', 1, 1, 1, 1, 1, 1,
       coalesce(d.DefRejectReconModeStr, 'R'), 1, 1
  FROM tblBatches b
  LEFT JOIN tblOwnerEntityDefaults d ON d.OwnerEntityID = b.OwnerEntityID
 WHERE NOT EXISTS (SELECT 1 FROM tblBatchCalcs c WHERE c.BatchXID = b.BatchXID)
$$;
