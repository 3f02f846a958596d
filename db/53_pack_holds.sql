-- Cartons that a packing session holds. A session that has loaded cartons into its work rows
-- holds each one still to be written (IsNew <> 0) with the label data that its loader wrote,
-- until its commit or its next load replaces the work rows, its end empties them, or a sweep
-- finds its program gone (sp_lib_ClearLostSessionWork: the session's lock free for longer than
-- the grace period). A program that ended, was killed or lost its connection for good so
-- holds nothing for long, whatever work rows it left behind, and one whose connection blinks
-- keeps what it loaded.

-- v_HeldLabelData: the label data rows (by ItemXID) that a session holds, with that session:
-- its work row of the carton is still to be written. Read by the loaders and commits of many
-- terminals at once: it asks nothing of other sessions' liveness, which the sweep settles.
CREATE VIEW v_HeldLabelData AS
SELECT DISTINCT w.ItemXID, w.SessionID
  FROM tblTempJAZPack w
 WHERE w.IsNew <> 0
   AND w.ItemXID IS NOT NULL;
