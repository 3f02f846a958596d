-- Run first by an administrator's tool, in the session whose statements follow (db/admin_psql.sh,
-- db/check.sh, db/grow/grow.sh, db/pack_house.sql, db/terminal_role.sql, ./dev db psql --admin):
-- before it calls anything there, the catalogs alone say that this is a pack-house's database,
-- that nothing another role made stands where its statements look for what they run, and that
-- what it calls is the schema owner's (db/pack_house_look.sql). Otherwise it stops (an error,
-- which stops psql run with ON_ERROR_STOP), naming the database, having called nothing there.
-- Its own functions are made in pg_temp for the session, so a superuser running it runs nothing
-- of another role's, the schema owner's included.
-- psql variables (each optional):
--   look_tool        who stops, for the message ("The data rules")
--   look_calls       the schema's functions called next, to_regprocedure's form, ';' between
--   look_runs_owner  on where the tool runs the owner's code (a superuser is then refused where
--                    the owner is none)
-- The session's search path is as it was once it has looked.
\if :{?look_tool}
\else
\set look_tool 'The tool'
\endif
\if :{?look_calls}
\else
\set look_calls ''
\endif
\if :{?look_runs_owner}
\else
\set look_runs_owner off
\endif
-- A stop here ends psql, whatever the caller set; the caller's setting holds again after.
\set look_stop :ON_ERROR_STOP
\set look_quiet :QUIET
\set look_context :SHOW_CONTEXT
\set ON_ERROR_STOP on
\set QUIET on
\set SHOW_CONTEXT never
SELECT pg_catalog.current_setting('search_path') AS look_path \gset
SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false),
       pg_catalog.set_config('ostrel.look_calls', :'look_calls', false),
       pg_catalog.set_config('ostrel.look_runs_owner', :'look_runs_owner', false) \g /dev/null
\set shown_text_schema pg_temp
\ir shown_text.sql
\ir pack_house_look.sql
SELECT pg_catalog.set_config('ostrel.look_problem', :'look_problem', false),
       pg_catalog.set_config('ostrel.look_database', :'look_database', false),
       pg_catalog.set_config('ostrel.look_tool', :'look_tool', false) \g /dev/null
-- Each line written out on its own: what another role chose reaches the screen as shown_text
-- writes it.
DO $$
BEGIN
    IF current_setting('ostrel.look_problem') <> '' THEN
        RAISE EXCEPTION '% stopped before running anything in database %: %', current_setting('ostrel.look_tool'),
            pg_temp.shown_text(current_setting('ostrel.look_database')),
            array_to_string(ARRAY(SELECT pg_temp.shown_text(line)
                                    FROM regexp_split_to_table(current_setting('ostrel.look_problem'), E'\n') AS line),
                            E'\n  ');
    END IF;
END
$$;
SELECT pg_catalog.set_config('search_path', :'look_path', false) \g /dev/null
\set ON_ERROR_STOP :look_stop
\set QUIET :look_quiet
\set SHOW_CONTEXT :look_context
