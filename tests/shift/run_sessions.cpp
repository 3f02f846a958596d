/*
 * Builds one script whose parts meet in a table: the trigger stores the session number a run
 * draws, and the view looks it up to give a renamed connection its run's name back.
 */
#include "tests/shift/run_sessions.h"

namespace ostrel::shift {

// The CREATEs are plain, so a second execution in one database fails.
std::string RunSessionsSql() {
    return R"sql(
CREATE TABLE shift_sessions (SessionXID bigint PRIMARY KEY, run text NOT NULL);
CREATE FUNCTION shift_note_session() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.TableName = 'Session' AND current_setting('application_name') LIKE 'shift-t%' THEN
        INSERT INTO shift_sessions VALUES (NEW.LastID, current_setting('application_name'))
            ON CONFLICT DO NOTHING;
    END IF;
    RETURN NEW;
END$$;
CREATE TRIGGER shift_note_session AFTER UPDATE ON tblAutoIDMeta
    FOR EACH ROW EXECUTE FUNCTION shift_note_session();
CREATE VIEW shift_runs AS
SELECT a.pid, coalesce(s.run, a.application_name) AS run, a.state, a.state_change, a.backend_xid,
       a.wait_event_type, a.query
  FROM pg_stat_activity a
  LEFT JOIN shift_sessions s ON a.application_name = 'ostrel session ' || s.SessionXID
 WHERE a.datname = current_database()
   AND (a.application_name LIKE 'shift-t%' OR s.run IS NOT NULL);
)sql";
}

}  // namespace ostrel::shift
