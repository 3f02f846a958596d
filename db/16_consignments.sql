-- Consignments and transfers as stock control reads them: buyer order lines, and the views
-- that describe consignments, transfers, carrier legs, places and buyer orders.

-- ---------------------------------------------------------------------------------------
-- Buyer order lines: what a buyer ordered (OrderXID is the buyer order), and how much of it
-- comes from outside suppliers rather than from stock.

CREATE TABLE tblOrderProduce (
    OrderProduceXID bigint PRIMARY KEY,
    OrderXID bigint NOT NULL,
    ProduceTypeID integer,
    VarietyID integer,
    ItemTypeID integer,
    GradeID integer,
    BuyerQty double precision DEFAULT 0,
    OutsourceQty double precision
);
CREATE INDEX tblOrderProduce_OrderXID ON tblOrderProduce (OrderXID);

-- ---------------------------------------------------------------------------------------
-- The transport status as words, for the screens' header lines.

CREATE FUNCTION dbo.f_TransportStatus(status citext)
RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT CASE upper(status::text) WHEN 'D' THEN 'Loading' WHEN 'S' THEN 'Sent' ELSE status END::citext
$$;

-- ---------------------------------------------------------------------------------------
-- A consignment with its parties and its delivery place ("FP": the final place the produce
-- goes to).

CREATE VIEW v_Sale_VitalData AS
SELECT s.SaleXID,
       s.SaleRef,
       s.OwnerEntityID,
       s.SaleTypeStr,
       s.TransportStatusStr,
       dbo.f_TransportStatus(s.TransportStatusStr) AS TransportStatus,
       s.SentDate,
       s.ETA,
       s.FromEntityID,
       s.ToEntityID,
       te.EntityRef AS ToEntityRef,
       s.ToBillingLocationID,
       s.PickupLocationID,
       s.DeliverLocationID,
       dl.LocationDesc AS ToFPDesc,
       da.Locality AS ToFPLocality,
       pl.LocationAddressID AS FromFPLocationAddressID,
       dl.LocationAddressID AS ToFPLocationAddressID
FROM tblSales s
LEFT JOIN tblEntities te ON te.EntityID = s.ToEntityID
LEFT JOIN tblLocations dl ON dl.LocationID = s.DeliverLocationID
LEFT JOIN tblLocationAddress da ON da.LocationAddressID = dl.LocationAddressID
LEFT JOIN tblLocations pl ON pl.LocationID = s.PickupLocationID;

CREATE VIEW v_StockTransfer_VitalData AS
SELECT t.StockTransferXID,
       t.TransferRef,
       t.OwnerEntityID,
       t.TransportStatusStr,
       dbo.f_TransportStatus(t.TransportStatusStr) AS TransportStatus,
       t.SentDate,
       t.ETA,
       t.FromEntityID,
       t.ToEntityID,
       te.EntityRef AS ToEntityRef,
       t.ToBillingLocationID,
       t.PickupLocationID,
       t.DeliverLocationID,
       dl.LocationDesc AS ToFPDesc,
       da.Locality AS ToFPLocality,
       pl.LocationAddressID AS FromFPLocationAddressID,
       dl.LocationAddressID AS ToFPLocationAddressID
FROM tblStockTransfer t
LEFT JOIN tblEntities te ON te.EntityID = t.ToEntityID
LEFT JOIN tblLocations dl ON dl.LocationID = t.DeliverLocationID
LEFT JOIN tblLocationAddress da ON da.LocationAddressID = dl.LocationAddressID
LEFT JOIN tblLocations pl ON pl.LocationID = t.PickupLocationID;

-- The varieties of the produce in a consignment, one row each.
CREATE VIEW v_Sale_ProduceLink AS
SELECT DISTINCT tblSummSales.SaleXID, tblProduce.VarietyID
FROM tblSummSales
INNER JOIN tblSummProduce ON tblSummProduce.SummaryXID = tblSummSales.SummaryXID
INNER JOIN tblProduce ON tblProduce.ProduceXID = tblSummProduce.ProduceXID;

-- ---------------------------------------------------------------------------------------
-- Carriers' legs with the carrier entity and charge schedule they belong to.

CREATE VIEW v_CostCarrier_Legs AS
SELECT l.CostCarrierLegID,
       c.TPEntityID,
       l.FromLocationAreaID,
       l.ToLocationAreaID,
       c.CostCarrierID,
       c.CalcTypeStr,
       l.DaysTravel
FROM tblCostCarrierLegs l
INNER JOIN tblCostCarriers c ON c.CostCarrierID = l.CostCarrierID;

-- The places that a carrier leg reaches (the places in the leg's destination area).
CREATE VIEW vlkup_CostCarrierLegs AS
SELECT loc.LocationID,
       l.CostCarrierLegID,
       l.CostCarrierID,
       l.DaysTravel
FROM tblCostCarrierLegs l
INNER JOIN tblLocations loc ON loc.LocationAreaID = l.ToLocationAreaID;

-- Places that can be chosen: not hidden, with their address's locality and region.
CREATE VIEW vlkup_Locations AS
SELECT loc.LocationID,
       loc.EntityID,
       loc.LocationTypeID,
       loc.LocationAreaID,
       loc.LocationAddressID,
       loc.LocationDesc,
       a.Locality,
       a.Region
FROM tblLocations loc
LEFT JOIN tblLocationAddress a ON a.LocationAddressID = loc.LocationAddressID
WHERE loc.IsHidden = 0;

-- ---------------------------------------------------------------------------------------
-- Orders

CREATE VIEW v_Order_VitalData AS
SELECT o.OrderXID,
       o.OrderRef,
       o.OrderStatusStr,
       o.AssocSaleXID,
       o._BuyerOrderXID,
       o.ToEntityID,
       te.EntityRef AS ToEntityRef
FROM tblOrders o
LEFT JOIN tblEntities te ON te.EntityID = o.ToEntityID;

-- A buyer order's lines with what stock has already given to each (the quantity of the
-- summaries allotted to the line).
CREATE VIEW vfm_OrderProduceUnalloc_JAZ AS
SELECT op.OrderProduceXID,
       op.OrderXID AS BuyerOrderXID,
       op.ProduceTypeID,
       op.VarietyID,
       v.VarietyRef,
       op.ItemTypeID,
       it.ItemTypeRef,
       op.GradeID,
       g.GradeRef,
       op.BuyerQty,
       op.OutsourceQty,
       (SELECT sum(s.Qty)
          FROM tblSummOrders so
          INNER JOIN tblSummary s ON s.SummaryXID = so.SummaryXID
         WHERE so.BuyerOrderProduceXID = op.OrderProduceXID) AS StockQty
FROM tblOrderProduce op
LEFT JOIN tblVarieties v ON v.VarietyID = op.VarietyID
LEFT JOIN tblItemTypes it ON it.ItemTypeID = op.ItemTypeID
LEFT JOIN tblGrades g ON g.GradeID = op.GradeID;
