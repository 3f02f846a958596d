# shellcheck shell=bash
# Sourced by the administrator's tools (db/admin_psql.sh, db/check.sh, db/grow/grow.sh,
# db/load.sh): however a tool ends (its status, ^C, SIGTERM, SIGHUP or its terminal closed, or
# SIGKILL, which no trap sees), within a few seconds none of its processes is left (its psql,
# the watch's psql and watcher of db/lock_wait.sh, its filters), so none of its sessions stays
# open, and its folder is gone.
#   tool_guard_start   sets work (the tool's own folder) and starts the guard: a process that
#                      ignores the signals that end the tool, and once the tool is gone ends
#                      every process that carries the tool's mark (OSTREL_TOOL_RUN, which every
#                      process the tool starts inherits) and removes the folder. On its own
#                      exit the tool does the same at once.
#   tool_psql_ended STATUS WHAT CONNECTION...
#                      where the tool's psql ended by a signal (STATUS above 128: killed), says
#                      so on standard error, and whether the work was kept: its transaction's
#                      id, which db/tool_xact.sql wrote last before the commit, as the server
#                      tells it, once the session is gone. True (0) where psql was so ended;
#                      tool_kept is then yes where the work was kept.
# The server ends a session whose psql is gone within a second even while it waits or runs a
# statement (client_connection_check_interval), not only at its next read from psql.
export PGOPTIONS="${PGOPTIONS:-} -c client_connection_check_interval=1000"

# The processes that carry MARK in OSTREL_TOOL_RUN (marks of the tools within each other,
# comma-separated), the one asking and its forebears left out (known by the numbers /proc gives
# them); each by the number kill takes.
tool_guard_marked() {
  perl -e '
    my ($mark) = @ARGV;
    my %spared;
    for (my $pid = readlink "/proc/self"; $pid && $pid > 1 && !$spared{$pid};) {
      $spared{$pid} = 1;
      open my $status, "<", "/proc/$pid/status" or last;
      ($pid) = map { /^PPid:\s*(\d+)/m ? $1 : () } do { local $/; <$status> };
    }
    opendir my $proc, "/proc" or exit;
    for my $pid (grep { /^\d+$/ && !$spared{$_} } readdir $proc) {
      open my $env, "<", "/proc/$pid/environ" or next;
      local $/ = "\0";
      while (my $entry = <$env>) {
        chomp $entry;
        next unless $entry =~ /^OSTREL_TOOL_RUN=(.*)$/s;
        last unless grep { $_ eq $mark } split /,/, $1;
        # The number kill takes: its own in the innermost PID namespace, this one.
        open my $status, "<", "/proc/$pid/status" or last;
        my ($own) = map { /^NSpid:.*?(\d+)\s*$/m ? $1 : () } do { local $/; <$status> };
        print(($own // $pid) . "\n");
        last;
      }
    }' "$1"
}

# Ends every marked process (TERM, then KILL for one still there a second later) and removes the folder.
tool_guard_clean() {
  local pids round
  for round in 1 2 3 4 5 6 7 8 9 10 11; do
    pids=$(tool_guard_marked "$tool_guard_mark")
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    if [ $round -le 10 ]; then kill -TERM $pids 2>/dev/null || true; else kill -KILL $pids 2>/dev/null || true; fi
    sleep 0.1
  done
  rm -rf "$work"
}

# The process's start, as the kernel counts it: a process number taken again is another process.
tool_guard_started() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  # state is the first field after the name; a zombie has ended.
  [ "${stat%% *}" != Z ] || return 0
  read -r -a stat <<<"$stat"
  echo "${stat[19]}"
}

tool_guard_start() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-tool.XXXXXX")
  local tool=$tool_guard_pid started
  started=$(tool_guard_started "$tool_guard_pid")
  (trap '' HUP INT TERM QUIT PIPE
   set +e
   while [ -d "$work" ] && [ "$(tool_guard_started $tool)" = "$started" ]; do sleep 0.2; done
   tool_guard_clean) </dev/null >/dev/null 2>&1 &
  tool_guard=$!
  trap 'tool_guard_exit' EXIT
}
tool_guard_exit() {
  kill -KILL "$tool_guard" 2>/dev/null || true
  wait "$tool_guard" 2>/dev/null || true
  tool_guard_clean
}

tool_psql_ended() {
  local status=$1 what=$2 xid= state= session= i
  shift 2
  tool_kept=no
  [ "$status" -gt 128 ] && [ "$status" -lt 193 ] || return 1
  printf '%s: its psql was ended by signal %s (%s), ' "$what" "$((status - 128))" "$(kill -l "$status" 2>/dev/null || echo "?")" >&2
  if [ ! -e "$work/xact" ]; then
    echo "before its statements had all run: nothing of them was kept (the server rolls back the transaction of a session whose psql is gone)." >&2
    return 0
  fi
  xid=$(head -n1 "$work/xact")
  if [ -z "$xid" ]; then
    echo "after its statements had all run: they had written nothing." >&2
    return 0
  fi
  [[ $xid =~ ^[0-9]+$ ]] || { echo "and its transaction is not known." >&2; return 0; }
  # Once its session is gone (within a second or so), the transaction has ended.
  read -r session _ <"$work/session" 2>/dev/null || true
  [[ $session =~ ^[0-9]+$ ]] || session=0
  for i in $(seq 1 100); do
    state=$(PGOPTIONS="${PGOPTIONS:-} -c search_path=pg_catalog" psql -X -q -At "$@" -c "
      SELECT CASE WHEN EXISTS (SELECT FROM pg_catalog.pg_stat_activity WHERE pid OPERATOR(pg_catalog.=) $session)
                  THEN 'in progress' ELSE pg_catalog.pg_xact_status('$xid'::pg_catalog.xid8) END" 2>/dev/null) || state=
    [ "$state" != "in progress" ] || { sleep 0.1; continue; }
    break
  done
  case $state in
    committed) echo "after its commit went out: the server committed it, and its work was kept." >&2; tool_kept=yes ;;
    aborted) echo "before it committed: the server rolled its transaction back, and nothing of its work was kept." >&2 ;;
    "in progress") echo "and its transaction $xid is still open on the server (process $session): end that session; nothing of it is kept until it commits." >&2 ;;
    *) echo "and the server could not be asked whether transaction $xid committed (SELECT pg_xact_status('$xid'))." >&2 ;;
  esac
  return 0
}

# The mark is in the tool's own environment from its start, so that the subshells it forks (the
# watcher, its filters), which show the environment their process started with, carry it too:
# the tool starts itself again, once, with it (the same process). It is drawn at random: a tool
# in a PID namespace of its own may have the number of another. The tool's number as /proc
# gives it (read by the shell itself, no subshell) is what the guard watches.
read -r tool_guard_pid _ </proc/self/stat
if [ "${OSTREL_TOOL_SELF:-}" = "$tool_guard_pid.$(tool_guard_started "$tool_guard_pid")" ] && [ -n "${OSTREL_TOOL_MARK:-}" ]; then
  tool_guard_mark=$OSTREL_TOOL_MARK
else
  tool_guard_mark=$(cat /proc/sys/kernel/random/uuid)
  OSTREL_TOOL_SELF="$tool_guard_pid.$(tool_guard_started "$tool_guard_pid")" OSTREL_TOOL_MARK=$tool_guard_mark \
    OSTREL_TOOL_RUN="${OSTREL_TOOL_RUN:+$OSTREL_TOOL_RUN,}$tool_guard_mark" exec "$BASH" "$0" "$@"
fi
