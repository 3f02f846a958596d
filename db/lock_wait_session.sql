-- Run first by a session that db/lock_wait.sh's watch bounds (and by the watch's own, to say
-- that it is open): writes the session's process and when it started, as it reads them itself,
-- to the file that psql's variable lock_wait_session names. The watch knows the session by
-- these two alone: any role may take another session's application name, none its process.
SELECT a.pid, EXTRACT(epoch FROM a.backend_start)
  FROM pg_catalog.pg_stat_activity a
 WHERE a.pid OPERATOR(pg_catalog.=) pg_catalog.pg_backend_pid()
\g (format=unaligned tuples_only=on fieldsep=' ') :lock_wait_session
