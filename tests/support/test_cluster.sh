#!/usr/bin/env bash
# Starts or stops a throw-away cluster.
#   test_cluster.sh start DIR SOURCE_DIR [durable]
#                                          fresh cluster in DIR, schema loaded into ostrel_template
#                                          by the superuser, as an administrator loads it, and
#                                          the programs' role ostrel_terminal granted what a
#                                          terminal's role is (db/terminal_role.sql);
#                                          durable: it flushes to the disk (see cluster_start)
#   test_cluster.sh stop DIR               stops it and removes DIR
#   test_cluster.sh run-start DIR SOURCE_DIR
#   test_cluster.sh run-stop DIR           the same for the ctest run that calls them (see below)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pgcluster.sh"

start() {
  local dir=$1 src=$2 durability=${3:-}
  cluster_stop "$dir/data" 2>/dev/null || true
  rm -rf "$dir"
  owned_dir "$dir"
  chmod 755 "$dir"
  cluster_init "$dir/data"
  cluster_start "$dir/data" "$dir" "$dir/server.log" "$durability"
  local psql=(psql -X -q -h "$dir" -p 5432 -U postgres)
  "${psql[@]}" -d postgres -c "CREATE ROLE ostrel_terminal LOGIN" -c "CREATE DATABASE ostrel_template"
  "$src/db/load.sh" --terminal-role ostrel_terminal -h "$dir" -p 5432 -U postgres -d ostrel_template
  # Tables and sequences that a test makes for the layer under test (the superuser makes them)
  # are the terminals' to write, as an administrator would grant them; the schema's own keep
  # the grants of db/terminal_role.sql.
  "${psql[@]}" -d ostrel_template \
    -c "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO ostrel_terminal" \
    -c "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE ON SEQUENCES TO ostrel_terminal"
  # Nobody may stay connected to a template while tests clone it.
  "${psql[@]}" -d postgres -c "ALTER DATABASE ostrel_template WITH ALLOW_CONNECTIONS false"
}

stop() {
  cluster_stop "$1/data" || true
  rm -rf "$1"
}

# ---- One ctest run at a time on a build folder's cluster -----------------------------------
# CTest runs the fixture's start and stop as two processes of its own, so the run is the ctest
# process that is their parent. DIR.owner names the run that owns the cluster (its process id
# and start time, which tell it from a later process given the same id). A second run's start
# refuses while the owner lives, and its stop leaves the cluster alone; an owner that is gone
# (a run killed before its stop) hands the cluster to the next run.

# The process's start time, in clock ticks since boot; nothing when it is gone.
process_start() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # Fields from the third on: the name before them, between brackets, may hold spaces.
  read -ra fields <<<"${stat##*) }"
  echo "${fields[19]}"
}

# Locks DIR.owner for the rest of the script and sets `run` (this run), `owner` (the run that
# owns the cluster, empty for none) and `owner_lives`. The run that stops the cluster removes
# the file: a run that waited on the lock of the file removed takes the one now at that name.
read_owner() {
  owner_file=$1.owner
  while :; do
    exec 9<>"$owner_file"
    flock 9
    [ /proc/self/fd/9 -ef "$owner_file" ] && break
    exec 9>&-
  done
  run="$PPID $(process_start "$PPID")"
  owner=$(cat "$owner_file")
  owner_lives=0
  if [ -n "$owner" ] && [ "$(process_start "${owner%% *}")" = "${owner#* }" ]; then owner_lives=1; fi
}

run_start() {
  local dir=$1 src=$2
  read_owner "$dir"
  if [ "$owner_lives" = 1 ] && [ "$owner" != "$run" ]; then
    echo "Another test run (ctest, process ${owner%% *}) is using this build folder's test cluster" \
         "($dir). Wait until it has ended, or run the tests from another build folder." >&2
    exit 1
  fi
  echo "$run" >"$owner_file"
  exec 9>&-  # the server would inherit the lock and hold it for its life
  start "$dir" "$src"
}

run_stop() {
  local dir=$1
  read_owner "$dir"
  if [ "$owner_lives" = 1 ] && [ "$owner" != "$run" ]; then
    echo "Test cluster $dir left running: it belongs to the test run of process ${owner%% *}."
    exit 0
  fi
  stop "$dir"
  rm -f "$owner_file"
}

cmd=${1:-}
case "$cmd" in
  start) start "$2" "$3" "${4:-}" ;;
  stop) stop "$2" ;;
  run-start) run_start "$2" "$3" ;;
  run-stop) run_stop "$2" ;;
  *) echo "usage: $0 start|stop|run-start|run-stop DIR [SOURCE_DIR [durable]]" >&2; exit 2 ;;
esac
