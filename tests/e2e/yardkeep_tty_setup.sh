# The set-up of the tests that run stock control on the tty backend inside tmux, on the demo
# rows: a database of their own cloned from the template, the demo files named, a scratch folder,
# and what is left cleaned up at the end. Sourced by those tests with their own arguments
# (SOURCE_DIR PATH/TO/Yardkeep CLUSTER_DIR) after they set `name` (the test's own name) and
# `demo_files` (the files of db/demo to load, without .sql).
set -euo pipefail
src=$(cd "$1" && pwd)
yardkeep=$(realpath "$2")
cluster=${OSTREL_TEST_CLUSTER:-$3}
work=$(mktemp -d)
chmod 755 "$work"
db="tty_${name//-/_}_$$"
pane=yard
runs=0
socket="$name-tty-$$-0"
. "$src/tests/e2e/tmux_terminal.sh"
admin() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$cluster" -p 5432 -U postgres "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  admin -d postgres -c "DROP DATABASE IF EXISTS $db" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

admin -d postgres -c "CREATE DATABASE $db TEMPLATE ostrel_template"
for demo in "${demo_files[@]}"; do
  admin -d "$db" -f "$src/db/demo/$demo.sql" >/dev/null
done
mkdir "$work/home"

# start_yardkeep COLS: Yardkeep at COLS columns in a tmux server of its own. Each run has a
# server of its own: one that was just told to end may still be going, and a new session
# would reach it as it exits.
start_yardkeep() {
  [ "$runs" -eq 0 ] || tmux_ kill-server 2>/dev/null || true
  runs=$((runs + 1))
  socket="$name-tty-$$-$runs"
  tmux_ new-session -d -s "$pane" -x 60 -y 24 \
    "env RFTERM_BACKEND=tty RFTERM_COLS=$1 RFTERM_ROWS=16 OSTREL_HOME=$work/home \
     OSTREL_CONNECTION='host=$cluster;port=5432;dbname=$db;uid=ostrel_terminal' \
     $yardkeep 2>$work/stderr; echo YARDKEEP-EXIT=\$?; sleep 60"
}
