-- Views that the packer programs read.

-- The pallets a packer may choose: one row per pallet, a pallet without produce included so
-- that a new pallet can be chosen too. Qty is every unit the pallet holds. Produce, pack date
-- and state are those of one of its lines: an unsold one first, then an unfinalised one, then
-- the first written; a pallet of several produces shows MIXED for its produce. Only the open pallets (tblOpenPallets) are read: every other pallet is
-- sold or raw through and through, and the lists' filters would drop it after working out
-- its line, which on a database of many seasons is most of the list's time.
--
-- Each open pallet's rows are read by their keys (OFFSET 0 keeps the planner from scanning
-- the items or the summaries whole to merge them with the few open pallets), and the lines
-- of all of them are put in order once: a list of hundreds of open pallets costs a key look-up
-- or two for each, not a sort of its own. A pallet's owner and state stand beside its key in
-- the DISTINCT ON (one of each to a pallet) so that a list's filter on them is applied before
-- the lines are read. Qty is added after a pallet's line is chosen, so that a list adds up only
-- the pallets that pass its filters (a day's finalised pallets stay open until they are sold,
-- and the add list shows none of them).
CREATE VIEW v_PackoutElec_SelectPallet AS
SELECT pallet.ContainerItemXID,
       pallet.ContainerOtherCode,
       pallet.ContainerItemTypeRef,
       pallet.ContainerItemTypeID,
       pallet.ContainerItemStatusStr,
       pallet.OwnerEntityID,
       pallet.ProductTypeStr,
       pallet.BatchPackDate,
       -- A pallet of several produces says so: one produce named would claim every unit.
       coalesce((SELECT 'MIXED'
                   FROM tblSummItems tSI
                   JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID
                   JOIN tblProduce tP ON tP.ProduceXID = tSP.ProduceXID
                  WHERE tSI.ItemXID = pallet.ContainerItemXID
                 HAVING count(DISTINCT tP.ProduceTypeID) > 1), pallet.ProduceTypeRef) AS ProduceTypeRef,
       (SELECT sum(tS.Qty)
          FROM tblSummItems tSI
          JOIN tblSummary tS ON tS.SummaryXID = tSI.SummaryXID
         WHERE tSI.ItemXID = pallet.ContainerItemXID) AS Qty,
       pallet.IsSold
FROM (
SELECT DISTINCT ON (tI.ItemXID, tI.OwnerEntityID, tI.ItemStatusStr)
       tI.ItemXID AS ContainerItemXID,
       tI.OtherCode AS ContainerOtherCode,
       tIT.ItemTypeRef AS ContainerItemTypeRef,
       tI.ItemTypeID AS ContainerItemTypeID,
       tI.ItemStatusStr AS ContainerItemStatusStr,
       tI.OwnerEntityID,
       line.ProductTypeStr,
       line.BatchPackDate,
       tPT.ProduceTypeRef,
       line.IsSold
FROM tblOpenPallets tOP
CROSS JOIN LATERAL (SELECT * FROM tblItems WHERE tblItems.ItemXID = tOP.ItemXID OFFSET 0) tI
LEFT JOIN tblItemTypes tIT ON tIT.ItemTypeID = tI.ItemTypeID
LEFT JOIN LATERAL (
    SELECT tSI.SummaryXID, tSP.IsSold, tP.ProductTypeStr, tP.BatchPackDate, tP.ProduceTypeID
    FROM tblSummItems tSI
    LEFT JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID
    LEFT JOIN tblProduce tP ON tP.ProduceXID = tSP.ProduceXID
    WHERE tSI.ItemXID = tOP.ItemXID
    OFFSET 0) line ON true
LEFT JOIN tblProduceTypes tPT ON tPT.ProduceTypeID = line.ProduceTypeID
ORDER BY tI.ItemXID,
         tI.OwnerEntityID,
         tI.ItemStatusStr,
         isnull(line.IsSold, 0),
         right(isnull(line.ProductTypeStr, 'PMU'), 1) = 'U' DESC,
         left(isnull(line.ProductTypeStr, 'PMU'), 2) = 'PM' DESC,
         line.SummaryXID) pallet;
