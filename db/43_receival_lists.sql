-- What the receival lists of the receiving station show of each receival.

-- The raw bins of each receival that holds raw produce: all of them (TotalQty) and those whose
-- summary no batch holds yet (UnassignedQty). A receival without raw produce has no row.
CREATE VIEW v_Receival_UnallocatedBinCount AS
SELECT sr.ReceivalXID,
       cast(round(sum(CASE WHEN EXISTS (SELECT 1 FROM tblSummBatch sb WHERE sb.SummaryXID = sr.SummaryXID)
                           THEN 0 ELSE s.Qty END)) AS bigint) AS UnassignedQty,
       cast(round(sum(s.Qty)) AS bigint) AS TotalQty
FROM tblSummReceivals sr
JOIN tblSummary s ON s.SummaryXID = sr.SummaryXID
GROUP BY sr.ReceivalXID;
