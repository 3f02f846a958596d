#!/usr/bin/env bash
# Where `./dev`'s database lives, on a fresh copy of the checkout run as root: a checkout that
# the server's user cannot enter keeps its data in /var/tmp, named in var/db-folder. Once
# started, the folder stays where it is when the permissions change (the checkout's parent
# opened up later): status, start and stop find the running server, and none of them
# complains that the server's user cannot enter the checkout. A reset settles the folder anew
# and leaves nothing behind.
#   dev_db_folder.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/fresh_checkout.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: only root's server runs as another user"; exit 77; }
fresh_checkout "$1"
. tests/support/pgcluster.sh

# no_complaint NAME FILE: the output holds no word of a folder the server's user cannot enter.
no_complaint() {
  ! grep -q 'could not change directory' "$2" || fail "$1 said: $(cat "$2")"
}

chmod 700 "$work"   # the server's user cannot enter the checkout
./dev db start >"$work/out" 2>&1 || fail "./dev db start: $(cat "$work/out")"
no_complaint "the start" "$work/out"
data=$(sed -n 's/^host=//p' var/pg_service.conf)   # the data folder, which holds the socket
[ "$(cat var/db-folder)" = "$data" ] || fail "var/db-folder does not name the data folder $data"
[[ $data == /var/tmp/ostrel-dev-* ]] || fail "the data folder of a checkout postgres cannot enter is $data"
cluster_running "$data" || fail "no server runs in $data"

chmod 711 "$work"   # now it can: the running server's folder stays the one named
status=$(./dev db status 2>&1) || fail "with the server running, status said '$status'"
[ "$status" = "running (socket $data)" ] || fail "status said: $status"
./dev db start >"$work/out" 2>&1 || fail "./dev db start: $(cat "$work/out")"
[ "$(cat "$work/out")" = "Development database already running." ] || fail "a second start said: $(cat "$work/out")"
./dev db stop >"$work/out" 2>&1 || fail "./dev db stop: $(cat "$work/out")"
no_complaint "the stop" "$work/out"
! cluster_running "$data" || fail "./dev db stop left the server in $data running"
[ "$(./dev db status || true)" = stopped ] || fail "after the stop status is not stopped"

# A reset makes the cluster anew where the server's user reaches it now, and removes the old.
./dev db reset >"$work/out" 2>&1 || fail "./dev db reset: $(cat "$work/out")"
no_complaint "the reset" "$work/out"
[ "$(cat var/db-folder)" = "$PWD/var/pg" ] || fail "after the reset the data folder is $(cat var/db-folder)"
[ ! -e "$data" ] || fail "the reset left $data behind"
./dev db status >/dev/null || fail "after the reset the database is stopped"
echo "PASS ./dev db finds its database where it started it"
