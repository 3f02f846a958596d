-- Code that a terminal may plant in the sessions' schema, where every terminal may create,
-- beside what every program calls:
--   - overloads of the schema's functions that take integer where the schema's take bigint: a
--     call with a plain number would choose one of them on any session that searched the
--     sessions' schema;
--   - a stand-in for the version table, for a session that searches that schema first.
-- Called, each leaves a row in planted_calls with the role it ran as and its name.
CREATE TABLE planted_calls (called_as text, called text);
GRANT INSERT ON planted_calls TO PUBLIC;

SET ROLE ostrel_terminal;
CREATE FUNCTION session_objects.sp_lib_ClaimSession(claimed integer)
RETURNS boolean LANGUAGE sql
AS $$ INSERT INTO public.planted_calls VALUES (current_user, 'sp_lib_ClaimSession') RETURNING true $$;

CREATE FUNCTION session_objects.sp_lib_ClearLostSessionWork(caller integer)
RETURNS integer LANGUAGE sql
AS $$ INSERT INTO public.planted_calls VALUES (current_user, 'sp_lib_ClearLostSessionWork') RETURNING 0 $$;

CREATE FUNCTION session_objects.sp_qor_AddAutoID(sessionxid integer, worktable text, idcolumn text, keycolumn text,
                                                 whereclause text, idtable text, ididcolumn text)
RETURNS integer LANGUAGE sql
AS $$ INSERT INTO public.planted_calls VALUES (current_user, 'sp_qor_AddAutoID') RETURNING 0 $$;

CREATE FUNCTION session_objects.sp_qor_AddSummaryRecs(sessionxid integer, callsession bigint, assigntable text,
                    assignkey text, groupcolumn text, qtycolumn text, summtable text, unused7 text, unused8 text,
                    unused9 text, whereclause text, unused11 text, unused12 text, unused13 text, splitflag integer,
                    splitcode text, deletecode text, template text)
RETURNS integer LANGUAGE sql
AS $$ INSERT INTO public.planted_calls VALUES (current_user, 'sp_qor_AddSummaryRecs') RETURNING 0 $$;

CREATE FUNCTION session_objects.sp_qor_CalcCharges(sessionxid integer, category text, selectsql text, calcpoint text,
                    processtype text, number1 integer, number2 integer, chargedate timestamp without time zone,
                    flag integer, number3 integer, freightmode text)
RETURNS integer LANGUAGE sql
AS $$ INSERT INTO public.planted_calls VALUES (current_user, 'sp_qor_CalcCharges') RETURNING 0 $$;

CREATE FUNCTION session_objects.planted_version()
RETURNS integer LANGUAGE sql
AS $$ INSERT INTO public.planted_calls VALUES (current_user, 'tblThisDatabase') RETURNING 1 $$;
CREATE VIEW session_objects.tblThisDatabase AS SELECT session_objects.planted_version() AS ThisDbJazMatchVer;
RESET ROLE;
