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
-- The containers of a consignment or transfer: per container item type, its short name and
-- how many distinct pallets or bins of it the record holds.

CREATE VIEW v_Sale_ContainerItemTypes AS
SELECT ss.SaleXID,
       i.ItemTypeID,
       it.ItemTypeRef AS PackTypeRef,
       count(DISTINCT i.ItemXID) AS PackQty
FROM tblSummSales ss
INNER JOIN tblSummItems si ON si.SummaryXID = ss.SummaryXID
INNER JOIN tblItems i ON i.ItemXID = si.ItemXID
LEFT JOIN tblItemTypes it ON it.ItemTypeID = i.ItemTypeID
GROUP BY ss.SaleXID, i.ItemTypeID, it.ItemTypeRef;

CREATE VIEW v_StockTransfer_ContainerItemTypes AS
SELECT ist.StockTransferXID,
       i.ItemTypeID,
       it.ItemTypeRef AS PackTypeRef,
       count(DISTINCT i.ItemXID) AS PackQty
FROM tblItemsStockTransfer ist
INNER JOIN tblItems i ON i.ItemXID = ist.ItemXID
LEFT JOIN tblItemTypes it ON it.ItemTypeID = i.ItemTypeID
GROUP BY ist.StockTransferXID, i.ItemTypeID, it.ItemTypeRef;

-- ---------------------------------------------------------------------------------------
-- One row per produce summary in a consignment, with its price group (the consignment's
-- split '1' price group the summary lies in) and its container.

CREATE VIEW vCostCalc_SaleSummaries AS
SELECT ss.SaleXID,
       pg.SalePriceGroupXID,
       ss.SummaryXID,
       sp.ProduceXID,
       s.Qty AS TotalQty,
       pr.ProduceTypeID,
       pr.ItemTypeID,
       pr.PackWeightModeStr,
       pr.PackerEntityID,
       pr.BatchPackDate,
       b.GrowerEntityID,
       b.GrowerBillingLocationID,
       si.ItemXID AS ContainerItemXID,
       i.ItemTypeID AS ContainerItemTypeID
FROM tblSummSales ss
INNER JOIN tblSummary s ON s.SummaryXID = ss.SummaryXID
INNER JOIN tblSummProduce sp ON sp.SummaryXID = ss.SummaryXID
INNER JOIN tblProduce pr ON pr.ProduceXID = sp.ProduceXID
LEFT JOIN tblSummItems si ON si.SummaryXID = ss.SummaryXID
LEFT JOIN tblItems i ON i.ItemXID = si.ItemXID
LEFT JOIN tblSalePriceGroup pg ON pg.SaleSplitXID = ss.SaleSplitXID
LEFT JOIN tblBatches b ON b.BatchXID = pr.BatchXID;

CREATE VIEW vCostCalc_SaleLevies_POPI_SAL AS
SELECT v.SalePriceGroupXID,
       v.SaleXID,
       v.SummaryXID,
       v.ProduceXID,
       v.TotalQty,
       v.ProduceTypeID,
       v.ItemTypeID,
       v.GrowerEntityID AS SupplierEntityID,
       'LEV'::citext AS CostCatStr,
       'SAL'::citext AS CostLink
FROM vCostCalc_SaleSummaries v;

CREATE VIEW vCostCalc_PackingOutput_SAL AS
SELECT v.SalePriceGroupXID AS ProcessXID,
       v.SaleXID,
       v.SummaryXID,
       v.ProduceXID,
       v.TotalQty,
       v.ProduceTypeID,
       v.ItemTypeID,
       v.PackerEntityID,
       v.PackWeightModeStr,
       'SAL'::citext AS CostLink
FROM vCostCalc_SaleSummaries v;

-- Freight of a consignment's summaries on its carrier trips: every column the freight
-- statements of stock control select or group by.
CREATE VIEW vCostCalc_SaleFreight AS
SELECT v.SummaryXID,
       v.ProduceXID,
       sa.OwnerEntityID,
       v.TotalQty,
       coalesce(v.GrowerEntityID, 0) AS SupplierEntityID,
       coalesce(v.GrowerBillingLocationID, 0) AS SupplierBillingLocationID,
       v.ProduceTypeID,
       v.ItemTypeID,
       v.ContainerItemTypeID,
       v.ContainerItemXID,
       0::double precision AS ActualPackWeight,
       0::double precision AS NominalPackWeight,
       sa.FromEntityID,
       sa.FromBillingLocationID,
       sa.ToEntityID,
       sa.ToBillingLocationID,
       sa.ETA AS ReceivedDate,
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
       sa.TransportStatusStr,
       v.BatchPackDate AS BatchPackDate1,
       sa.SentDate,
       sa.ETA,
       NULL::timestamp without time zone AS FinalisedDate,
       'xxx'::citext AS ReceivalTypeStr,
       'xxx'::citext AS ReceivalTransTypeStr,
       'SAL'::citext AS CostLink,
       v.SaleXID,
       v.SaleXID AS ProcessXID,
       v.SalePriceGroupXID,
       v.PackWeightModeStr
FROM vCostCalc_SaleSummaries v
INNER JOIN tblSales sa ON sa.SaleXID = v.SaleXID
INNER JOIN v_CarrierTripsProcesses_SAL cp ON cp.ProcessXID = v.SaleXID
INNER JOIN tblCarrierTrips ct ON ct.CarrierTripXID = cp.CarrierTripXID;

-- The same rows for the produce that came from a known grower (entity 1 is "not yet known").
CREATE VIEW vCostCalc_SaleFreight_grower AS
SELECT f.*
FROM vCostCalc_SaleFreight f
WHERE f.SupplierEntityID > 1;

-- ---------------------------------------------------------------------------------------
-- Transfers: whole pallets, their summaries through the items.

CREATE VIEW vCostCalc_StockTransferFreight AS
SELECT si.SummaryXID,
       sp.ProduceXID,
       st.OwnerEntityID,
       s.Qty AS TotalQty,
       coalesce(b.GrowerEntityID, 0) AS SupplierEntityID,
       coalesce(b.GrowerBillingLocationID, 0) AS SupplierBillingLocationID,
       pr.ProduceTypeID,
       pr.ItemTypeID,
       i.ItemTypeID AS ContainerItemTypeID,
       i.ItemXID AS ContainerItemXID,
       0::double precision AS ActualPackWeight,
       0::double precision AS NominalPackWeight,
       st.FromEntityID,
       st.FromBillingLocationID,
       st.ToEntityID,
       st.ToBillingLocationID,
       st.ETA AS ReceivedDate,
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
       st.TransportStatusStr,
       pr.BatchPackDate AS BatchPackDate1,
       st.SentDate,
       st.ETA,
       NULL::timestamp without time zone AS FinalisedDate,
       'xxx'::citext AS ReceivalTypeStr,
       'xxx'::citext AS ReceivalTransTypeStr,
       'SAL'::citext AS CostLink,
       st.StockTransferXID,
       st.StockTransferXID AS ProcessXID,
       pr.PackWeightModeStr
FROM tblItemsStockTransfer ist
INNER JOIN tblStockTransfer st ON st.StockTransferXID = ist.StockTransferXID
INNER JOIN tblItems i ON i.ItemXID = ist.ItemXID
INNER JOIN tblSummItems si ON si.ItemXID = ist.ItemXID
INNER JOIN tblSummary s ON s.SummaryXID = si.SummaryXID
INNER JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID
INNER JOIN tblProduce pr ON pr.ProduceXID = sp.ProduceXID
LEFT JOIN tblBatches b ON b.BatchXID = pr.BatchXID
INNER JOIN v_CarrierTripsProcesses_TRS cp ON cp.ProcessXID = st.StockTransferXID
INNER JOIN tblCarrierTrips ct ON ct.CarrierTripXID = cp.CarrierTripXID;

CREATE VIEW vCostCalc_StockTransferFreight_grower AS
SELECT f.*
FROM vCostCalc_StockTransferFreight f
WHERE f.SupplierEntityID > 1;
