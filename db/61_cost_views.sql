-- What stock control reads when it sends a consignment or transfer: the carrier trips that
-- carry it, the containers (pallets and bins by their item type) that go with it, and the
-- cost-calculation views it hands to the per-session charge procedures
-- (db/27_charge_functions.sql).
--
-- The cost-calculation views have one row per produce summary of the consignment or
-- transfer, with the parties, the carrier trip and the container of the summary. What the
-- procedures charge for each row is theirs; the views only say what is being charged.
-- CostLink names the side a cost is charged through: always the dispatch ('SAL'), for
-- transfers too.

-- ---------------------------------------------------------------------------------------
-- Carrier trips of consignments (SAL) and of stock transfers (TRS).

CREATE VIEW v_CarrierTripsProcesses_SAL AS
SELECT p.CarrierTripXID, p.ProcessXID, p.ProcessTypeStr
FROM tblCarrierTripsProcesses p
WHERE p.ProcessTypeStr = 'SAL';

CREATE VIEW v_CarrierTripsProcesses_TRS AS
SELECT p.CarrierTripXID, p.ProcessXID, p.ProcessTypeStr
FROM tblCarrierTripsProcesses p
WHERE p.ProcessTypeStr = 'TRS';

-- ---------------------------------------------------------------------------------------
-- The produce summaries of consignments (SAL: through their splits, with the price group of
-- the split) and of transfers (TRS: whole pallets, through the pallets' summaries), each with
-- its produce and its container.
--
-- Each side is a whole join of its own, so that a condition on the view (a consignment, a
-- price group, a transfer) goes down into the side it names and is read there by its key:
-- with the two sides' keys gathered first and the rest joined after, every summary ever sent
-- was read before one price group was picked.

-- A summary's quantity and produce, with the grower of the produce's batch.
CREATE VIEW vCostCalc_SummaryProduce AS
SELECT s.SummaryXID,
       s.Qty AS TotalQty,
       sp.ProduceXID,
       pr.ProduceTypeID,
       pr.ItemTypeID,
       pr.PackWeightModeStr,
       pr.PackerEntityID,
       pr.BatchPackDate,
       b.GrowerEntityID,
       b.GrowerBillingLocationID
FROM tblSummary s
INNER JOIN tblSummProduce sp ON sp.SummaryXID = s.SummaryXID
INNER JOIN tblProduce pr ON pr.ProduceXID = sp.ProduceXID
LEFT JOIN tblBatches b ON b.BatchXID = pr.BatchXID;

CREATE VIEW vCostCalc_Summaries AS
SELECT 'SAL'::citext AS ProcessTypeStr,
       ss.SaleXID AS ProcessXID,
       pg.SalePriceGroupXID,
       ss.SummaryXID,
       p.ProduceXID,
       p.TotalQty,
       p.ProduceTypeID,
       p.ItemTypeID,
       p.PackWeightModeStr,
       p.PackerEntityID,
       p.BatchPackDate,
       p.GrowerEntityID,
       p.GrowerBillingLocationID,
       i.ItemXID AS ContainerItemXID,
       i.ItemTypeID AS ContainerItemTypeID
FROM tblSummSales ss
LEFT JOIN tblSummItems si ON si.SummaryXID = ss.SummaryXID
INNER JOIN vCostCalc_SummaryProduce p ON p.SummaryXID = ss.SummaryXID
LEFT JOIN tblItems i ON i.ItemXID = si.ItemXID
LEFT JOIN tblSalePriceGroup pg ON pg.SaleSplitXID = ss.SaleSplitXID
UNION ALL
SELECT 'TRS'::citext, ist.StockTransferXID, NULL::bigint, si.SummaryXID, p.ProduceXID, p.TotalQty, p.ProduceTypeID,
       p.ItemTypeID, p.PackWeightModeStr, p.PackerEntityID, p.BatchPackDate, p.GrowerEntityID,
       p.GrowerBillingLocationID, i.ItemXID, i.ItemTypeID
FROM tblItemsStockTransfer ist
INNER JOIN tblSummItems si ON si.ItemXID = ist.ItemXID
INNER JOIN vCostCalc_SummaryProduce p ON p.SummaryXID = si.SummaryXID
LEFT JOIN tblItems i ON i.ItemXID = ist.ItemXID;

-- ---------------------------------------------------------------------------------------
-- The containers of a consignment or transfer: per container item type, its short name and
-- how many distinct pallets or bins of it the record holds.

CREATE VIEW vCostCalc_ContainerItemTypes AS
SELECT v.ProcessTypeStr,
       v.ProcessXID,
       v.ContainerItemTypeID AS ItemTypeID,
       it.ItemTypeRef AS PackTypeRef,
       count(DISTINCT v.ContainerItemXID) AS PackQty
FROM vCostCalc_Summaries v
LEFT JOIN tblItemTypes it ON it.ItemTypeID = v.ContainerItemTypeID
GROUP BY v.ProcessTypeStr, v.ProcessXID, v.ContainerItemTypeID, it.ItemTypeRef;

CREATE VIEW v_Sale_ContainerItemTypes AS
SELECT c.ProcessXID AS SaleXID, c.ItemTypeID, c.PackTypeRef, c.PackQty
FROM vCostCalc_ContainerItemTypes c
WHERE c.ProcessTypeStr = 'SAL';

CREATE VIEW v_StockTransfer_ContainerItemTypes AS
SELECT c.ProcessXID AS StockTransferXID, c.ItemTypeID, c.PackTypeRef, c.PackQty
FROM vCostCalc_ContainerItemTypes c
WHERE c.ProcessTypeStr = 'TRS';

-- ---------------------------------------------------------------------------------------
-- Levies and packing of a consignment's summaries, by its price group.

CREATE VIEW vCostCalc_SaleLevies_POPI_SAL AS
SELECT v.SalePriceGroupXID,
       v.ProcessXID AS SaleXID,
       v.SummaryXID,
       v.ProduceXID,
       v.TotalQty,
       v.ProduceTypeID,
       v.ItemTypeID,
       v.GrowerEntityID AS SupplierEntityID,
       'LEV'::citext AS CostCatStr,
       'SAL'::citext AS CostLink
FROM vCostCalc_Summaries v
WHERE v.ProcessTypeStr = 'SAL';

CREATE VIEW vCostCalc_PackingOutput_SAL AS
SELECT v.SalePriceGroupXID AS ProcessXID,
       v.ProcessXID AS SaleXID,
       v.SummaryXID,
       v.ProduceXID,
       v.TotalQty,
       v.ProduceTypeID,
       v.ItemTypeID,
       v.PackerEntityID,
       v.PackWeightModeStr,
       'SAL'::citext AS CostLink
FROM vCostCalc_Summaries v
WHERE v.ProcessTypeStr = 'SAL';

-- ---------------------------------------------------------------------------------------
-- Freight of the summaries of consignments and transfers on their carrier trips: every
-- column the freight statements of stock control select or group by.

CREATE VIEW vCostCalc_Freight AS
SELECT cp.ProcessTypeStr,
       v.SummaryXID,
       v.ProduceXID,
       r.OwnerEntityID,
       v.TotalQty,
       coalesce(v.GrowerEntityID, 0) AS SupplierEntityID,
       coalesce(v.GrowerBillingLocationID, 0) AS SupplierBillingLocationID,
       v.ProduceTypeID,
       v.ItemTypeID,
       v.ContainerItemTypeID,
       v.ContainerItemXID,
       0::double precision AS ActualPackWeight,
       0::double precision AS NominalPackWeight,
       r.FromEntityID,
       r.FromBillingLocationID,
       r.ToEntityID,
       r.ToBillingLocationID,
       r.ETA AS ReceivedDate,
       0 AS SourceEntityTypeID,
       ct.CarrierTripXID,
       ct.CostCarrierID,
       ct._CarrierEntityID,
       ct._CarrierBillingLocationID,
       ct.ToLocationAreaID,
       ct.FromLocationAreaID,
       ct.TripRef,
       ct.FreightChargeUnitCount,
       ct.CTStatusStr,
       r.TransportStatusStr,
       v.BatchPackDate AS BatchPackDate1,
       r.SentDate,
       r.ETA,
       NULL::timestamp without time zone AS FinalisedDate,
       'xxx'::citext AS ReceivalTypeStr,
       'xxx'::citext AS ReceivalTransTypeStr,
       'SAL'::citext AS CostLink,
       cp.ProcessXID,
       v.SalePriceGroupXID,
       v.PackWeightModeStr
FROM tblCarrierTripsProcesses cp
INNER JOIN tblCarrierTrips ct ON ct.CarrierTripXID = cp.CarrierTripXID
INNER JOIN (SELECT 'SAL'::citext AS ProcessTypeStr, SaleXID AS ProcessXID, OwnerEntityID, FromEntityID,
                   FromBillingLocationID, ToEntityID, ToBillingLocationID, TransportStatusStr, SentDate, ETA
              FROM tblSales
            UNION ALL
            SELECT 'TRS'::citext, StockTransferXID, OwnerEntityID, FromEntityID, FromBillingLocationID, ToEntityID,
                   ToBillingLocationID, TransportStatusStr, SentDate, ETA
              FROM tblStockTransfer) r
        ON r.ProcessTypeStr = cp.ProcessTypeStr AND r.ProcessXID = cp.ProcessXID
-- Each trip leg's summaries by its process (OFFSET 0 keeps the summaries' view inside, read
-- by the key): joined plainly, every summary ever sent is gathered before the trip is picked.
CROSS JOIN LATERAL (SELECT * FROM vCostCalc_Summaries s
                     WHERE s.ProcessTypeStr = cp.ProcessTypeStr AND s.ProcessXID = cp.ProcessXID OFFSET 0) v;

CREATE VIEW vCostCalc_SaleFreight AS
SELECT f.*, f.ProcessXID AS SaleXID
FROM vCostCalc_Freight f
WHERE f.ProcessTypeStr = 'SAL';

CREATE VIEW vCostCalc_StockTransferFreight AS
SELECT f.*, f.ProcessXID AS StockTransferXID
FROM vCostCalc_Freight f
WHERE f.ProcessTypeStr = 'TRS';

-- The same rows for the produce that came from a known grower (entity 1 is "not yet known").
CREATE VIEW vCostCalc_SaleFreight_grower AS
SELECT f.*
FROM vCostCalc_SaleFreight f
WHERE f.SupplierEntityID > 1;

CREATE VIEW vCostCalc_StockTransferFreight_grower AS
SELECT f.*
FROM vCostCalc_StockTransferFreight f
WHERE f.SupplierEntityID > 1;
