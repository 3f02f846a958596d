-- Run by db/load.sh as the role that loads the schema, before anything of the schema runs: the
-- database must hold nothing that a role other than the loader or a superuser could have put
-- there. The load runs as the administrator, and PostgreSQL picks a function by the best match
-- over every schema it searches: a format(text, name, name, name) that the terminals' role made
-- in an open public (servers before 15 let every role create there, and an upgrade keeps that
-- in template1, which every new database copies) would win over the built-in one and run with
-- the administrator's rights. So the database is refused, naming what is found, when another
-- role owns anything in it, or may create in a schema the load searches (public; pg_catalog).
-- This check itself runs only what the catalogs hold: its path is pg_catalog alone, and the
-- session's temporary schema is never searched for functions or operators.
--
-- psql variable closes: on in the load's first step, which may close a database that is only
-- open (PUBLIC may create in public, nothing planted yet) and commits that on its own; off at
-- the start of the loading transaction, where anything found stops the load. Once the schema
-- is closed nothing new can appear in it; the second run waits for the transactions that were
-- open then, and sees whatever they made.
--
-- psql variable load_bound: the load's one bound for its waits, as OSTREL_LOCK_TIMEOUT gave it
-- (db/lock_wait.sh), for what it says where it stops; load_deadline: when that bound, counted
-- from the load's start, runs out (ms since 1970).
--
-- First of all it asks whether the database holds the schema already (psql variable
-- schema_digest: the digest of the files loading, db/schema_digest.sh): a second load would
-- stop halfway, at the first object it made again, or take the schema's own objects for
-- planted ones. It stops then, saying so.
\set VERBOSITY terse
SET search_path = pg_catalog;
SELECT set_config('ostrel.load_closes', :'closes', false) \g /dev/null
SELECT set_config('ostrel.load_digest', :'schema_digest', false) \g /dev/null
SELECT set_config('ostrel.load_bound', :'load_bound', false) \g /dev/null
SELECT set_config('ostrel.load_deadline', :'load_deadline', false) \g /dev/null

-- Names another role chose are written out by pg_temp.shown_text, the rule of public.shown_text
-- (which is not loaded yet) that db/lock_wait.sql, run first, makes for this session.

DO $check$
DECLARE
    loader oid := (SELECT oid FROM pg_roles WHERE rolname = current_user);
    found text;
    only_open boolean;
    writing text;
    public_owner text;
    loaded name;
    loaded_digest text;
    loaded_at text;
    waited_until timestamptz;
BEGIN
    -- The schema's tables in public, made by the loader, a superuser or the database's owner
    -- (the schema's owner): a table of the same name that another role made is named below as
    -- planted, and one in another schema is none of the schema's.
    SELECT c.relname INTO loaded
      FROM pg_class c
      JOIN pg_namespace n ON n.oid = c.relnamespace
      JOIN pg_roles r ON r.oid = c.relowner
     WHERE n.nspname = 'public' AND c.relkind = 'r' AND c.relname IN ('tblschemadigest', 'tblitems')
       AND (r.oid = loader OR r.rolsuper
            OR r.oid = (SELECT datdba FROM pg_database WHERE datname = current_database()))
     ORDER BY c.relname = 'tblschemadigest' DESC
     LIMIT 1;
    IF loaded IS NOT NULL THEN
        -- Its columns as a row of jsonb, so that a digest table without the time (an earlier
        -- version's) reads too.
        IF loaded = 'tblschemadigest' THEN
            EXECUTE $read$
                SELECT d.v ->> 'schemadigest', ((d.v ->> 'loadedat')::timestamptz(0))::text
                  FROM (SELECT to_jsonb(t) AS v FROM public.tblschemadigest t) AS d
                 LIMIT 1
            $read$ INTO loaded_digest, loaded_at;
        END IF;
        RAISE EXCEPTION E'The load stopped before loading anything: database % holds the schema already (%).\nA load makes the schema only in a database that holds none. To grant the terminals'' role its rights again, run db/terminal_role.sql on it (ADMINISTRATION.md, "The grants file, run again"); to load these schema files, make a new database and load into it (the development database: ./dev db reset).',
            pg_temp.shown_text(quote_ident(current_database())),
            CASE WHEN loaded_digest IS NULL THEN 'loaded by earlier schema files, which kept no digest'
                 ELSE format('digest %s, loaded %s; %s', pg_temp.shown_text(loaded_digest),
                             coalesce(loaded_at, 'at a time not kept'),
                             CASE WHEN loaded_digest = current_setting('ostrel.load_digest')
                                  THEN 'these schema files'' own'
                                  ELSE format('these schema files'' digest is %s', current_setting('ostrel.load_digest')) END) END;
    END IF;

    -- The schema's text is UTF-8, as the programs and the writing-out (shown_text) read it, and
    -- so a database whose server checks that every text is UTF-8: in SQL_ASCII it checks no
    -- byte that a terminal writes.
    IF pg_char_to_encoding('UTF8') <> (SELECT encoding FROM pg_database WHERE datname = current_database()) THEN
        RAISE EXCEPTION E'The load stopped before loading anything: database % is encoded %, and the schema writes out what the terminals wrote (public.shown_text) only in a database encoded UTF8.\nMake one in UTF8 (as a superuser: createdb -E UTF8 -T template0 -O % NEW_DATABASE, with --locale=C.UTF-8 where the server''s own locale is not a UTF-8 one) and load into it.',
            pg_temp.shown_text(quote_ident(current_database())),
            (SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()),
            pg_temp.shown_text(quote_ident(current_user));
    END IF;

    -- A schema owner that is no superuser loads into public as the database's owner; a public
    -- that another role owns (the superuser keeps it, in a cluster upgraded from a server
    -- before 15) it may neither create in nor close. Only a superuser can hand it over.
    SELECT quote_ident(o.rolname) INTO public_owner
      FROM pg_namespace n JOIN pg_roles o ON o.oid = n.nspowner
     WHERE n.nspname = 'public' AND o.oid <> loader AND o.rolname <> 'pg_database_owner'
       AND NOT (SELECT rolsuper FROM pg_roles WHERE oid = loader);
    IF public_owner IS NOT NULL THEN
        RAISE EXCEPTION E'The load stopped before loading anything: schema public of database % is owned by %, not by the database''s owner, so % may neither create in it nor close it to other roles.\nAs a superuser, in this database, run:\n  ALTER SCHEMA public OWNER TO pg_database_owner;\n  REVOKE CREATE ON SCHEMA public FROM PUBLIC;\nand load again (as the database''s owner).',
            pg_temp.shown_text(quote_ident(current_database())), pg_temp.shown_text(public_owner), pg_temp.shown_text(quote_ident(current_user));
    END IF;

    -- In the loading transaction: a transaction that created something before the first step
    -- closed the schema may still commit after this check has read the catalogs. Wait first
    -- for every transaction in this database that holds a transaction id (anything that has
    -- created an object does), so that what it made is here to be seen, or gone. A prepared
    -- transaction (PREPARE TRANSACTION) belongs to no session any more and waits, out of
    -- pg_stat_activity, for whoever commits it: it counts as open all the same. The wait is
    -- within the load's one bound, as its waits for locks are: what is left of it is this
    -- transaction's lock_timeout (db/load.sh, db/lock_wait.sql), and it ends when the bound does.
    waited_until := least(pg_temp.lock_deadline(),
                          to_timestamp(current_setting('ostrel.load_deadline')::numeric / 1000));
    LOOP
        EXIT WHEN current_setting('ostrel.load_closes') = 'on';
        PERFORM pg_stat_clear_snapshot();  -- the sessions as they are now, not as first read
        SELECT string_agg(pg_temp.shown_text(t.what), E'\n  ' ORDER BY t.kind, t.what)
          INTO writing
          FROM (SELECT 1, format('process %s (application %L, role %s)', a.pid, a.application_name,
                                 quote_ident(a.usename))
                  FROM pg_stat_activity a
                 WHERE a.datname = current_database() AND a.pid <> pg_backend_pid() AND a.backend_xid IS NOT NULL
                UNION ALL
                SELECT 2, format('prepared transaction %s (owner %s, prepared %s)', pg_temp.shown_literal(p.gid),
                                 quote_ident(p.owner), to_char(p.prepared, 'YYYY-MM-DD HH24:MI:SS TZ'))
                  FROM pg_prepared_xacts p
                 WHERE p.database = current_database()) AS t (kind, what);
        EXIT WHEN writing IS NULL;
        IF clock_timestamp() >= waited_until THEN
            RAISE EXCEPTION E'The load stopped before loading anything: it waited % for the open transactions in this database, which could still add what the load would run, and they did not end:\n  %\nEnd them (a prepared one with COMMIT PREPARED or ROLLBACK PREPARED, as its owner or a superuser), or load when nobody else writes here, and load again.',
                current_setting('ostrel.load_bound'), writing;
        END IF;
        PERFORM pg_sleep(0.1);
    END LOOP;

    FOR pass IN 1..2 LOOP
        WITH this_database AS (
            SELECT oid, datdba FROM pg_database WHERE datname = current_database()
        ), owned (what, closable) AS (
            SELECT format('%s %s, owned by %s', o.type, o.identity, quote_ident(r.rolname)), false
              FROM pg_shdepend d
              JOIN this_database db ON db.oid = d.dbid
              JOIN pg_roles r ON r.oid = d.refobjid
             CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
             WHERE d.deptype = 'o' AND r.oid <> loader AND NOT r.rolsuper
        ), creators (schema, who, as_owner) AS (
            -- The schema's owner may always grant itself CREATE; pg_database_owner stands for
            -- the database's owner.
            SELECT n.nspname, CASE WHEN g.grantee = 'pg_database_owner'::regrole THEN db.datdba ELSE g.grantee END,
                   g.grantee = 'pg_database_owner'::regrole
              FROM pg_namespace n
             CROSS JOIN this_database db
             CROSS JOIN LATERAL (SELECT a.grantee FROM aclexplode(coalesce(n.nspacl, acldefault('n', n.nspowner))) a
                                  WHERE a.privilege_type = 'CREATE'
                                 UNION SELECT n.nspowner) g
             WHERE n.nspname IN ('public', 'pg_catalog')
        ), creating (what, closable) AS (
            SELECT format('schema %s: %s may create in it%s', quote_ident(c.schema),
                          CASE WHEN c.who = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END,
                          CASE WHEN c.as_owner THEN ' (it owns the database)' ELSE '' END),
                   c.who = 0 AND c.schema = 'public'
              FROM creators c
              LEFT JOIN pg_roles r ON r.oid = c.who
             WHERE c.who = 0 OR (c.who <> loader AND NOT r.rolsuper)
        ), findings AS (
            SELECT * FROM owned UNION ALL SELECT * FROM creating
        )
        -- Names another role chose are written out, never sent to the administrator's terminal.
        SELECT string_agg(pg_temp.shown_text(f.what), E'\n  ' ORDER BY f.what),
               bool_and(f.closable)
          INTO found, only_open
          FROM findings f;

        EXIT WHEN found IS NULL OR pass = 2 OR current_setting('ostrel.load_closes') <> 'on' OR NOT only_open
               OR NOT pg_has_role((SELECT nspowner FROM pg_namespace WHERE nspname = 'public'), 'USAGE');
        -- Only open: close it, and look again (a grant another role made stays, and stops the load).
        BEGIN
            REVOKE CREATE ON SCHEMA public FROM PUBLIC;
        EXCEPTION WHEN lock_not_available THEN  -- bounded by db/lock_wait.sql, run first
            RAISE EXCEPTION E'The load stopped before loading anything: it waited % for a lock that another session holds, to close schema public. End that session, or let it finish, and load again. The sessions that could hold it:\n  %',
                current_setting('lock_timeout'),
                coalesce((SELECT string_agg(holder, E'\n  ') FROM pg_temp.lock_holders(NULL) AS holder), '(none any more)');
        END;
        RAISE NOTICE 'The load closed schema public, where every role could create: it no longer can.';
    END LOOP;
    IF found IS NOT NULL THEN
        RAISE EXCEPTION E'The load stopped before loading anything: the database holds what a role other than % could have planted, which the load would run with its rights:\n  %\nTake each away (or load into a database that holds none) and load again.',
            quote_ident(current_user), found;
    END IF;
END
$check$;
-- The schema's own errors, which follow in the loading transaction, show in full.
\set VERBOSITY default
