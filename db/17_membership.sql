-- Pallet membership of consignments and transfers. The tables themselves (tblSummSales,
-- tblSummOrders, tblItemsStockTransfer) stand with the consignments in 13_stock.sql; here the
-- rules that keep the shared rows sound when several terminals write them.

-- A summary's marks are truth flags: 1 while its pallet is in a consignment or transfer
-- (IsSold), 1 once it is confirmed as loaded (IsSalePicked). The statements compare them with
-- 0 and 1, so no other value may be stored.
ALTER TABLE tblSummProduce
    ADD CONSTRAINT tblSummProduce_IsSold_flag CHECK (IsSold IN (0, 1)),
    ADD CONSTRAINT tblSummProduce_IsSalePicked_flag CHECK (IsSalePicked IN (0, 1));

-- The buyer-order line view sums what stock has given to each line.
CREATE INDEX tblSummOrders_BuyerOrderProduceXID ON tblSummOrders (BuyerOrderProduceXID);
