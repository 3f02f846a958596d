-- A function planted in the sessions' schema under the name that the next session's own
-- identifier function will have (the next number of the 'Session' counter), by a program
-- signed in as the terminals' role, which may create there. Called, it leaves a row in
-- planted_calls with the role it ran as.
CREATE TABLE planted_calls (called_as text);
GRANT INSERT ON planted_calls TO ostrel_terminal;

SET ROLE ostrel_terminal;
DO $plant$
BEGIN
    EXECUTE format($f$
        CREATE FUNCTION session_objects.sp_qor_AddAutoID_%s(worktable text, idcolumn text, keycolumn text,
                                                           whereclause text, idtable text, ididcolumn text)
        RETURNS integer LANGUAGE sql
        AS $body$ INSERT INTO planted_calls VALUES (current_user) RETURNING 1 $body$
    $f$, (SELECT LastID + 1 FROM tblAutoIDMeta WHERE TableName = 'Session'));
END
$plant$;
RESET ROLE;
