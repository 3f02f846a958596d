#!/usr/bin/env bash
# A terminal that holds hundreds of its sessions' own tables locked, beside the lock that keeps
# an administrator's tool waiting, leaves the tool's holder lines short: what keeps the tool
# waiting leads the line, and that line comes first; of the rest, a few are named and the others
# counted in one part.
#   holder_lines_short_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" holder-lines
keeper_pack_house

# holding NAME SQL: a terminal (application NAME) makes 300 tables of its own in session_objects,
# then locks them and runs SQL, in a transaction it leaves open until the test ends; its process
# is pid_NAME.
mkfifo "$dir/many" "$dir/blocking"
pid_many= pid_blocking=
holding() {
  PGAPPNAME=$1 terminal -d ostrel <"$dir/$1" >/dev/null 2>&1 &
  exec {feed}>"$dir/$1"
  printf '%s\n' "DO \$\$ BEGIN FOR i IN 1..300 LOOP EXECUTE format('CREATE TABLE session_objects.%I (a int)', '$1_' || i); END LOOP; END \$\$;" \
    "BEGIN;" "DO \$\$ BEGIN FOR i IN 1..300 LOOP EXECUTE format('LOCK TABLE session_objects.%I', '$1_' || i); END LOOP; END \$\$;" \
    "$2" >&$feed
  local pid
  until pid=$(admin -d ostrel -c "SELECT pid FROM pg_stat_activity WHERE application_name = '$1'
                                    AND state = 'idle in transaction'") && [ -n "$pid" ]; do
    sleep 0.2
  done
  printf -v "pid_$1" %s "$pid"
}
# The first holds only its own tables; the second holds tblItems alone too, and a counter's row.
holding many "SELECT 1;"
holding blocking "LOCK TABLE tblItems IN ACCESS EXCLUSIVE MODE;
                  SELECT TableName FROM tblAutoIDMeta WHERE TableName = 'Session' FOR UPDATE;"

# WHAT|COMMAND|HOW THE FIRST HOLDER LINE STARTS (as the schema's owner, in the checkout)
while IFS='|' read -r what command first; do
  [ -n "$what" ] || continue
  status=0
  (cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=keeper OSTREL_LOCK_TIMEOUT=1s bash -c "$command") >"$dir/out" 2>&1 \
    </dev/null || status=$?
  [ $status = 2 ] || fail "$what behind the terminal ended with $status: $(cat "$dir/out")"
  line=$(grep -m1 '^  process ' "$dir/out") || fail "$what named nobody: $(cat "$dir/out")"
  [[ $line == "  process $pid_blocking (application 'blocking', role $role) $first"* ]] ||
    fail "$what named first: $line"
  [[ $line == *"; and 296 more tables locked (296 in session_objects)" ]] || fail "$what did not count the rest: $line"
  size=$(wc -c <"$dir/out")
  [ "$size" -lt 2000 ] || fail "$what said $size bytes: $(head -c 3000 "$dir/out")"
done <<CASES
the data rules|db/check.sh -d ostrel|holds public.tblitems locked (AccessExclusiveLock), session_objects.
the administrator's psql|db/admin_psql.sh -d ostrel -c "UPDATE tblAutoIDMeta SET LastID = LastID WHERE TableName = 'Session'"|holds public.tblitems locked (AccessExclusiveLock), session_objects.
CASES
# The data rules name the terminal that holds its own tables alone after it, its line as short.
grep -q "^  process $pid_many (application 'many', role $role) holds session_objects.* and 295 more tables locked (295 in session_objects)$" \
  <(cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=keeper OSTREL_LOCK_TIMEOUT=1s db/check.sh -d ostrel 2>&1) ||
  fail "the data rules did not name the other terminal short"
echo "the holder lines named what the tools waited for first, and counted the rest"
