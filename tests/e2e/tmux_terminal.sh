# A program on the tty backend as a person meets it: it runs inside tmux, keys and a framed
# barcode go in with send-keys, and the screen comes back with capture-pane. Sourced by the
# tests that drive a terminal so; they set `socket` (tmux's server) and `pane` (the session)
# before they call these.

tmux_() { tmux -L "$socket" "$@"; }

fail() {
  echo "FAILED: $*" >&2
  echo "--- screen ---" >&2
  tmux_ capture-pane -t "$pane" -p >&2 2>/dev/null || true
  exit 1
}

# Waits until the pane shows the text (a fixed string), at most about ten seconds.
expect_screen() {
  for _ in $(seq 100); do
    if tmux_ capture-pane -t "$pane" -p | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed '$1'"
}

# Waits until the pane shows every one of the texts at once.
expect_all() {
  local screen text missing
  for _ in $(seq 100); do
    screen=$(tmux_ capture-pane -t "$pane" -p)
    missing=
    for text in "$@"; do grep -qF -- "$text" <<<"$screen" || { missing=$text; break; }; done
    [ -z "$missing" ] && return 0
    sleep 0.1
  done
  fail "the screen never showed '$missing'"
}

# Waits until the pane shows the lines given one under the other (each a whole line).
expect_block() {
  local block screen
  block=$(printf '%s\n' "$@")
  for _ in $(seq 100); do
    screen=$(tmux_ capture-pane -t "$pane" -p)
    [[ $'\n'"$screen"$'\n' == *$'\n'"$block"* ]] && return 0
    sleep 0.1
  done
  fail "the screen never showed these lines: $(printf '\n%s' "$@")"
}

# Sends keys in as few calls as they allow: Escape goes alone, with a pause after it, so
# that it is not taken for the start of another key's sequence; a scan is the scanner's
# framing around its data; type:TEXT is TEXT typed a key at a time.
send_keys() {
  local keys=() key
  for key in "$@"; do
    case "$key" in
      scan:*) keys+=(C-b "${key#scan:}" Enter) ;;
      type:*) tmux_ send-keys -t "$pane" -- "${keys[@]}"; keys=()
              tmux_ send-keys -t "$pane" -l -- "${key#type:}" ;;
      Escape)
        tmux_ send-keys -t "$pane" -- "${keys[@]}" Escape
        keys=()
        sleep 0.1 ;;
      *) keys+=("$key") ;;
    esac
  done
  [ ${#keys[@]} -eq 0 ] || tmux_ send-keys -t "$pane" -- "${keys[@]}"
}
