#!/usr/bin/env bash
# The tty backend as a person meets it: rfterm_probe runs inside tmux, keys and a framed
# barcode go in with send-keys, and the screen comes back with capture-pane.
#   usage: rfterm_tty_tmux.sh PATH/TO/rfterm_probe
set -euo pipefail
probe=$(realpath "$1")
work=$(mktemp -d)
socket="rfterm-test-$$"
tmux_() { tmux -L "$socket" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  echo "--- screen ---" >&2
  tmux_ capture-pane -t probe -p >&2 2>/dev/null || true
  exit 1
}

# Waits until the pane shows the text (a fixed string), at most about ten seconds.
expect_screen() {
  for _ in $(seq 100); do
    if tmux_ capture-pane -t probe -p | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed '$1'"
}

start_probe() {
  tmux_ new-session -d -s probe -x 60 -y 24 \
    "env RFTERM_BACKEND=tty RFTERM_COLS=20 RFTERM_ROWS=16 RFTERM_PROBE_RESULT=$work/result \
     $probe; echo PROBE-EXIT=\$?; sleep 60"
  expect_screen "[rfterm probe]"
}

start_probe
expect_screen "+--------------------+"   # the border around 20 columns
expect_screen "|20x16               |"

tmux_ send-keys -t probe a
expect_screen "|IN  : a             |"
expect_screen "|TYPE: 4             |"

# A scanner: Ctrl-B, the code, Enter.
tmux_ send-keys -t probe C-b 9400000000017 Enter
expect_screen "|IN  : 9400000000017 |"
expect_screen "|TYPE: 5             |"
expect_screen "|SYMB: 12            |"

# A barcode typed after F2.
tmux_ send-keys -t probe F2
expect_screen "Scan:"
tmux_ send-keys -t probe 'PAL-42' Enter
expect_screen "|IN  : PAL-42        |"
expect_screen "|TYPE: 5             |"

# Function keys come with the terminal's texts.
tmux_ send-keys -t probe Up
expect_screen "|IN  : 21            |"
expect_screen "|TYPE: 2             |"
tmux_ send-keys -t probe F10
expect_screen "|IN  : 10            |"

# Enter and Escape are keys with codes 13 and 27.
tmux_ send-keys -t probe Enter
expect_screen "|IN  : ^M            |"
expect_screen "|TYPE: 4             |"

# A prompt for a whole number refuses letters and the point.
tmux_ send-keys -t probe p
expect_screen "|Qty:                |"
tmux_ send-keys -t probe 1 x 2 . 3 Enter
expect_screen "|IN  : 123           |"

# Widgets: the focused field takes typed text; Tab reaches the button, Enter touches it.
tmux_ send-keys -t probe w
expect_screen "|Label here          |"
tmux_ send-keys -t probe k g Enter
expect_screen "|IN  : kg            |"
expect_screen "|TYPE: 8             |"
expect_screen "|WID : 2             |"
tmux_ send-keys -t probe Tab Enter
expect_screen "|WID : 3             |"
# ... and the popup opens its menu; Down and Enter choose the second item.
tmux_ send-keys -t probe Tab Enter
expect_screen "|           Plums    |"
tmux_ send-keys -t probe Down Enter
expect_screen "|IN  : 2             |"
expect_screen "|TYPE: 7             |"
expect_screen "|    OK     Pears    |"

tmux_ send-keys -t probe .
expect_screen "PROBE-EXIT=0"
grep -qx "error 0" "$work/result" || fail "the probe ended with $(cat "$work/result")"
tmux_ kill-session -t probe

# A hang-up loses the session with error 1 (RFCOMMERROR).
rm -f "$work/result"
start_probe
tmux_ kill-session -t probe
for _ in $(seq 100); do [ -s "$work/result" ] && break; sleep 0.1; done
grep -qx "error 1" "$work/result" || fail "after a hang-up the probe reported '$(cat "$work/result" 2>/dev/null)'"

echo "rfterm tty test: 1 passed, 0 failed"
