-- Sending a consignment or transfer: what the send and the cost recalculation need of the
-- cost and container-tracking tables beyond their columns.

-- A cost's ties to produce summaries go with the cost: the recalculation deletes a cost and
-- writes it afresh, and stale ties would tie the summaries to costs that no longer exist.
ALTER TABLE tblSummCosts
    ADD CONSTRAINT tblSummCosts_CostXID_fkey FOREIGN KEY (CostXID) REFERENCES tblCosts (CostXID) ON DELETE CASCADE;

-- The costs of one record and kind are found by these when they are deleted again.
CREATE INDEX tblCosts_Process ON tblCosts (ProcessTypeStr, ProcessXID, CostCatStr);

-- A consignment's or transfer's earlier container rows are found when it is sent again.
CREATE INDEX tblPackTrack_AssocProcess ON tblPackTrack (AssocProcessTypeStr, AssocProcessXID);
