#!/usr/bin/env bash
# The README's install section, as a pack-house's administrator follows it, on a cluster of the
# test's own: its commands and its SQL are read from the README itself, each run as the role
# its comment names (a superuser of the server, or the schema's owner `keeper`, no superuser),
# and the intake then signs in as the terminals' role with the user the SQL made.
#   readme_install.sh SOURCE_DIR OSTREL_INTAKE
set -euo pipefail
src=$(cd "$1" && pwd) intake=$2
. "$src/db/tests/role_cluster.sh"
. "$src/tests/e2e/fresh_checkout.sh"
role_cluster "$src" readme-install
work=$dir

section='^## Who installs the schema'
commands=$(readme_block "$src/README.md" "$section" sh)
sql=$(readme_block "$src/README.md" "$section" sql)
[ -n "$commands" ] && [ -n "$sql" ] || fail "the README's install section has no sh or sql block"

# The commands, in the checkout, each as the role of the comment above it. Without --demo: the
# pack-house's own rows come from the SQL.
export PGHOST=$dir PGPORT=5432
as=
cd "$src"
while IFS= read -r line; do
  case $line in
    '# as a superuser'*) as=postgres; continue ;;
    "# as the schema's owner"*) as=keeper; continue ;;
    '' | '#'*) continue ;;
  esac
  [ -n "$as" ] || fail "the README does not say who runs: $line"
  line=${line//'[--demo] '/}
  PGUSER=$as bash -c "set -euo pipefail; $line" >"$work/out" 2>&1 ||
    fail "as $as, '$line': $(cat "$work/out")"
done <<<"$commands"

[ "$(admin -d postgres -c "SELECT rolsuper FROM pg_roles WHERE rolname = 'keeper'")" = f ] ||
  fail "the schema's owner is a superuser"
[ "$(admin -d ostrel -c "SELECT tableowner FROM pg_tables WHERE tablename = 'tblusers'")" = keeper ] ||
  fail "the schema is not keeper's"

# Nobody can sign in before the pack-house's rows are there.
password=$(sed -n "s/.*CREATE ROLE ostrel LOGIN PASSWORD '\([^']*\)'.*/\1/p" <<<"$commands")
[ -n "$password" ] || fail "the README makes the terminals' role without a password"
export OSTREL_CONNECTION="host=$dir;port=5432;dbname=ostrel;uid=ostrel;pwd=$password"
printf 'key x\nkey .\n' >"$work/events"
run_intake
grep -qF 'Both a login name and password' "$work/transcript" ||
  fail "before the SQL the intake signed in (transcript: $(cat "$work/transcript"))"

# The SQL, as the schema's owner, as its comment says; then the intake signs in.
comment=$(head -n 1 <<<"$sql")
[[ $comment == "-- as the schema's owner: psql "* ]] || fail "the SQL does not say how it is run: $comment"
printf '%s\n' "$sql" >"$work/this.sql"
(cd "$work" && PGUSER=keeper bash -c "set -euo pipefail; ${comment#-- as the schema\'s owner: }") >"$work/out" 2>&1 ||
  fail "the README's SQL: $(cat "$work/out")"
run_intake
grep -qF -- '1 - New Receival' "$work/transcript" ||
  fail "the intake did not sign in (transcript: $(cat "$work/transcript"))"
echo "PASS the README's install section, as a schema owner that is no superuser"
