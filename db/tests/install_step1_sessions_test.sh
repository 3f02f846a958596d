#!/usr/bin/env bash
# Install step 1 on a server upgraded from before 15 (public of template1 the superuser's and
# open to every role), while another role sits in template1 inside a transaction that made a
# function there and is left open: the step's commands, as ADMINISTRATION.md gives them, name that
# session, though the listing of what other roles own cannot see its function yet; ended as the
# document says, it goes, its function with it, and the listings then show nobody and nothing.
#   install_step1_sessions_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" install-step1
admin -d postgres -c "CREATE ROLE mallory LOGIN"
admin -d template1 -c "ALTER SCHEMA public OWNER TO postgres" -c "GRANT CREATE ON SCHEMA public TO PUBLIC"

# Step 1's commands, one a line (a command whose quotes run on is one).
: >"$dir/step1"
pending=
while IFS= read -r line; do
  if [ -n "$pending" ]; then line="$pending"$'\n'"$line" pending=; fi
  case $line in '' | '#'*) continue ;; esac
  bash -n -c "$line" 2>/dev/null || { pending=$line; continue; }
  printf '%s\0' "$line" >>"$dir/step1"
done < <(awk '/^### 1\. / { step = 1; next } /^### / { step = 0 } step && /^```sh/ { block = 1; next }
              block && /^```/ { block = 0 } step && block' "$src/ADMINISTRATION.md")
mapfile -d '' -t step1 <"$dir/step1"
[ ${#step1[@]} = 4 ] || fail "step 1 gives ${#step1[@]} commands: ${step1[*]}"
step() {  # N: step 1's command N, as the superuser, in the checkout
  (cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=postgres bash -c "set -euo pipefail; ${step1[$1 - 1]}") 2>&1
}

mkfifo "$dir/mallory"
PGAPPNAME=planting psql -X -q -h "$dir" -p 5432 -U mallory -d template1 <"$dir/mallory" >/dev/null 2>&1 &
planter=$!
exec 9>"$dir/mallory"
printf '%s\n' "BEGIN;" "CREATE FUNCTION public.format(text, name, name, name) RETURNS text LANGUAGE sql AS 'SELECT 1::text';" >&9
until pid=$(admin -d template1 -c "SELECT pid FROM pg_stat_activity WHERE usename = 'mallory'
                                     AND state = 'idle in transaction'") && [ -n "$pid" ]; do
  kill -0 $planter 2>/dev/null || fail "mallory could not plant"
  sleep 0.1
done

out=$(step 1) || fail "the first command: $out"
sessions=$(step 2) || fail "the listing of sessions: $sessions"
[[ $sessions == *" $pid | mallory "*"| 'planting' "*"| idle in transaction | 20"* ]] ||
  fail "the listing of sessions did not name mallory's: $sessions"
owned=$(step 3) || fail "the listing of what others own: $owned"
[[ $owned != *mallory* ]] || fail "the listing saw what the open transaction made, which the document says it cannot: $owned"

# Ended as the document says, the session goes, and what it made with it.
admin -d template1 -c "SELECT pg_catalog.pg_terminate_backend($pid)" >/dev/null
exec 9>&-
wait $planter || true
for _ in $(seq 50); do [[ $(step 2) != *mallory* ]] && break; sleep 0.1; done
sessions=$(step 2)
[[ $sessions != *mallory* ]] && [[ $sessions == *"(0 rows)"* ]] || fail "the listing of sessions after: $sessions"
owned=$(step 3)
[[ $owned == *"(0 rows)"* ]] || fail "the listing of what others own after: $owned"
[ "$(admin -d template1 -c "SELECT count(*) FROM pg_proc WHERE proname = 'format' AND pronamespace = 'public'::regnamespace")" = 0 ] ||
  fail "mallory's function stayed in template1"
echo "step 1 named the session left open in template1"
