#!/usr/bin/env bash
# The install of ADMINISTRATION.md, as a pack-house's administrator follows it, on a cluster of
# the test's own made as an upgrade from a server before 15 leaves it (template1's public the
# superuser's, every role may create there) and that asks every role but the superuser for its
# password. Each block of its "Install" section is run in order, as written, by the role its
# comment names: a superuser of the server, the schema's owner `keeper` (no superuser), or the
# user that runs the programs, each with a home folder of its own; the service file is the
# section's own with the server's address put in. The commands run in a checkout of their own,
# as an administrator's clone, where step 4's copy of the pack-house's rows is edited before it
# runs. Then the intake signs in with the password that the section set, and receives a bin and
# packs a pallet on the section's rows alone; stock control, signed in so too, moves that pallet
# into the rows' storage bay. The terminals' role may connect to no database but the
# pack-house's (not postgres, nor template1, which a new database copies, nor one made later),
# nor make a temporary table in the pack-house's, and databases are still made from template1;
# the section's pg_hba.conf lines go above the cluster's own. The schema owner's load points its
# one warning to step 3's superuser's command. With the terminals' role holding every session its
# connection limit lets it have, the owner's tools still run.
#   readme_install.sh SOURCE_DIR OSTREL_INTAKE OSTREL_USER_PASSWORD YARDKEEP
# (the programs of the build under test, wherever the section says the default build puts them)
set -euo pipefail
src=$(cd "$1" && pwd) intake=$2 user_password=$3 yardkeep=$4
. "$src/db/tests/role_cluster.sh"
. "$src/tests/e2e/fresh_checkout.sh"
# Few slots: were the terminals' role without the section's limit, it could take every one that
# the schema's owner may have.
role_cluster "$src" readme-install -c max_connections=72
work=$dir
doc=$src/ADMINISTRATION.md
address=db.packhouse.example
checkout=$work/checkout
copy_checkout "$src" "$checkout"

# ---- The cluster an upgrade leaves, asking for passwords -----------------------------------
admin -d template1 -c "ALTER SCHEMA public OWNER TO postgres" -c "GRANT CREATE ON SCHEMA public TO PUBLIC"
printf 'local all postgres trust\nlocal all all scram-sha-256\n' | as_owner tee "$dir/data/pg_hba.conf" >/dev/null
admin -d postgres -c "SELECT pg_reload_conf()" >/dev/null

# ---- The section, block by block ------------------------------------------------------------
# Its blocks in order, each opened by a line "```LANGUAGE" and ended by "```".
awk '/^## Install/ { inside = 1; next } inside && /^## / { exit } inside' "$doc" >"$work/install.md"
grep -q '^```sh' "$work/install.md" || fail "ADMINISTRATION.md has no Install section with commands"

# run_as ROLE LINE: one command as ROLE, in the checkout, with ROLE's own home folder.
run_as() {
  local as=$1 line=$2 input=
  mkdir -p "$work/home-$as"
  line=${line//$address/$dir}
  line=${line//build\/tools\/user_password\/OstrelUserPassword/$user_password}
  # The password command asks for the new password twice.
  [[ $line != *OstrelUserPassword* ]] || input=$'sign-me-in\nsign-me-in\n'
  (cd "$checkout" && HOME="$work/home-$as" PGHOST="$dir" PGPORT=5432 PGUSER="$as" \
     bash -c "set -euo pipefail; $line"$'\n'"printenv OSTREL_CONNECTION >\"\$HOME/connection\" || true" <<<"$input") \
    >"$work/out" 2>&1 || fail "as $as, '$line': $(cat "$work/out")"
  cat "$work/out" >>"$work/all.out"
}

as= language= pending=
while IFS= read -r line; do
  # A command whose quotes run on over several lines is run whole.
  if [ -n "$pending" ]; then line="$pending"$'\n'"$line" pending=; fi
  case $language in
    '')
      case $line in '```'?*) language=${line#'```'} ;; esac
      continue ;;
    conf)
      # The lines of the server's pg_hba.conf, put above every other line of the cluster's.
      if [ "$line" = '```' ]; then
        cat "$work/hba" "$dir/data/pg_hba.conf" >"$work/hba.all"
        as_owner tee "$dir/data/pg_hba.conf" <"$work/hba.all" >/dev/null
        language=; continue
      fi
      printf '%s\n' "$line" >>"$work/hba"
      continue ;;
    ini)
      # The service file of the user that runs the programs.
      if [ "$line" = '```' ]; then language=; continue; fi
      mkdir -p "$work/home-programs"
      printf '%s\n' "${line//$address/$dir}" >>"$work/home-programs/.pg_service.conf"
      continue ;;
  esac
  [ "$line" != '```' ] || { language=; continue; }
  case $line in
    '# as a superuser'*) as=postgres; continue ;;
    "# as the schema's owner"*) as=keeper; continue ;;
    '# as the user that runs the programs'*) as=programs; continue ;;
    '' | '#'*) continue ;;
  esac
  [ -n "$as" ] || fail "ADMINISTRATION.md does not say who runs: $line"
  bash -n -c "$line" 2>/dev/null || { pending=$line; continue; }
  # The schema owner's password file, as the section says to keep it.
  if [ "$as" = keeper ] && [ ! -f "$work/home-keeper/.pgpass" ]; then
    password=$(sed -n "s/.*CREATE ROLE keeper LOGIN PASSWORD '\([^']*\)'.*/\1/p" "$work/install.md")
    [ -n "$password" ] || fail "ADMINISTRATION.md makes the schema's owner without a password"
    mkdir -p "$work/home-keeper"
    (umask 077; echo "$dir:5432:*:keeper:$password" >"$work/home-keeper/.pgpass")
  fi
  run_as "$as" "$line"
  # The pack-house's own rows go into the copy of db/pack_house.sql, which is the one that runs.
  if [[ $line == "cp db/pack_house.sql "* ]]; then
    read -r _ _ site _ <<<"$line"
    sed -i "s/'Brackley Packhouse'/'Own Packhouse'/" "$checkout/$site"
  fi
done <"$work/install.md"

[ "$(admin -d postgres -c "SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = 'keeper'")" = f ] ||
  fail "the schema's owner is a superuser or may create roles"
[ "$(admin -d ostrel -c "SELECT tableowner FROM pg_tables WHERE tablename = 'tblusers'")" = keeper ] ||
  fail "the schema is not keeper's"
[ "$(admin -d template1 -c "SELECT nspowner::regrole FROM pg_namespace WHERE nspname = 'public'")" = pg_database_owner ] ||
  fail "template1's public is not its database owner's"
[ -n "${site:-}" ] && [ "$(admin -d ostrel -c "SELECT EntityListName FROM tblEntities WHERE EntityID = 100001")" = \
  "Own Packhouse" ] || fail "the pack-house's rows were not those of the edited copy of db/pack_house.sql"
# The load's warning names the step that does what it asks.
grep -qF "check as a superuser that SELECT setting FROM pg_file_settings WHERE name = 'search_path' names no session_objects (ADMINISTRATION.md, Install, step 3)" \
  "$work/all.out" || fail "the schema owner's load did not point its warning to step 3: $(cat "$work/all.out")"
awk '/^### 3\./ { inside = 1; next } inside && /^### / { exit } inside' "$work/install.md" |
  grep -A1 '^# as a superuser' | grep -q 'pg_file_settings' || fail "step 3 has no superuser's look at pg_file_settings"

# ---- The terminals' role in the pack-house's database alone, with no temporary tables ------------
# The server's pg_hba.conf turns it away from every other database, postgres (where PUBLIC keeps
# its rights) and one made after the install included; template1's rights keep it out too.
terminal_password=$(sed -n "s/.*CREATE ROLE ostrel LOGIN PASSWORD '\([^']*\)'.*/\1/p" "$work/install.md")
as_terminals() {  # DATABASE SQL: psql as the terminals' role, with its password
  PGPASSWORD=$terminal_password psql -X -q -At -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U ostrel -d "$1" -c "$2" 2>&1
}
admin -d postgres -c "CREATE DATABASE second" || fail "no database is made from template1"
for database in postgres template1 second; do
  out=$(as_terminals "$database" "SELECT 1") && fail "the terminals' role connects to $database"
  [[ $out == *"pg_hba.conf rejects connection for host \"[local]\", user \"ostrel\", database \"$database\""* ]] ||
    fail "connecting to $database: $out"
done
[ "$(admin -d postgres -c "SELECT has_database_privilege('ostrel', 'template1', 'CONNECT')")" = f ] ||
  fail "the terminals' role holds CONNECT on template1"
[ "$(as_terminals ostrel "SELECT current_user")" = ostrel ] || fail "the terminals' role does not connect to ostrel"
out=$(as_terminals ostrel "CREATE TEMPORARY TABLE t (a int)") && fail "the terminals' role makes temporary tables"
[[ $out == *"permission denied to create temporary tables in database \"ostrel\""* ]] || fail "a temporary table: $out"

# ---- The terminals' role at its connection limit: the owner's tools still run -----------------
limit=$(admin -d postgres -c "SELECT rolconnlimit FROM pg_roles WHERE rolname = 'ostrel'")
[ "$limit" -gt 0 ] || fail "the terminals' role has no connection limit"
[ $((limit + $(admin -d postgres -c "SHOW superuser_reserved_connections") + 4)) -le \
  "$(admin -d postgres -c "SHOW max_connections")" ] || fail "the terminals' role's limit of $limit leaves the owner no room"
terminals_signed_in() { admin -d postgres -c "SELECT count(*) FROM pg_stat_activity WHERE usename = 'ostrel'"; }
# Each session stays signed in, idle, until the input they share ends.
mkfifo "$work/hold"
exec {hold}<>"$work/hold"
holders=()
while out=$(as_terminals ostrel "SELECT 1") && [ "$out" = 1 ]; do
  PGPASSWORD=$terminal_password psql -X -q -h "$dir" -p 5432 -U ostrel -d ostrel <"$work/hold" >/dev/null 2>&1 {hold}>&- &
  holders+=($!)
  until [ "$(terminals_signed_in)" = ${#holders[@]} ]; do
    kill -0 $! 2>/dev/null || fail "a terminal's session below the role's limit was refused"
    sleep 0.02
  done
  [ ${#holders[@]} -le "$limit" ] || fail "the terminals' role holds ${#holders[@]} sessions, past its limit of $limit"
done
[[ $out == *"too many connections for role \"ostrel\""* ]] || fail "a terminal past the role's limit: $out"
[ ${#holders[@]} = "$limit" ] || fail "the terminals' role holds ${#holders[@]} sessions at its limit of $limit"
run_as keeper 'db/admin_psql.sh -v ON_ERROR_STOP=1 -d ostrel -c "SELECT JAZSignIn FROM tblSharedGlobal"'
run_as keeper 'db/check.sh -d ostrel'
exec {hold}>&-
wait "${holders[@]}" 2>/dev/null || true

# ---- The programs' user signs in and works ----------------------------------------------------
connection=$(cat "$work/home-programs/connection" 2>/dev/null) ||
  fail "ADMINISTRATION.md sets no OSTREL_CONNECTION for the programs"
# The walk of the install rows' pallet scenario, its events alone: a receival with a bin, its
# batch, and a pallet with cartons; signed in with the password set above, not with a key.
awk '/^events/ { inside = 1; next } inside && /^end/ { exit }
     inside && /^(key|text|scan|fkey) / { print }' "$src/tests/e2e/OstrelIntake/install_rows_pallet.scenario" |
  sed '1s/^key x$/text sign-me-in/' >"$work/events"
[ "$(head -n 1 "$work/events")" = "text sign-me-in" ] || fail "the walk does not start at the sign-in"
HOME="$work/home-programs" OSTREL_CONNECTION=$connection run_intake
for shown in "Receival number is: R0001" "Pallet has been created." "New Carton Quantity:"; do
  grep -qF -- "$shown" "$work/transcript" || fail "the intake did not show '$shown' (transcript: $(cat "$work/transcript"))"
done
[ "$(admin -d ostrel -c "SELECT count(*) FROM v_ReceivalBins WHERE ReceivalNum = 'R0001'")" = 1 ] ||
  fail "the receival holds no bin"
[ "$(admin -d ostrel -c "SELECT i.OtherCode, p.PackCount FROM tblItems i JOIN tblSummItems si ON si.ItemXID = i.ItemXID
                          JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID
                         WHERE i.ItemStatusStr = 'PCP'")" = "P000001|12" ] ||
  fail "the pallet does not hold its 12 cartons"
# ---- Stock control moves the pallet into the rows' bay ----------------------------------------
# By the connection the section gives stock control, with the same password. The pallet by its
# old-style label (line 01, serial 000001), which stock control reads as P000001; the bay by
# its barcode reference.
stock_connection=$(sed -n 's/.*# stock control: \(DSN=[^ ]*\).*/\1/p' "$work/install.md")
[ -n "$stock_connection" ] || fail "ADMINISTRATION.md sets no OSTREL_CONNECTION for stock control"
printf '%s\n' 'text sign-me-in' 'key x' 'key 2' 'widget "Scan/Enter a Pallet Ref:" P01000001' \
  'widget "Scan/Enter a Store Bay Ref:" CB1' 'key x' 'key .' 'key .' >"$work/events"
HOME="$work/home-programs" OSTREL_CONNECTION=$stock_connection run_program "$yardkeep"
for shown in '"Moved !"' '"1 items "' '"in bay CB1"'; do
  grep -qF -- "$shown" "$work/transcript" || fail "stock control did not show $shown (transcript: $(cat "$work/transcript"))"
done
[ "$(admin -d ostrel -c "SELECT DISTINCT l.BayID, l.LocationID FROM tblItems i JOIN tblSummItems si ON si.ItemXID = i.ItemXID
                          JOIN tblSummLocation l ON l.SummaryXID = si.SummaryXID WHERE i.OtherCode = 'P000001'")" = "100601|100102" ] ||
  fail "the pallet is not in the bay CB1 of the Coolroom"
echo "PASS ADMINISTRATION.md's install, as a schema owner that is no superuser, on an upgraded cluster with passwords"
