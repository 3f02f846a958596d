# shellcheck shell=bash
# Sourced by the tests that run ./dev as a newcomer does: a fresh copy of the checkout (its
# files, nothing built, no development database) in a folder of its own, stopped and removed
# at the end; and the intake run on a script.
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
  copy_checkout "$1" "$copy"
  cd "$copy"
}

# copy_checkout SOURCE_DIR FOLDER: the checkout's files into FOLDER (made), as a clone holds
# them: nothing built, no development database.
copy_checkout() {
  mkdir "$2"
  tar -C "$1" --exclude=./.git --exclude='./build*' --exclude=./var -cf - . | tar -C "$2" -xf -
}

# readme_block README TEXT LANGUAGE: the first fenced block of that language after the first
# line of the README that holds TEXT (an awk pattern), so that a test runs what it says.
readme_block() {
  awk -v text="$2" -v open='```'"$3" '
    done { next }
    !after { after = $0 ~ text; next }
    $0 == open { inside = 1; next }
    inside && /^```/ { done = 1; next }
    inside { print }' "$1"
}

# run_program PROGRAM: the program, 30 columns wide, replays $work/events on the database that
# OSTREL_CONNECTION names and must end well; what it showed is in $work/transcript.
run_program() {
  local status=0
  RFTERM_BACKEND=script RFTERM_SCRIPT="$work/events" RFTERM_TRANSCRIPT="$work/transcript" RFTERM_COLS=30 \
    "$1" </dev/null >"$work/program.out" 2>&1 || status=$?
  [ $status = 0 ] || fail "$(basename "$1") ended with $status: $(cat "$work/program.out")"
}

# run_intake: run_program of the intake ($intake).
run_intake() { run_program "$intake"; }

# stop_copy: the copy's database stopped, and its folder removed where it lies outside the copy
# (in /var/tmp when the server's user could not enter the copy).
stop_copy() {
  [ -x "$copy/dev" ] && (cd "$copy" && ./dev db stop >/dev/null 2>&1) || true
  local data; data=$(cat "$copy/var/db-folder" 2>/dev/null) || return 0
  case $data in "$work"/*) ;; /*) rm -rf "$data" ;; esac
}

# break_load / mend_load: the last schema file fails halfway through the load, and is mended.
break_load() {
  last_schema=$(ls db/[0-9]*.sql | tail -n 1)
  cp "$last_schema" "$work/last.sql"
  echo "SELECT no_such_function();" >>"$last_schema"
}
mend_load() { cp "$work/last.sql" "$last_schema"; }
