# shellcheck shell=bash
# Sourced by the tests that run ./dev as a newcomer does: a fresh copy of the checkout (its
# files, nothing built, no development database) in a folder of its own, stopped and removed
# at the end.
#   fresh_checkout SOURCE_DIR   sets work (the folder) and copy (the checkout in it), and
#                               enters the copy

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

fresh_checkout() {
  work=$(mktemp -d /tmp/ostrel-dev-start-XXXXXX)
  chmod 755 "$work"   # the server's own user reaches the copy's var/ as it would a clone's
  copy=$work/checkout
  trap 'stop_copy; rm -rf "$work"' EXIT
  mkdir "$copy"
  tar -C "$1" --exclude=./.git --exclude='./build*' --exclude=./var -cf - . | tar -C "$copy" -xf -
  cd "$copy"
}

stop_copy() { [ -x "$copy/dev" ] && (cd "$copy" && ./dev db stop >/dev/null 2>&1) || true; }

# break_load / mend_load: the last schema file fails halfway through the load, and is mended.
break_load() {
  last_schema=$(ls db/[0-9]*.sql | tail -n 1)
  cp "$last_schema" "$work/last.sql"
  echo "SELECT no_such_function();" >>"$last_schema"
}
mend_load() { cp "$work/last.sql" "$last_schema"; }
