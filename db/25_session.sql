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
-- sp_lib_ScratchTempObjects(): drops the objects that tblDBTempObjects records for sessions
-- marked terminated, and forgets them.
--
-- Programs end at the same moment and each calls this: every record is taken by one caller
-- only (rows locked by another caller are skipped, rows it has removed are gone), so every
-- object is dropped once. An object already gone is not an error. A drop that fails leaves
-- its record in place for the next call and does not hold up the others.
--
-- Object names come from the stored session scripts; only plain (optionally schema-qualified)
-- names are acted on, and only for the kinds of object the scripts create.
CREATE OR REPLACE FUNCTION sp_lib_ScratchTempObjects()
RETURNS integer
LANGUAGE plpgsql
SET client_min_messages = warning  -- no notice for an object that is already gone
AS $$
DECLARE
    rec record;
    kind text;
    dropped integer := 0;
BEGIN
    FOR rec IN
        SELECT o.TempObjectXID, o.ObjectName::text AS name, upper(trim(o.ObjectType::text)) AS otype
          FROM tblDBTempObjects o
         -- each object's session read by its key: years of sessions lie on file
         WHERE (SELECT s.Terminated FROM tblDBSessions s WHERE s.SessionXID = o.SessionXID) = 1
         ORDER BY o.TempObjectXID
           FOR UPDATE OF o SKIP LOCKED
    LOOP
        kind := CASE rec.otype
                    WHEN 'PROCEDURE' THEN 'ROUTINE'
                    WHEN 'FUNCTION' THEN 'ROUTINE'
                    WHEN 'VIEW' THEN 'VIEW'
                    WHEN 'TABLE' THEN 'TABLE'
                    ELSE NULL
                END;
        BEGIN
            IF kind IS NOT NULL AND rec.name ~ '^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)?$' THEN
                -- Unquoted on purpose: the scripts create their objects with unquoted names.
                EXECUTE format('DROP %s IF EXISTS %s', kind, rec.name);
            END IF;
            DELETE FROM tblDBTempObjects WHERE TempObjectXID = rec.TempObjectXID;
            dropped := dropped + 1;
        EXCEPTION WHEN OTHERS THEN
            RAISE WARNING 'sp_lib_ScratchTempObjects: % % not dropped: %', rec.otype, rec.name, SQLERRM;
        END;
    END LOOP;
    RETURN dropped;
END
$$;

-- ---------------------------------------------------------------------------------------
-- sp_lib_ClearLostSessionWork(): empties the shared work tables of every session whose
-- program has gone without ending it (a power cut, a closed window, a killed process): a
-- session not marked terminated that no connection to this database names. A program's
-- connections carry its session's name, 'ostrel session ' and the session number (libpq's
-- application_name), from before the session's row is written and on every reconnect, so the
-- rows of a running program are never touched; nor are those of a packing session whose lock
-- a connection holds (PackSessionLive). The session rows themselves stay as they are:
-- a program whose connection is only lost for a while comes back to them. Returns the number
-- of rows removed.
CREATE OR REPLACE FUNCTION sp_lib_ClearLostSessionWork()
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    lost bigint[];
    n integer;
    removed integer := 0;
BEGIN
    -- Only sessions that have work rows can lose any: years of sessions never ended lie on
    -- file, and each would cost a look at the server's locks.
    SELECT coalesce(array_agg(s.SessionXID), '{}') INTO lost
      FROM tblDBSessions s
     WHERE s.SessionXID IN (SELECT SessionID FROM tblTempJAZPack
                            UNION SELECT SessionID FROM tblTempAssign
                            UNION SELECT SessionID FROM tblTempSumm)
       AND coalesce(s.Terminated, 0) = 0
       AND NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                        WHERE a.datname = current_database()
                          AND a.application_name = 'ostrel session ' || s.SessionXID)
       AND NOT PackSessionLive(s.SessionXID);
    IF cardinality(lost) = 0 THEN
        RETURN 0;
    END IF;
    DELETE FROM tblTempJAZPack WHERE SessionID = ANY (lost);
    GET DIAGNOSTICS n = ROW_COUNT;
    removed := removed + n;
    DELETE FROM tblTempAssign WHERE SessionID = ANY (lost);
    GET DIAGNOSTICS n = ROW_COUNT;
    removed := removed + n;
    DELETE FROM tblTempSumm WHERE SessionID = ANY (lost);
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN removed + n;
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
