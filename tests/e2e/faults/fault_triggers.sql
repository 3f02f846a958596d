-- Faults for the fault runner, put into a scenario's database after its own rows. Every
-- statement that writes a table counts one (ostrel_fault_writes), whatever it writes; the
-- statement whose count is ostrel_fault.at meets ostrel_fault.kind:
--   fail    the statement is refused
--   drop    the connection ends during the statement
--   commit  its transaction is refused at COMMIT (a deferred failure)
-- With no row in ostrel_fault the statements are only counted.
CREATE SEQUENCE ostrel_fault_writes;
CREATE TABLE ostrel_fault (kind text NOT NULL, at bigint NOT NULL);

CREATE FUNCTION ostrel_fault_step() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    n bigint := nextval('ostrel_fault_writes');
    f ostrel_fault;
BEGIN
    SELECT * INTO f FROM ostrel_fault WHERE at = n;
    IF f.kind = 'fail' THEN
        RAISE EXCEPTION 'injected fault: write % (% on %) refused', n, TG_OP, TG_TABLE_NAME;
    ELSIF f.kind = 'drop' THEN
        PERFORM pg_terminate_backend(pg_backend_pid());
        PERFORM pg_sleep(10);
    ELSIF f.kind = 'commit' THEN
        PERFORM set_config('ostrel.fault_at_commit', 'on', true);
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION ostrel_fault_at_commit() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('ostrel.fault_at_commit', true) = 'on' THEN
        RAISE EXCEPTION 'injected fault: refused at commit';
    END IF;
    RETURN NULL;
END $$;

DO $$
DECLARE
    t regclass;
BEGIN
    FOR t IN SELECT c.oid::regclass FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace
             WHERE s.nspname = 'public' AND c.relkind = 'r' AND c.relname NOT LIKE 'ostrel_fault%'
    LOOP
        EXECUTE format('CREATE TRIGGER ostrel_fault_step BEFORE INSERT OR UPDATE OR DELETE ON %s '
                       'FOR EACH STATEMENT EXECUTE FUNCTION ostrel_fault_step()', t);
        EXECUTE format('CREATE CONSTRAINT TRIGGER ostrel_fault_at_commit AFTER INSERT OR UPDATE OR DELETE ON %s '
                       'DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ostrel_fault_at_commit()', t);
    END LOOP;
END $$;
