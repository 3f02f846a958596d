-- The session script: the per-session objects that every station program creates at
-- start-up (the text under the label 'SPSess_Summ' of tblTextContainer).
--
-- Format: chunks separated by a line "//go"; each chunk opens with the header
-- "--<object name>--<object type>--" and is run as one batch; "%%SessXIDTag%%" stands for the
-- session number. Each object is recorded in tblDBTempObjects and dropped by
-- sp_lib_ScratchTempObjects once its session is terminated, so the types must be ones that
-- it drops: FUNCTION, PROCEDURE, VIEW or TABLE.
--
-- Per-session procedures are thin wrappers over shared functions that take the session
-- number; their names carry the session number because the programs call them so.
INSERT INTO tblTextContainer (Label, text) VALUES ('SPSess_Summ', $script$
--sp_qor_AddAutoID_%%SessXIDTag%%--FUNCTION--
CREATE FUNCTION sp_qor_AddAutoID_%%SessXIDTag%%(worktable text, idcolumn text, keycolumn text, whereclause text,
                                                idtable text, ididcolumn text)
RETURNS integer
LANGUAGE sql
AS $$ SELECT sp_qor_AddAutoID(%%SessXIDTag%%, worktable, idcolumn, keycolumn, whereclause, idtable, ididcolumn) $$
//go
$script$)
ON CONFLICT (Label) DO UPDATE SET text = EXCLUDED.text;
