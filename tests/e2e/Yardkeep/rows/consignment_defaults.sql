-- The owner's default carrier (SWIFTHL) and buyer (HARLOW): New Consignment offers them first.
UPDATE tblOwnerEntityDefaults SET DefPkCarrierEntityID = 135011, DefBuyerEntityID = 135002
 WHERE OwnerEntityID = 100001;
