-- Two consignments of HARLOW being loaded: C00078 without a supplier order, C00079 with a
-- supplier order that no buyer order is tied to.
INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, SaleTypeStr, TransportStatusStr, ToEntityID,
        DeliverLocationID, ETA)
VALUES (135805, 100001, 'C00078', 106, 'CON', 'D', 135002, 135111, '2026-12-18'),
       (135806, 100001, 'C00079', 106, 'CON', 'D', 135002, 135111, '2026-12-19');
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (106, 'C00078', '9999-12-31'), (106, 'C00079', '9999-12-31')
ON CONFLICT DO NOTHING;
INSERT INTO tblOrders (OrderXID, AssocSaleXID, _BuyerOrderXID, OrderRef, OrderStatusStr, ToEntityID)
VALUES (135903, 135806, NULL, 'SO0079', 'O', 100001);
