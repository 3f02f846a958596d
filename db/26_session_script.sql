-- The session script: the per-session objects that every station program creates at
-- start-up (the text under the label 'SPSess_Summ' of tblTextContainer).
--
-- Format: chunks separated by a line "//go"; each chunk opens with the header
-- "--<object name>--<object type>--" and is run as one batch; "%%SessXIDTag%%" stands for the
-- session number. Each object is recorded in tblDBTempObjects and dropped by
-- sp_lib_ScratchTempObjects once its session is terminated, or by the lost-work sweep once its
-- program is found gone (sp_lib_ClearLostSessionWork), so the types must be ones that they
-- drop: FUNCTION, PROCEDURE, VIEW or TABLE.
--
-- Per-session procedures are thin wrappers over shared functions that take the session
-- number; their names carry the session number because the programs call them so.
--
-- They live in a schema of their own, session_objects: the administrator owns it, the
-- terminals' role may create in it (db/terminal_role.sql), and no session searches it. So the
-- objects are created, recorded and called by their schema-qualified names, with arguments of
-- their declared types, and call the schema's functions so too: nothing a terminal creates
-- there, an overload under a session's name included, is ever chosen in their place.
CREATE SCHEMA session_objects;

INSERT INTO tblTextContainer (Label, text) VALUES ('SPSess_Summ', $script$
--session_objects.sp_qor_AddAutoID_%%SessXIDTag%%--FUNCTION--
CREATE FUNCTION session_objects.sp_qor_AddAutoID_%%SessXIDTag%%(worktable text, idcolumn text, keycolumn text,
                                                                whereclause text, idtable text, ididcolumn text)
RETURNS integer
LANGUAGE sql
AS $$ SELECT public.sp_qor_AddAutoID(%%SessXIDTag%%::bigint, worktable, idcolumn, keycolumn, whereclause, idtable,
                                      ididcolumn) $$
//go
$script$)
ON CONFLICT (Label) DO UPDATE SET text = EXCLUDED.text;
