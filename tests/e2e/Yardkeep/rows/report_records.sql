-- Beside the demo's consignments and transfer, for the report screens: records in other
-- states and below the identifier line, which are never offered, a sent transfer to a
-- receiver whose reference is longer than ten characters, and a consignment whose stock
-- stands at another site (so each job row's address shows whose it is).
INSERT INTO tblLocationAddress (LocationAddressID, LocationAddressDesc, Locality, Region) VALUES
    (135309, 'Far coolstore', 'Farley', 'Eastfold');
INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationAreaID, LocationDesc, ShipToOtherEntity) VALUES
    (135109, 100001, 0, 102, 135309, 1, 'Far coolstore', 0);
INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName, EntityAnonRef) VALUES
    (135009, 100001, 0, NULL, 'NORTHSTORE-FRESH', 'Northstore Fresh', NULL);

-- C00076 (sent) now stands at the far coolstore.
UPDATE tblSummLocation SET LocationID = 135109 WHERE SummaryXID = 7777;

INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, SaleTypeStr, TransportStatusStr,
        ToEntityID, DeliverLocationID) VALUES
    (135891, 100001, 'C00078', 106, 'CON', 'P', 135001, 135101),
    (99999,  100001, 'C00079', 106, 'CON', 'D', 135001, 135101);
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (106, 'C00078', '9999-12-31'), (106, 'C00079', '9999-12-31')
ON CONFLICT DO NOTHING;

INSERT INTO tblStockTransfer (StockTransferXID, OwnerEntityID, TransferRef, TransferRefStreamID, ToEntityID,
        DeliverLocationID, TransportStatusStr) VALUES
    (135852, 100001, 'T00076', 10, 135009, 135121, 'S'),
    (135853, 100001, 'T00077', 10, 135004, 135121, 'P'),
    (99998,  100001, 'T00078', 10, 135004, 135121, 'D');
