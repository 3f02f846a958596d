-- refuse_planted_objects(): the first step of every administrator's tool that runs on a loaded
-- database (the grants file, the data rules, growing, CatchUpAutoIDs, the administrator's psql of
-- ./dev). PostgreSQL picks a function or operator by the best match over every schema it
-- searches, so a format(text, text) that another role made in public would run with the
-- administrator's rights in place of the built-in one. The load makes sure nobody else may
-- create where the administrator's statements look (db/load_check.sql), but what a transaction
-- held back (a prepared one, say) shows only when it commits. So the tools look before they
-- call: with only the catalogs on the caller's path, this stops, naming each object, when
-- anything in public, dbo or pg_catalog is owned by a role other than the caller, the schema's
-- owner or a superuser. Names are written out as shown_text writes them.
-- Call it by its schema, on the catalogs' path alone:
--   SET search_path = pg_catalog; SELECT public.refuse_planted_objects();
CREATE FUNCTION public.refuse_planted_objects()
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog
AS $$
DECLARE
    schema_owner constant oid := (SELECT relowner FROM pg_class WHERE oid = 'public.tblitems'::regclass);
    found text;
BEGIN
    SELECT string_agg(format('%s %s, owned by %s', o.type, public.shown_text(o.identity),
                             public.shown_text(quote_ident(r.rolname))), E'\n  ' ORDER BY o.type, o.identity)
      INTO found
      FROM pg_shdepend d
      JOIN pg_roles r ON r.oid = d.refobjid
     CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o
     WHERE d.dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
       AND d.refclassid = 'pg_authid'::regclass AND d.deptype = 'o'
       AND o.schema IN ('public', 'dbo', 'pg_catalog')
       AND NOT r.rolsuper AND r.rolname <> current_user AND r.oid IS DISTINCT FROM schema_owner;
    IF found IS NOT NULL THEN
        RAISE EXCEPTION E'stopped before running anything: where the administrator''s statements look for what they run, the database holds what a role other than % or a superuser made, which they would run with the administrator''s rights:\n  %',
            public.shown_text(quote_ident(current_user)), found
            USING HINT = 'Look at each (it may be planted code), drop it as a superuser, and run this again.';
    END IF;
END
$$;
