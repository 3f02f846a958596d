-- An overload planted in the sessions' schema under the name that the next session's own
-- identifier function will have (the next number of the 'Session' counter), taking an integer
-- where the session's own takes text, by a program signed in as the terminals' role. The
-- session's CREATE then succeeds beside it. Called, it leaves a row in planted_calls.
CREATE TABLE planted_calls (called_as text);
GRANT INSERT ON planted_calls TO ostrel_terminal;

SET ROLE ostrel_terminal;
DO $plant$
BEGIN
    EXECUTE format($f$
        CREATE FUNCTION session_objects.sp_qor_AddAutoID_%s(worktable integer)
        RETURNS integer LANGUAGE sql
        AS $body$ INSERT INTO public.planted_calls VALUES (current_user) RETURNING 1 $body$
    $f$, (SELECT LastID + 1 FROM tblAutoIDMeta WHERE TableName = 'Session'));
END
$plant$;
RESET ROLE;
