-- Cartons that a packing session holds. A session that has loaded cartons into its work rows
-- holds each one still to be written (IsNew <> 0) with the label data that its loader wrote,
-- until its commit ends the work rows, or until the session is gone: a session is live while
-- its program's connection holds the session's lock. A program that ended, was killed or
-- lost its connection holds nothing, whatever work rows it left behind, so no carton stays
-- held for ever.

-- The session's lock: an advisory lock of the connection, keyed by the session number.
CREATE FUNCTION PackSessionLive(sessionxid bigint)
RETURNS boolean
LANGUAGE sql STABLE
AS $$
    SELECT EXISTS (SELECT 1
                     FROM pg_locks l
                    WHERE l.locktype = 'advisory'
                      AND l.granted
                      AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())
                      AND l.classid = 1634955122  -- the key of packing sessions' locks
                      AND l.objid = (sessionxid % 2147483647)::integer
                      AND l.objsubid = 2)
$$;

-- The calling connection takes the session's lock, kept until the connection closes. Held
-- already (by this connection, or by the session's earlier connection that the server has not
-- yet seen go), it is left as it is.
CREATE FUNCTION TakePackSessionLock(sessionxid bigint)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
    IF NOT PackSessionLive(sessionxid) THEN
        PERFORM pg_try_advisory_lock(1634955122, (sessionxid % 2147483647)::integer);
    END IF;
END
$$;

-- v_HeldLabelData: the label data rows (by ItemXID) that a live session holds, with that
-- session: its work row of the carton is still to be written.
CREATE VIEW v_HeldLabelData AS
SELECT DISTINCT w.ItemXID, w.SessionID
  FROM tblTempJAZPack w
 WHERE w.IsNew <> 0
   AND w.ItemXID IS NOT NULL
   AND PackSessionLive(w.SessionID);
