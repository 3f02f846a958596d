-- Run last in a tool's transaction, before its commit (psql variable tool_xact: a file of the
-- tool's folder): writes the transaction's id, or an empty line where it wrote nothing, so that
-- where the tool's psql is ended before it hears the commit's answer the tool asks the server
-- whether it committed (db/tool_guard.sh, tool_psql_ended).
SELECT pg_catalog.pg_current_xact_id_if_assigned() \g (format=unaligned tuples_only=on) :tool_xact
