-- Number streams: each way of taking, committing and giving back a code of a stream is one
-- statement the server runs whole or not at all, so that a lost connection never leaves half
-- a take behind and many terminals can draw at once without losing races to each other.
--
-- A reservation is known by its code and its date: the date is the server's clock to the
-- microsecond, so it also tells one reservation of a code from a later one. Commit and give
-- back act only on the reservation they name, and can be repeated after a lost connection.

-- The codes that generation may still hand out again (free rows and reservations), in code
-- order. Committed codes ('31 Dec 9999') are left out, so that the look-up for the lowest free
-- code does not grow with the codes a stream has committed over the years.
CREATE INDEX ix_NumberStreamAlloc_Open ON tblNumberStreamAlloc (NumberStreamID, AllocRef)
    WHERE AllocDateTime IS NULL OR AllocDateTime < '9999-12-31';

-- The reference code of number n: prefix, n with zeros in front up to digits (never cut),
-- suffix; a negative number keeps its sign in front of the zeros.
CREATE FUNCTION sp_lib_StreamCode(p_prefix text, p_digits integer, p_suffix text, p_n bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT coalesce(p_prefix, '')
        || CASE WHEN p_n < 0 THEN '-' ELSE '' END
        || CASE WHEN length(abs(p_n)::text) >= coalesce(p_digits, 0) THEN abs(p_n)::text
                ELSE lpad(abs(p_n)::text, p_digits, '0') END
        || coalesce(p_suffix, '')
$$;

-- A reservation's date as the programs hand it back: ISO form with microseconds.
CREATE FUNCTION sp_lib_StreamStamp(p_stamp timestamp)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT to_char(p_stamp, 'YYYY-MM-DD HH24:MI:SS.US') $$;

-- sp_lib_NextStreamCode(stream, prefix, digits, suffix, start_number)
--   Reserves the stream's next code: the lowest free code at or below the code of the next
--   number (a reservation older than a day counts as free), else the next number itself,
--   which moves the stream on. A number whose code is already held is passed over, at most
--   100 times. The formatting comes from the caller, who may hold a saved definition.
--   Result: 'stamp|first|last|kind|code'. stamp is the reservation's date (empty when all
--   100 numbers were held); first..last the new numbers tried, for the range warnings (none
--   when last < first); kind N for a new number (the last one), R for a free code reused.
-- The stream's row stays locked to the end, so takes of one stream follow one another and
-- none is lost to another terminal drawing at the same moment.
CREATE FUNCTION sp_lib_NextStreamCode(p_stream integer, p_prefix text, p_digits integer, p_suffix text,
                                      p_start bigint)
RETURNS text
LANGUAGE plpgsql
AS $$
DECLARE
    stored bigint;
    n bigint;
    first_n bigint;
    code text;
    reuse text;
    stamp timestamp;
    result text;
BEGIN
    SELECT s._NextNum INTO stored FROM tblNumberStreams s WHERE s.NumberStreamID = p_stream FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Number stream % does not exist', p_stream;
    END IF;
    n := greatest(coalesce(stored, 0), coalesce(p_start, 0));
    first_n := n;
    FOR attempt IN 1..100 LOOP
        code := sp_lib_StreamCode(p_prefix, p_digits, p_suffix, n);
        SELECT a.AllocRef INTO reuse FROM tblNumberStreamAlloc a
         WHERE a.NumberStreamID = p_stream AND a.AllocRef <= code
           AND (a.AllocDateTime IS NULL OR a.AllocDateTime < '9999-12-31')
           AND (a.AllocDateTime IS NULL OR a.AllocDateTime < getdate() - interval '1 day')
         ORDER BY a.AllocRef
         LIMIT 1
         FOR UPDATE SKIP LOCKED;
        stamp := clock_timestamp();
        IF reuse IS NOT NULL THEN
            UPDATE tblNumberStreamAlloc SET AllocDateTime = stamp
             WHERE NumberStreamID = p_stream AND AllocRef = reuse;
            result := sp_lib_StreamStamp(stamp) || '|' || first_n || '|' || (n - 1) || '|R|' || reuse;
            EXIT;
        END IF;
        INSERT INTO tblNumberStreamAlloc VALUES (p_stream, code, stamp) ON CONFLICT DO NOTHING;
        n := n + 1;
        IF FOUND THEN
            result := sp_lib_StreamStamp(stamp) || '|' || first_n || '|' || (n - 1) || '|N|' || code;
            EXIT;
        END IF;
    END LOOP;
    IF stored IS DISTINCT FROM n THEN
        UPDATE tblNumberStreams SET _NextNum = n WHERE NumberStreamID = p_stream;
    END IF;
    RETURN coalesce(result, '|' || first_n || '|' || (n - 1) || '||');
END;
$$;

-- sp_lib_ReserveTypedStreamCode(stream, code, strict, prefix, digits, suffix, start_number)
--   Reserves a code typed for the stream: a free code, or one reserved more than a day ago
--   (free, as for generation), is taken anew with a new date; a code without a row is taken
--   unless the stream is strict and the code sorts below the code of its next number; a
--   younger reservation or a committed code is refused.
--   Result: the reservation's date (see sp_lib_StreamStamp), NULL when refused.
-- The UPDATE looks at the row again once a concurrent take of it has ended, so of two takes
-- of one free code only the first finds it free.
CREATE FUNCTION sp_lib_ReserveTypedStreamCode(p_stream integer, p_code text, p_strict boolean, p_prefix text,
                                              p_digits integer, p_suffix text, p_start bigint)
RETURNS text
LANGUAGE plpgsql
AS $$
DECLARE
    stamp timestamp := clock_timestamp();
    stored bigint;
    n bigint;
BEGIN
    -- A committed code ('31 Dec 9999') is never older than a day.
    UPDATE tblNumberStreamAlloc SET AllocDateTime = stamp
     WHERE NumberStreamID = p_stream AND AllocRef = p_code
       AND (AllocDateTime IS NULL OR AllocDateTime < getdate() - interval '1 day');
    IF FOUND THEN
        RETURN sp_lib_StreamStamp(stamp);
    END IF;
    IF p_strict THEN
        -- Locked, so that generation cannot pass the code between the check and the insert.
        SELECT s._NextNum INTO stored FROM tblNumberStreams s WHERE s.NumberStreamID = p_stream FOR NO KEY UPDATE;
        n := greatest(coalesce(stored, 0), coalesce(p_start, 0));
        IF stored IS DISTINCT FROM n THEN
            UPDATE tblNumberStreams SET _NextNum = n WHERE NumberStreamID = p_stream;
        END IF;
        IF p_code COLLATE "C" < sp_lib_StreamCode(p_prefix, p_digits, p_suffix, n) COLLATE "C" THEN
            RETURN NULL;
        END IF;
    END IF;
    INSERT INTO tblNumberStreamAlloc VALUES (p_stream, p_code, stamp) ON CONFLICT DO NOTHING;
    IF FOUND THEN
        RETURN sp_lib_StreamStamp(stamp);
    END IF;
    RETURN NULL;
END;
$$;

-- sp_lib_CommitStreamCode(stream, code, stamp, strict, prefix, digits, suffix, again)
--   Makes the reservation (code and stamp) permanent: a strict stream forgets a code that its
--   next number has passed (no row); any other code keeps a row dated '31 Dec 9999', so that
--   generation passes over it.
--   Result: true when the code is committed; false when the reservation is no longer this
--   caller's (it was freed, or it aged out and another record took the code). again: an
--   earlier call's answer was lost, so a code found committed already counts as committed,
--   while the reservation is less than a day old (no other record can have taken it).
CREATE FUNCTION sp_lib_CommitStreamCode(p_stream integer, p_code text, p_stamp timestamp, p_strict boolean,
                                        p_prefix text, p_digits integer, p_suffix text, p_again boolean)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
    next_code text;
    forget boolean := false;
BEGIN
    IF p_strict THEN
        SELECT sp_lib_StreamCode(p_prefix, p_digits, p_suffix, coalesce(s._NextNum, 0)) INTO next_code
          FROM tblNumberStreams s WHERE s.NumberStreamID = p_stream;
        -- The next number only grows: a code it has passed is never generated again.
        forget := FOUND AND p_code COLLATE "C" < next_code COLLATE "C";
    END IF;
    IF forget THEN
        DELETE FROM tblNumberStreamAlloc
         WHERE NumberStreamID = p_stream AND AllocRef = p_code AND AllocDateTime = p_stamp;
    ELSE
        UPDATE tblNumberStreamAlloc SET AllocDateTime = '9999-12-31'
         WHERE NumberStreamID = p_stream AND AllocRef = p_code AND AllocDateTime = p_stamp;
    END IF;
    IF FOUND THEN
        RETURN true;
    END IF;
    RETURN coalesce(p_again, false) AND p_stamp >= getdate() - interval '1 day' AND NOT EXISTS (
        SELECT 1 FROM tblNumberStreamAlloc
         WHERE NumberStreamID = p_stream AND AllocRef = p_code
           AND (AllocDateTime IS NULL OR AllocDateTime <> '9999-12-31'));
END;
$$;

-- sp_lib_ReclaimStreamCode(stream, code, stamp)
--   The caller's commit of the reservation (code and stamp) may have gone through although its
--   answer was lost, and the record did not take the code: a code found committed becomes the
--   caller's reservation again, so that the caller can free it by its stamp like any other.
--   A committed code is touched by nobody else, and the caller's own reservation neither, so
--   the call can be repeated. Only while the reservation is less than a day old: after that
--   another record may have taken the code.
CREATE FUNCTION sp_lib_ReclaimStreamCode(p_stream integer, p_code text, p_stamp timestamp)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
    IF p_stamp < getdate() - interval '1 day' THEN
        RETURN;
    END IF;
    INSERT INTO tblNumberStreamAlloc VALUES (p_stream, p_code, p_stamp)
        ON CONFLICT (NumberStreamID, AllocRef) DO UPDATE SET AllocDateTime = p_stamp
        WHERE tblNumberStreamAlloc.AllocDateTime = '9999-12-31';
END;
$$;

-- sp_lib_MarkStreamCodeTaken(stream, code)
--   A code that a record took without the stream handing it out (the number of a preprinted
--   label, written in the stream's form) is committed, so that generation passes over it and
--   nobody can type it: a code without a row, given back, or reserved more than a day ago is
--   dated '31 Dec 9999'. A younger reservation stays its holder's: the holder's record is then
--   refused the number (22_record_numbers.sql), and the holder keeps the code as taken and
--   draws another. The free-entry stream and a stream that is not on file keep no rows. Can be
--   repeated.
CREATE FUNCTION sp_lib_MarkStreamCodeTaken(p_stream integer, p_code text)
RETURNS void
LANGUAGE sql
AS $$
    INSERT INTO tblNumberStreamAlloc
    SELECT s.NumberStreamID, p_code, '9999-12-31' FROM tblNumberStreams s
     WHERE s.NumberStreamID = p_stream AND p_stream <> 10 AND coalesce(p_code, '') <> ''
    ON CONFLICT (NumberStreamID, AllocRef) DO UPDATE SET AllocDateTime = '9999-12-31'
     WHERE tblNumberStreamAlloc.AllocDateTime IS NULL
        OR tblNumberStreamAlloc.AllocDateTime < getdate() - interval '1 day';
$$;
