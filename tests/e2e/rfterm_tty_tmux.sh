#!/usr/bin/env bash
# The tty backend as a person meets it: rfterm_probe runs inside tmux, keys and a framed
# barcode go in with send-keys, and the screen comes back with capture-pane. The tables of
# prompt and menu rules (the same cases the script backend's tests run) are typed at the
# probe's prompts and menus one case at a time.
#   usage: rfterm_tty_tmux.sh PATH/TO/rfterm_probe PATH/TO/prompt_rules.txt PATH/TO/menu_rules.txt
set -euo pipefail
probe=$(realpath "$1")
rules=$(realpath "$2")
menu_rules=$(realpath "$3")
work=$(mktemp -d)
socket="rfterm-test-$$"
pane=probe
. "$(dirname "$0")/tmux_terminal.sh"
cleanup() { tmux_ kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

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

# A line that runs past the right edge shows the mark in its last cell, drawn bold and
# reversed; the next line of that row, which fits, takes it away.
tmux_ send-keys -t probe C-b 94000000000171234567 Enter
expect_screen "|IN  : 9400000000017>|"
tmux_ capture-pane -t probe -p -e | grep -qF $'9400000000017\e[1;7m>' || fail "the mark is not drawn bold and reversed"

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

# A prompt for a whole number refuses letters and the point. The key that asked for it was a
# choice the program took: the help line holds no typed text.
tmux_ send-keys -t probe p
expect_all "|Qty:                |" "F2 scan  Tab/Enter widgets"
tmux_ send-keys -t probe 1 x 2 . 3 Enter
expect_screen "|IN  : 123           |"

# The prompt rules: each case's keys at a prompt of its length and flags.
row() { printf '|%-20s|' "$1"; }
case_number=0
while read -r -a words; do
  [ ${#words[@]} -eq 0 ] || [[ ${words[0]} == \#* ]] && continue
  # LENGTH FLAGS : KEYS... : ANSWER TYPE
  n=${#words[@]}
  length=${words[0]} flags=${words[1]} answer=${words[n-2]} type=${words[n-1]}
  [ "${words[2]}" = ":" ] && [ "${words[n-3]}" = ":" ] || fail "not a rule case: ${words[*]}"
  case_number=$((case_number + 1))
  # "r" and the prompt's length and flags, then the case's keys: the terminal holds keys
  # typed ahead, as a person's. The rule's number tells this case's answer from the last.
  send_keys r "$length $flags" Enter "${words[@]:3:n-6}"
  expect_all "$(row "Rule $case_number: $length $flags")" "$(row "IN  : $answer")" "$(row "TYPE: $type")"
done <"$rules"
[ "$case_number" -ge 10 ] || fail "only $case_number prompt rule cases in $rules"

# The menu rules: each case's keys at a menu of its number of items.
case_number=0
while read -r -a words; do
  [ ${#words[@]} -eq 0 ] || [[ ${words[0]} == \#* ]] && continue
  # ITEMS : KEYS... : ITEM
  n=${#words[@]}
  items=${words[0]} item=${words[n-1]}
  [ "${words[1]}" = ":" ] && [ "${words[n-2]}" = ":" ] || fail "not a menu rule case: ${words[*]}"
  case_number=$((case_number + 1))
  send_keys n "$items" Enter "${words[@]:2:n-4}"
  expect_all "$(row "Menu $case_number: $items")" "$(row "ITEM: $item")"
done <"$menu_rules"
[ "$case_number" -ge 10 ] || fail "only $case_number menu rule cases in $menu_rules"

# Widgets: the screen opens on its field, which nobody focused: typing goes into it, as a
# login's password does, and Enter sends it. Tab reaches the button, Enter touches it.
tmux_ send-keys -t probe w
expect_screen "|Label here          |"
tmux_ send-keys -t probe p a c k 4 2 Enter
expect_screen "|IN  : pack42        |"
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
# Drawn anew, the screen opens on its field again; Esc leaves it and a key is a key.
tmux_ send-keys -t probe w
expect_screen "|Label here          |"
tmux_ send-keys -t probe Escape
sleep 0.1
tmux_ send-keys -t probe x
expect_screen "|IN  : x             |"
expect_screen "|TYPE: 4             |"
expect_screen "|WID : -1            |"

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
