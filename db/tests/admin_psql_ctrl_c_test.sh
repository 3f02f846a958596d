#!/usr/bin/env bash
# ^C at db/admin_psql.sh's prompt, in a terminal (tmux), does what it does at psql's: at an idle
# prompt nothing, during a statement it cancels it; and the session goes on, its errors shown,
# until the administrator leaves it, with psql's own status.
#   admin_psql_ctrl_c_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" ctrl-c
keeper_pack_house
socket="admin-psql-ctrl-c-$$"
pane=admin
. "$src/tests/e2e/tmux_terminal.sh"
trap 'tmux_ kill-server 2>/dev/null || true; cluster_stop "$dir/data" || true; rm -rf "$dir"' EXIT

tmux_ new-session -d -s admin -x 120 -y 40 \
  "cd $src && db/admin_psql.sh -h $dir -p 5432 -U keeper -d ostrel; echo ADMIN-PSQL-EXIT=\$?; sleep 60"
# A line typed, then Enter; a closing ; goes as its byte, which tmux would take for its own.
type_line() {
  tmux_ send-keys -t admin -l "${1%;}"
  [[ $1 != *";" ]] || tmux_ send-keys -t admin -H 3b
  tmux_ send-keys -t admin Enter
}
expect_screen "ostrel=>"
# At the idle prompt, then during a statement.
tmux_ send-keys -t admin C-c
sleep 0.5
type_line "SELECT pg_sleep(30);"
sleep 1
tmux_ send-keys -t admin C-c
expect_screen "canceling statement due to user request"
type_line "SELECT 1/0;"
expect_screen "ERROR:  division by zero"
type_line "SELECT 6 * 7 AS answer;"
expect_screen "42"
type_line '\q'
expect_screen "ADMIN-PSQL-EXIT=0"
echo "^C at the administrator's prompt cancelled the statement, and the session went on"
