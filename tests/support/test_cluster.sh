#!/usr/bin/env bash
# Starts or stops the throw-away cluster of one test run.
#   test_cluster.sh start DIR SOURCE_DIR [durable]
#                                          fresh cluster in DIR, schema loaded into ostrel_template
#                                          by the superuser, as an administrator loads it, and
#                                          the programs' role ostrel_terminal granted what a
#                                          terminal's role is (db/terminal_role.sql);
#                                          durable: it flushes to the disk (see cluster_start)
#   test_cluster.sh stop DIR               stops it and removes DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pgcluster.sh"

cmd=$1 dir=$2
case "$cmd" in
  start)
    src=$3 durability=${4:-}
    cluster_stop "$dir/data" 2>/dev/null || true
    rm -rf "$dir"
    owned_dir "$dir"
    chmod 755 "$dir"
    cluster_init "$dir/data"
    cluster_start "$dir/data" "$dir" "$dir/server.log" "$durability"
    psql=(psql -X -q -h "$dir" -p 5432 -U postgres)
    "${psql[@]}" -d postgres -c "CREATE ROLE ostrel_terminal LOGIN" -c "CREATE DATABASE ostrel_template"
    "$src/db/load.sh" --terminal-role ostrel_terminal -h "$dir" -p 5432 -U postgres -d ostrel_template
    # Nobody may stay connected to a template while tests clone it.
    "${psql[@]}" -d postgres -c "ALTER DATABASE ostrel_template WITH ALLOW_CONNECTIONS false"
    ;;
  stop)
    cluster_stop "$dir/data" || true
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop DIR [SOURCE_DIR [durable]]" >&2; exit 2 ;;
esac
