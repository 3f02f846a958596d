-- What a program left in the sessions' schema under the number the next session will draw,
-- when it held that number in a database since loaded anew: the session script's objects, made
-- and recorded as a start-up makes them, with no session row of this database beside them.
SET ROLE ostrel_terminal;
DO $left$
DECLARE
    next_session constant text := (SELECT (LastID + 1)::text FROM tblAutoIDMeta WHERE TableName = 'Session');
    chunk text;
BEGIN
    FOR chunk IN
        SELECT btrim(c) FROM regexp_split_to_table(replace((SELECT text FROM tblTextContainer WHERE Label = 'SPSess_Summ'),
                                                           '%%SessXIDTag%%', next_session), '//go') c
         WHERE btrim(c) <> ''
    LOOP
        INSERT INTO tblDBTempObjects (ObjectName, ObjectType, SessionXID)
        VALUES (split_part(chunk, '--', 2), split_part(chunk, '--', 3), next_session::bigint);
        EXECUTE chunk;
    END LOOP;
END
$left$;
RESET ROLE;
