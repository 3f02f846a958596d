-- Server objects of start-up, the database session and the login, and two date helpers.

-- ---------------------------------------------------------------------------------------
-- sp_qor_ResolveSecurity(user): the rights of a user, as the login reads them right after
-- from tblResolvedSecurity. The rights are kept resolved in that table (one row per entity
-- that trusts the user), so there is nothing left to work out here: the call hands back the
-- user's rows and changes nothing.
CREATE OR REPLACE FUNCTION sp_qor_ResolveSecurity(userid integer)
RETURNS SETOF tblResolvedSecurity
LANGUAGE sql STABLE
AS $$
    SELECT * FROM tblResolvedSecurity WHERE TrustsRecipientID = userid ORDER BY EntityID
$$;

-- ---------------------------------------------------------------------------------------
-- ScratchTempObject(record, name, type, caller): drops the object that one record of
-- tblDBTempObjects names and forgets the record; the caller has taken the record (FOR UPDATE).
-- An object already gone is not an error. A drop that fails leaves its record in place for
-- the next call (warned, under the caller's name) and returns false.
--
-- Object names come from the stored session scripts; only plain names, optionally qualified by
-- the schema of the per-session objects (session_objects, db/26_session_script.sql), are acted
-- on, only there and only for the kinds of object the scripts create: a record never drops
-- anything of the schema itself, whoever runs this. A routine's name goes with every routine
-- under it there: an overload that someone else made beside the session's own goes too.
CREATE OR REPLACE FUNCTION ScratchTempObject(recordxid bigint, objectname text, objecttype text, caller text)
RETURNS boolean
LANGUAGE plpgsql
SET client_min_messages = warning  -- no notice for an object that is already gone
AS $$
DECLARE
    kind constant text := CASE upper(trim(objecttype))
                              WHEN 'PROCEDURE' THEN 'ROUTINE'
                              WHEN 'FUNCTION' THEN 'ROUTINE'
                              WHEN 'VIEW' THEN 'VIEW'
                              WHEN 'TABLE' THEN 'TABLE'
                              ELSE NULL
                          END;
    plain text;
    routine regprocedure;
BEGIN
    IF kind IS NOT NULL AND objectname ~* '^(session_objects\.)?[A-Za-z_][A-Za-z0-9_]*$' THEN
        -- Unquoted on purpose: the scripts create their objects with unquoted names.
        plain := lower(regexp_replace(objectname, '^session_objects\.', '', 'i'));
        IF kind = 'ROUTINE' THEN
            FOR routine IN
                SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p
                 WHERE p.pronamespace = 'session_objects'::regnamespace AND p.proname = plain
            LOOP
                EXECUTE format('DROP ROUTINE IF EXISTS %s', routine);
            END LOOP;
        ELSE
            EXECUTE format('DROP %s IF EXISTS session_objects.%s', kind, plain);
        END IF;
    END IF;
    DELETE FROM tblDBTempObjects WHERE TempObjectXID = recordxid;
    RETURN true;
EXCEPTION WHEN OTHERS THEN
    RAISE WARNING '%: % % not dropped: %', caller, upper(trim(objecttype)), objectname, SQLERRM;
    RETURN false;
END
$$;

-- ---------------------------------------------------------------------------------------
-- sp_lib_ScratchTempObjects(): drops the objects that tblDBTempObjects records for sessions
-- marked terminated, and forgets them (ScratchTempObject). The objects of a session whose
-- program went without ending it go by the lost-work sweep (sp_lib_ClearLostSessionWork).
--
-- Programs end at the same moment and each calls this: every record is taken by one caller
-- only (rows locked by another caller are skipped, rows it has removed are gone), so every
-- object is dropped once, and a drop that fails does not hold up the others.
CREATE OR REPLACE FUNCTION sp_lib_ScratchTempObjects()
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    rec record;
    dropped integer := 0;
BEGIN
    FOR rec IN
        SELECT o.TempObjectXID, o.ObjectName::text AS name, o.ObjectType::text AS otype
          FROM tblDBTempObjects o
         -- each object's session read by its key: years of sessions lie on file
         WHERE (SELECT s.Terminated FROM tblDBSessions s WHERE s.SessionXID = o.SessionXID) = 1
         ORDER BY o.TempObjectXID
           FOR UPDATE OF o SKIP LOCKED
    LOOP
        IF ScratchTempObject(rec.TempObjectXID, rec.name, rec.otype, 'sp_lib_ScratchTempObjects') THEN
            dropped := dropped + 1;
        END IF;
    END LOOP;
    RETURN dropped;
END
$$;

-- ---------------------------------------------------------------------------------------
-- A session's liveness. Every connection of a program claims its session (sp_lib_ClaimSession):
-- it takes the session's advisory lock and keeps it while the connection lasts, so the lock is
-- what says the program is there. A connection that goes for a moment (a network blink, its
-- server process ended) is not a program that has gone: the session's work rows and objects
-- stay until a sweep (sp_lib_ClearLostSessionWork) has found the lock free for longer than the
-- grace period, counted from the first sweep that found it so (tblDBSessions.LostSince). The
-- program's next connection claims the session again and clears that mark. A connection whose
-- claim is refused (the program's earlier one not yet seen gone) says so by a shared hold of the
-- session's second lock (class 1634955123), kept while it lasts: a program that waits for its
-- claim is there too, though the earlier connection ends while its terminal sits idle. Each test
-- is by the session's key: no read of the server's lock table or activity list, whose cost
-- grows with the terminals.

-- The grace period, one setting for every terminal (tblSharedGlobal.LostSessionGraceSecs).
CREATE OR REPLACE FUNCTION LostSessionGrace()
RETURNS interval
LANGUAGE sql STABLE
AS $$
    SELECT make_interval(secs => greatest(coalesce(
               (SELECT g.LostSessionGraceSecs FROM tblSharedGlobal g ORDER BY g.SharedGlobalID LIMIT 1), 120), 0))
$$;

-- The calling connection claims the session: true once it holds the session's lock (taken
-- again on a connection that holds it already). False while another connection holds it (the
-- program's earlier one, not yet seen gone by the server) or a sweep is looking at it: the
-- caller tries again later, and meanwhile holds the second lock, shared, unless a sweep is
-- deciding about the session. A marked session loses its mark (a program holding either lock
-- is there); an unmarked one costs no write.
CREATE OR REPLACE FUNCTION sp_lib_ClaimSession(claimed bigint)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
    held boolean := pg_try_advisory_lock(1634955122, (claimed % 2147483647)::integer);
BEGIN
    IF NOT held AND NOT pg_try_advisory_lock_shared(1634955123, (claimed % 2147483647)::integer) THEN
        RETURN false;
    END IF;
    IF EXISTS (SELECT 1 FROM tblDBSessions s WHERE s.SessionXID = claimed AND s.LostSince IS NOT NULL) THEN
        UPDATE tblDBSessions SET LostSince = NULL WHERE SessionXID = claimed;
    END IF;
    RETURN held;
END
$$;

-- sp_lib_ClaimSessionIfOwn(claimed, key): the claim of a program's own session, as
-- sp_lib_ClaimSession takes it (1 held, 0 to be tried again), once the database shows the
-- session is the caller's; -1, with nothing claimed, where it is not. With its key (written
-- with the session's row) the row must carry that key. Without one (the number drawn, the row
-- not yet written) the number must be one this database handed out and no row hold it yet.
-- A database loaded anew while a program ran (its session numbers starting again) holds no
-- row for that program's number, or another program's: that program acts under it no more.
CREATE OR REPLACE FUNCTION sp_lib_ClaimSessionIfOwn(claimed bigint, claimkey text)
RETURNS integer
LANGUAGE plpgsql
AS $$
BEGIN
    IF claimkey IS NULL THEN
        IF EXISTS (SELECT 1 FROM tblDBSessions s WHERE s.SessionXID = claimed)
           OR claimed > coalesce((SELECT m.LastID FROM tblAutoIDMeta m WHERE m.TableName = 'Session'), 0) THEN
            RETURN -1;
        END IF;
    ELSIF NOT EXISTS (SELECT 1 FROM tblDBSessions s WHERE s.SessionXID = claimed AND s.SessionKey = claimkey) THEN
        RETURN -1;
    END IF;
    RETURN CASE WHEN sp_lib_ClaimSession(claimed) THEN 1 ELSE 0 END;
END
$$;

-- ScratchSessionObjects(session, caller): drops the objects that tblDBTempObjects records under
-- the session, and forgets them (ScratchTempObject); records another caller holds are passed
-- over. Returns the number dropped.
CREATE OR REPLACE FUNCTION ScratchSessionObjects(session bigint, caller text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    rec record;
    dropped integer := 0;
BEGIN
    FOR rec IN
        SELECT o.TempObjectXID, o.ObjectName::text AS name, o.ObjectType::text AS otype
          FROM tblDBTempObjects o
         WHERE o.SessionXID = session
         ORDER BY o.TempObjectXID
           FOR UPDATE OF o SKIP LOCKED
    LOOP
        IF ScratchTempObject(rec.TempObjectXID, rec.name, rec.otype, caller) THEN
            dropped := dropped + 1;
        END IF;
    END LOOP;
    RETURN dropped;
END
$$;

-- sp_lib_ClearLeftSessionObjects(session): drops the objects recorded under a session number
-- that its program has just drawn, and forgets them: any there were left by a program that held
-- the same number in a database since loaded anew. Only while the caller's connection holds the
-- session's lock (or none does): never under a program that is there. Returns the number of
-- objects dropped.
CREATE OR REPLACE FUNCTION sp_lib_ClearLeftSessionObjects(session bigint)
RETURNS integer
LANGUAGE plpgsql
AS $$
BEGIN
    IF NOT pg_try_advisory_xact_lock(1634955122, (session % 2147483647)::integer) THEN
        RETURN 0;
    END IF;
    RETURN ScratchSessionObjects(session, 'sp_lib_ClearLeftSessionObjects');
END
$$;

-- sp_lib_ClearLostSessionWork(caller): clears what every session leaves behind whose program
-- has gone without ending it (a power cut, a closed window, a killed process; stock control,
-- which never ends its session): a session not marked terminated whose lock no connection has
-- held since a sweep first found it free, longer than the grace period ago. Its rows of the
-- shared work tables go, and its objects go as a terminated session's do (ScratchTempObject).
-- Only sessions that have work rows or recorded objects are looked at (years of sessions never
-- ended lie on file; those rows are running programs' and gone ones' not yet swept), each by
-- its key: a shared try of its lock, which succeeds only while no connection holds it and
-- keeps it from being claimed until this transaction ends, so the decision stands until the
-- rows and objects are gone; then a try of the second lock alone, which fails while a
-- connection of the program waits for its claim (the session is left as it is) or another
-- sweep decides (that one acts). The caller's own session (whose lock its own connection
-- holds, which its own try would not see) is left out. Writes only on a change: a mark set or
-- cleared, rows cleared; session rows are taken in key order, so two sweeps never wait on each
-- other in a ring. The session rows stay unterminated: a program that comes back later claims
-- its session again, finds its work rows gone and says so, and makes its objects again
-- (foundation/session/startup.h); should it go again, a later sweep finds it as before.
-- Returns the number of work rows removed.
CREATE OR REPLACE FUNCTION sp_lib_ClearLostSessionWork(caller bigint DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    grace interval;  -- read once a session is found free: most sweeps find none
    seen_at constant timestamp := clock_timestamp()::timestamp;
    looked bigint;
    free boolean;
    mark timestamp;
    n integer;
    removed integer := 0;
BEGIN
    FOR looked IN
        SELECT s.SessionXID
          FROM tblDBSessions s
         WHERE s.SessionXID IN (SELECT SessionID FROM tblTempJAZPack
                                UNION SELECT SessionID FROM tblTempAssign
                                UNION SELECT SessionID FROM tblTempSumm
                                UNION SELECT SessionXID FROM tblDBTempObjects)
           AND coalesce(s.Terminated, 0) = 0
           AND s.SessionXID IS DISTINCT FROM caller
         ORDER BY s.SessionXID
    LOOP
        free := pg_try_advisory_xact_lock_shared(1634955122, (looked % 2147483647)::integer);
        -- Read after the try: a claim that cleared the mark has committed by then.
        SELECT s.LostSince INTO mark FROM tblDBSessions s WHERE s.SessionXID = looked;
        IF NOT free THEN
            IF mark IS NOT NULL THEN
                UPDATE tblDBSessions SET LostSince = NULL WHERE SessionXID = looked AND LostSince IS NOT NULL;
            END IF;
            CONTINUE;
        END IF;
        IF NOT pg_try_advisory_xact_lock(1634955123, (looked % 2147483647)::integer) THEN
            CONTINUE;
        END IF;
        grace := coalesce(grace, LostSessionGrace());
        IF mark IS NULL THEN
            -- Another sweep may have marked it meanwhile: its (earlier) mark stands.
            UPDATE tblDBSessions SET LostSince = seen_at WHERE SessionXID = looked AND LostSince IS NULL;
            SELECT s.LostSince INTO mark FROM tblDBSessions s WHERE s.SessionXID = looked;
        END IF;
        IF mark > seen_at - grace THEN
            CONTINUE;
        END IF;
        PERFORM 1 FROM tblDBSessions WHERE SessionXID = looked FOR UPDATE;
        DELETE FROM tblTempJAZPack WHERE SessionID = looked;
        GET DIAGNOSTICS n = ROW_COUNT;
        removed := removed + n;
        DELETE FROM tblTempAssign WHERE SessionID = looked;
        GET DIAGNOSTICS n = ROW_COUNT;
        removed := removed + n;
        DELETE FROM tblTempSumm WHERE SessionID = looked;
        GET DIAGNOSTICS n = ROW_COUNT;
        removed := removed + n;
        PERFORM ScratchSessionObjects(looked, 'sp_lib_ClearLostSessionWork');
    END LOOP;
    RETURN removed;
END
$$;

-- ---------------------------------------------------------------------------------------
-- dbo.f_FormatDate(date, format): the date as text in a format of day, month and year
-- fields: d (day, no leading zero), dd, ddd (short day name), dddd, m (month number, no
-- leading zero), mm, mmm (short month name), mmmm, yy, yyyy; other characters stand as they
-- are. Fields are matched without regard to case. 'd mmm yy' gives '5 Mar 18'.
CREATE OR REPLACE FUNCTION dbo.f_FormatDate(value timestamp without time zone, fmt text)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
    result text := '';
    pos integer := 1;
    ch text;
    run integer;
BEGIN
    IF value IS NULL OR fmt IS NULL THEN
        RETURN NULL;
    END IF;
    WHILE pos <= length(fmt) LOOP
        ch := lower(substr(fmt, pos, 1));
        IF ch IN ('d', 'm', 'y') THEN
            run := 1;
            WHILE pos + run <= length(fmt) AND lower(substr(fmt, pos + run, 1)) = ch LOOP
                run := run + 1;
            END LOOP;
            result := result || CASE
                WHEN ch = 'd' AND run = 1 THEN to_char(value, 'FMDD')
                WHEN ch = 'd' AND run = 2 THEN to_char(value, 'DD')
                WHEN ch = 'd' AND run = 3 THEN to_char(value, 'Dy')
                WHEN ch = 'd' THEN to_char(value, 'FMDay')
                WHEN ch = 'm' AND run = 1 THEN to_char(value, 'FMMM')
                WHEN ch = 'm' AND run = 2 THEN to_char(value, 'MM')
                WHEN ch = 'm' AND run = 3 THEN to_char(value, 'Mon')
                WHEN ch = 'm' THEN to_char(value, 'FMMonth')
                WHEN run <= 2 THEN to_char(value, 'YY')
                ELSE to_char(value, 'YYYY')
            END;
            pos := pos + run;
        ELSE
            result := result || substr(fmt, pos, 1);
            pos := pos + 1;
        END IF;
    END LOOP;
    RETURN result;
END
$$;

-- dbo.fn_DateOnly(date and time): the same day at midnight.
CREATE OR REPLACE FUNCTION dbo.fn_DateOnly(value timestamp without time zone)
RETURNS timestamp without time zone
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT date_trunc('day', value) $$;

-- ---------------------------------------------------------------------------------------
-- sp_qor_AddAutoID(session, work table, column, key column, where clause, identifier table,
-- identifier column): gives every row of a session work table that the where clause selects
-- a new identifier of the identifier table in the column, one per row (rows told apart by
-- the key column, numbered in key order). Returns the number of rows given one.
-- Each session calls it through its own sp_qor_AddAutoID_<session> (the session script).
-- Table and column names must be plain names. The where clause is never run as given: it
-- must be empty or "WHERE coalesce(<column>,0)=0 AND SessionID=<session>" (blanks free),
-- and either way the function selects the session's rows without an identifier itself.
CREATE OR REPLACE FUNCTION sp_qor_AddAutoID(sessionxid bigint, worktable text, idcolumn text, keycolumn text,
                                            whereclause text, idtable text, ididcolumn text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    plain constant text := '^[A-Za-z_][A-Za-z0-9_]*$';
    wanted integer;
    first_id bigint;
    parts text[];
BEGIN
    IF worktable !~ plain OR idcolumn !~ plain OR keycolumn !~ plain OR ididcolumn !~ plain THEN
        RAISE EXCEPTION 'sp_qor_AddAutoID_%: table and column names must be plain names', sessionxid;
    END IF;
    IF coalesce(btrim(whereclause), '') <> '' THEN
        parts := regexp_match(whereclause,
                              '^\s*WHERE\s+coalesce\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*,\s*0\s*\)\s*=\s*0\s+AND\s+SessionID\s*=\s*([0-9]+)\s*$', 'i');
        IF parts IS NULL OR lower(parts[1]) <> lower(idcolumn) OR parts[2]::bigint <> sessionxid THEN
            RAISE EXCEPTION 'sp_qor_AddAutoID_%: only the session''s rows without an identifier are given one', sessionxid;
        END IF;
    END IF;
    whereclause := format('WHERE coalesce(%s,0)=0 AND SessionID=%s', idcolumn, sessionxid);
    EXECUTE format('SELECT count(*) FROM %s %s', worktable, coalesce(whereclause, '')) INTO wanted;
    IF wanted = 0 THEN
        RETURN 0;
    END IF;
    SELECT a.nextID INTO first_id
      FROM sp_lib_nextAutoID(idtable, wanted, 1, CASE WHEN upper(right(ididcolumn, 3)) = 'XID' THEN 1 ELSE 0 END) a;
    IF first_id IS NULL OR first_id < 0 THEN
        RAISE EXCEPTION 'sp_qor_AddAutoID_%: no identifiers are kept for table %', sessionxid, idtable;
    END IF;
    EXECUTE format('UPDATE %1$s w SET %2$s = s.newid '
                   'FROM (SELECT %3$s AS k, $1 - 1 + row_number() OVER (ORDER BY %3$s) AS newid FROM %1$s %4$s) s '
                   'WHERE w.%3$s = s.k',
                   worktable, idcolumn, keycolumn, coalesce(whereclause, ''))
      USING first_id;
    RETURN wanted;
END
$$;
