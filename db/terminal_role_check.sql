-- Whether the role that psql's variable terminal_role names may be the terminals' role, before
-- anything is granted or taken back: run by db/terminal_role.sql, and by db/load.sh before it
-- loads anything. Its password sits on every terminal host, and the grants give it, and every
-- role that is a member of it, what the programs write; taking back its footprint takes back
-- what it holds. So it must be a role of its own: one that signs in (LOGIN), none of the
-- server's predefined roles (pg_*, whose members would write the pack-house's tables), with no
-- member and a member of no role, neither the schema's owner (the role running this, or the
-- owner of the schema's tables) nor the database's, and no superuser nor any attribute beyond
-- LOGIN. Otherwise it stops, naming each reason. Runs on the catalogs alone.
SET search_path = pg_catalog;
\if :{?terminal_role}
\else
DO $$ BEGIN RAISE EXCEPTION 'the terminals'' role is not named: run this file with -v terminal_role=ROLE'; END $$;
\endif
SELECT set_config('ostrel.terminal_role', :'terminal_role', false) \g /dev/null
DO $$
DECLARE
    terminal constant text := current_setting('ostrel.terminal_role');
    r pg_roles;
    found text[] := '{}';
    named text;
BEGIN
    SELECT * INTO r FROM pg_roles WHERE rolname = terminal;
    IF r.oid IS NULL THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: it does not exist',
            pg_temp.shown_text(quote_ident(terminal))
            USING HINT = 'Make it first, as a superuser: CREATE ROLE ... LOGIN PASSWORD ''...'' (ADMINISTRATION.md, Install, step 2).';
    END IF;
    IF r.rolname ~ '^pg_' THEN
        found := found || 'it is one of the server''s predefined roles (pg_*), which other roles are made members of'::text;
    END IF;
    IF NOT r.rolcanlogin THEN
        found := found || 'it cannot log in (NOLOGIN): it is a group of roles, not one the terminals sign in as'::text;
    END IF;
    IF r.rolsuper THEN
        found := found || 'it is a superuser'::text;
    END IF;
    SELECT string_agg(attribute, ', ') INTO named
      FROM (VALUES (r.rolcreaterole, 'CREATEROLE'), (r.rolcreatedb, 'CREATEDB'), (r.rolreplication, 'REPLICATION'),
                   (r.rolbypassrls, 'BYPASSRLS')) AS a (held, attribute)
     WHERE a.held;
    IF named IS NOT NULL THEN
        found := found || format('it has %s', named);
    END IF;
    IF r.oid = (SELECT oid FROM pg_roles WHERE rolname = current_user)
       OR r.oid = (SELECT c.relowner FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                    WHERE n.nspname = 'public' AND c.relname = 'tblitems' AND c.relkind = 'r') THEN
        found := found || 'it is the schema''s owner'::text;
    END IF;
    IF r.oid = (SELECT datdba FROM pg_database WHERE datname = current_database()) THEN
        found := found || 'it owns the database'::text;
    END IF;
    SELECT string_agg(quote_ident(g.rolname), ', ' ORDER BY g.rolname) INTO named
      FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
     WHERE m.member = r.oid;
    IF named IS NOT NULL THEN
        found := found || format('it is a member of %s', named);
    END IF;
    SELECT string_agg(format('role %s is a member of it', quote_ident(g.rolname)), '; ' ORDER BY g.rolname) INTO named
      FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.member
     WHERE m.roleid = r.oid;
    IF named IS NOT NULL THEN
        found := found || named;
    END IF;
    IF cardinality(found) > 0 THEN
        RAISE EXCEPTION 'stopped before granting the terminals'' role %: % (nothing was granted or taken back)',
            pg_temp.shown_text(quote_ident(terminal)), pg_temp.shown_text(array_to_string(found, '; '))
            USING HINT = 'The terminals sign in as a role of their own, made for them: CREATE ROLE ... LOGIN PASSWORD ''...'' (ADMINISTRATION.md, Install, step 2), a member of no role and with no members.';
    END IF;
END
$$;
