#!/usr/bin/env bash
# A password set with OstrelUserPassword signs a terminal in. On a cluster of the test's own, the
# schema's owner `keeper` (no superuser) loads the schema and the demo rows (sign-in on, the user
# demo) and sets demo's password with the command, naming the user in other letters' case; the
# intake, signed in as the terminals' role, then takes that password and refuses the demo's
# old one; so with a password typed at a terminal. The terminals' role cannot set a password.
#   user_password_sign_in.sh SOURCE_DIR OSTREL_USER_PASSWORD OSTREL_INTAKE
set -euo pipefail
src=$(cd "$1" && pwd) tool=$2 intake=$3
. "$src/db/tests/role_cluster.sh"
. "$src/tests/e2e/fresh_checkout.sh"
role_cluster "$src" user-password
work=$dir

admin -d postgres -c "CREATE ROLE keeper LOGIN CREATEROLE"
admin -d postgres -c "CREATE DATABASE ostrel OWNER keeper"
export PGHOST=$dir PGPORT=5432 PGDATABASE=ostrel
PGUSER=keeper "$src/db/load.sh" --demo --terminal-role "$role" -d ostrel >"$work/out" 2>&1 ||
  fail "the load: $(cat "$work/out")"
[ "$(admin -d ostrel -c "SELECT JAZSignIn || DefJazUser FROM tblSharedGlobal")" = 1demo ] ||
  fail "the demo rows do not switch sign-in on for demo"

password="o'k 7 pw"
status=0
printf '%s\n' "$password" | PGUSER=$role "$tool" demo >"$work/out" 2>"$work/err" || status=$?
[ $status = 2 ] && grep -qF 'permission denied for table tblusers' "$work/err" ||
  fail "the terminals' role set a password (exit $status: $(cat "$work/out" "$work/err"))"

printf '%s\n' "$password" | PGUSER=keeper "$tool" DEMO >"$work/out" 2>"$work/err" ||
  fail "OstrelUserPassword ended with $?: $(cat "$work/err")"
[ "$(cat "$work/out")" = "Password set for user demo." ] && [ ! -s "$work/err" ] ||
  fail "OstrelUserPassword said: $(cat "$work/out" "$work/err")"

export OSTREL_CONNECTION="host=$dir;port=5432;dbname=ostrel;uid=$role"
printf 'text "%s"\nkey .\n' "$password" >"$work/events"
run_intake
grep -qF -- '1 - New Receival' "$work/transcript" ||
  fail "the intake did not sign in with the password set (transcript: $(cat "$work/transcript"))"

# At a terminal it asks twice, and nothing typed shows. It ends by itself should the test stop.
typed=tty-pw-9
tmux_() { tmux -L "ostrel-user-password-$$" "$@"; }
tmux_ new-session -d -x 80 -y 8 -s set \
  "PGUSER=keeper timeout --foreground 30 '$tool' demo; echo \"exit \$?\"; sleep 5"
shows() {
  for _ in $(seq 100); do
    tmux_ capture-pane -t set -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the terminal never showed '$1': $(tmux_ capture-pane -t set -p)"
}
shows 'New password for user demo:'
tmux_ send-keys -t set -l "$typed" && tmux_ send-keys -t set Enter
shows 'Again:'
tmux_ send-keys -t set -l "$typed" && tmux_ send-keys -t set Enter
shows 'exit 0'
screen=$(tmux_ capture-pane -t set -p)
tmux_ kill-server 2>/dev/null || true
grep -qF 'Password set for user demo.' <<<"$screen" && ! grep -qF "$typed" <<<"$screen" ||
  fail "at a terminal: $screen"
printf 'text %s\nkey .\n' "$typed" >"$work/events"
run_intake
grep -qF -- '1 - New Receival' "$work/transcript" ||
  fail "the intake did not sign in with the password typed at a terminal (transcript: $(cat "$work/transcript"))"

printf 'text pack42\n' >"$work/events"
run_intake
grep -qF 'Incorrect password !' "$work/transcript" ||
  fail "the demo's old password still signs in (transcript: $(cat "$work/transcript"))"
echo "PASS a password set with OstrelUserPassword signs the intake in, and the old one no longer does"
