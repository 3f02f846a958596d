-- Views over the produce of pallets, consignments and transfers, as the membership routines
-- and the pallet screens of stock control read them.

-- The produce an item (pallet, bin) holds: one row per summary, with its quantity.
CREATE VIEW v_Item_ProduceData AS
SELECT tblSummItems.ItemXID,
       tblSummItems.SummaryXID,
       tblSummProduce.ProduceXID,
       tblSummary.Qty
FROM tblSummItems
INNER JOIN tblSummProduce ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID
INNER JOIN tblSummary ON tblSummary.SummaryXID = tblSummItems.SummaryXID;

-- The produce in each consignment, summed over its summaries.
CREATE VIEW v_SaleProduce_SummOnly AS
SELECT tblSummSales.SaleXID,
       tblSummProduce.ProduceXID,
       sum(tblSummary.Qty) AS qty
FROM tblSummSales
INNER JOIN tblSummProduce ON tblSummProduce.SummaryXID = tblSummSales.SummaryXID
INNER JOIN tblSummary ON tblSummary.SummaryXID = tblSummSales.SummaryXID
GROUP BY tblSummSales.SaleXID, tblSummProduce.ProduceXID;

-- The produce in each stock transfer (whole pallets), summed over the pallets' summaries.
CREATE VIEW v_StockTransferProduce_SummOnly AS
SELECT tblItemsStockTransfer.StockTransferXID,
       tblSummProduce.ProduceXID,
       sum(tblSummary.Qty) AS qty
FROM tblItemsStockTransfer
INNER JOIN tblSummItems ON tblSummItems.ItemXID = tblItemsStockTransfer.ItemXID
INNER JOIN tblSummProduce ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID
INNER JOIN tblSummary ON tblSummary.SummaryXID = tblSummItems.SummaryXID
GROUP BY tblItemsStockTransfer.StockTransferXID, tblSummProduce.ProduceXID;

-- Each produce of a consignment with its weight (PW): null or 0 while no weight is entered.
CREATE VIEW vc_SaleWeights AS
SELECT vSP.SaleXID,
       vSP.ProduceXID,
       tblProduce.ProdWeight AS PW
FROM v_SaleProduce_SummOnly vSP
INNER JOIN tblProduce ON tblProduce.ProduceXID = vSP.ProduceXID;
