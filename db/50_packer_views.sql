-- Views that the packer programs read.

-- The pallets a packer may choose: one row per summary a pallet holds (its produce, the
-- produce's batch pack date and the summary's quantity), and one row without produce for a
-- pallet that holds nothing yet, so that a new pallet can be chosen too.
CREATE VIEW v_PackoutElec_SelectPallet AS
SELECT tI.ItemXID AS ContainerItemXID,
       tI.OtherCode AS ContainerOtherCode,
       tIT.ItemTypeRef AS ContainerItemTypeRef,
       tI.ItemTypeID AS ContainerItemTypeID,
       tI.ItemStatusStr AS ContainerItemStatusStr,
       tI.OwnerEntityID,
       tP.ProductTypeStr,
       tP.BatchPackDate,
       tPT.ProduceTypeRef,
       tS.Qty,
       tSP.IsSold
FROM tblItems tI
LEFT JOIN tblItemTypes tIT ON tIT.ItemTypeID = tI.ItemTypeID
LEFT JOIN tblSummItems tSI ON tSI.ItemXID = tI.ItemXID
LEFT JOIN tblSummary tS ON tS.SummaryXID = tSI.SummaryXID
LEFT JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID
LEFT JOIN tblProduce tP ON tP.ProduceXID = tSP.ProduceXID
LEFT JOIN tblProduceTypes tPT ON tPT.ProduceTypeID = tP.ProduceTypeID;
