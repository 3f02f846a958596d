-- A sales manager other than the packer: consignments are tied to buyer orders, and the
-- consignment menu offers "Show Buyer Order".
INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName)
VALUES (135005, 100001, 0, NULL, 'SALESMGR', 'Quillon Sales');
UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = 135005 WHERE OwnerEntityID = 100001;
