-- Views that the packer programs read.

-- The pallets a packer may choose: one row per pallet, a pallet without produce included so
-- that a new pallet can be chosen too. Qty is every unit the pallet holds. Produce, pack date
-- and state are those of one of its lines: an unsold one first, then an unfinalised one, then
-- the first written. Only the open pallets (tblOpenPallets) are read: every other pallet is
-- sold or raw through and through, and the lists' filters would drop it after working out
-- its line, which on a database of many seasons is most of the list's time.
CREATE VIEW v_PackoutElec_SelectPallet AS
SELECT tI.ItemXID AS ContainerItemXID,
       tI.OtherCode AS ContainerOtherCode,
       tIT.ItemTypeRef AS ContainerItemTypeRef,
       tI.ItemTypeID AS ContainerItemTypeID,
       tI.ItemStatusStr AS ContainerItemStatusStr,
       tI.OwnerEntityID,
       line.ProductTypeStr,
       line.BatchPackDate,
       line.ProduceTypeRef,
       units.Qty,
       line.IsSold
FROM tblOpenPallets tOP
-- Each open pallet's row by its key (OFFSET 0 keeps the planner from scanning the items in
-- key order to merge them with the few open ones).
CROSS JOIN LATERAL (SELECT * FROM tblItems WHERE tblItems.ItemXID = tOP.ItemXID OFFSET 0) tI
LEFT JOIN tblItemTypes tIT ON tIT.ItemTypeID = tI.ItemTypeID
LEFT JOIN LATERAL (
    SELECT tP.ProductTypeStr, tP.BatchPackDate, tPT.ProduceTypeRef, tSP.IsSold
    FROM tblSummItems tSI
    LEFT JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID
    LEFT JOIN tblProduce tP ON tP.ProduceXID = tSP.ProduceXID
    LEFT JOIN tblProduceTypes tPT ON tPT.ProduceTypeID = tP.ProduceTypeID
    WHERE tSI.ItemXID = tI.ItemXID
    ORDER BY isnull(tSP.IsSold, 0),
             right(isnull(tP.ProductTypeStr, 'PMU'), 1) = 'U' DESC,
             left(isnull(tP.ProductTypeStr, 'PMU'), 2) = 'PM' DESC,
             tSI.SummaryXID
    LIMIT 1) line ON true
LEFT JOIN LATERAL (
    SELECT sum(tS.Qty) AS Qty
    FROM tblSummItems tSI
    JOIN tblSummary tS ON tS.SummaryXID = tSI.SummaryXID
    WHERE tSI.ItemXID = tI.ItemXID) units ON true;
