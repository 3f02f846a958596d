#!/usr/bin/env bash
# The newcomer's path, as the README gives it: `./dev db start` in a fresh copy of the checkout
# (the same script, the same roles and sign-in rules, the schema loaded as ./dev loads it), then
# the intake signs in against that database as the terminals' role and receives a bin. First,
# a load that fails: the start says so and fails, and leaves nothing that a later start would
# call running.
#   dev_db_start.sh SOURCE_DIR OSTREL_INTAKE
set -euo pipefail
src=$1 intake=$2
. "$(dirname "$0")/fresh_checkout.sh"
fresh_checkout "$src"

# A schema file that fails halfway through the load.
break_load
if ./dev db start >"$work/out" 2>&1; then fail "a failed load was reported as a start: $(cat "$work/out")"; fi
grep -q 'could not be loaded' "$work/out" || fail "the failed load said: $(cat "$work/out")"
grep -q 'no_such_function' "$work/out" || fail "the failed load did not say what failed: $(cat "$work/out")"
status=$(./dev db status || true)
[ "$status" = stopped ] || fail "after a failed load the database is '$status', not stopped"

# The file mended, the next start loads everything from nothing.
mend_load
./dev db start >"$work/out" 2>&1 || fail "./dev db start: $(cat "$work/out")"
grep -q '^Development database running' "$work/out" || fail "./dev db start said: $(cat "$work/out")"
[ "$(./dev db start)" = "Development database already running." ] || fail "a second start did not find it running"

# The programs' role is the one of var/dev-settings.env, and it is no superuser. Sourced, the
# file points the programs started from this shell at the database.
. var/dev-settings.env
[ "$(./dev db psql -Atc 'SELECT rolsuper FROM pg_roles WHERE rolname = current_user')" = f ] ||
  fail "the programs' role is a superuser"

# The intake's walk of db/demo/03_receivals.sql, cut short: receival RCV00003 at Coolroom 1,
# bin 000201 of Tamsin Orchards weighed at 350, validated; "." leaves the program.
cat >"$work/events" <<'EVENTS'
text pack42
key 1
fkey 24
fkey 24
key ENTER
key 3
scan CODE_128 X101106000201
text 350
key .
key 1
key x
key .
EVENTS
run_intake
for line in '|Receival number is: RCV00003  |' '|Total Bin Weight: 350         |'; do
  grep -qF -- "$line" "$work/transcript" || fail "the screen never showed '$line' (transcript: $work/transcript)"
done
bin=$(./dev db psql -Atc "SELECT ReceivalNum || ' ' || OtherCode || ' ' || ItemWeight FROM v_ReceivalBins
                          WHERE OtherCode = '000201'")
[ "$bin" = "RCV00003 000201 350" ] || fail "the bin on file is '$bin'"
./dev db check >"$work/check" || fail "the data rules: $(cat "$work/check")"

# A reset loads the demo anew and keeps the password: the intake, with the settings this shell
# read before it, signs in again.
./dev db reset >"$work/out" 2>&1 || fail "./dev db reset: $(cat "$work/out")"
[ "$(./dev db psql -Atc "SELECT count(*) FROM v_ReceivalBins WHERE OtherCode = '000201'")" = 0 ] ||
  fail "the reset kept the bin received"
printf 'text pack42\nkey .\n' >"$work/events"
run_intake
grep -qF -- '1 - New Receival' "$work/transcript" || fail "after the reset the main menu never showed"
echo "PASS ./dev db start, and the intake on it"
