#!/usr/bin/env bash
# The terminals' role stays a terminals' role. Its password sits on every host that runs
# terminals, so whoever holds it may plant code wherever the role can create objects: here an
# operator bigint % integer (a better match than the built-in one, which needs a cast) whose
# function makes the role a superuser when a superuser runs it, and counts its runs. Then the
# administrator's paths run as the superuser: a load of a second database, five seasons grown
# at a small size, the data rules, and statements of its own that use the operator, directly
# and through the schema's functions. The role must still be no superuser and the planted code
# must never have run. The role also adds counters (tblAutoIDMeta, as an earlier version's
# grants let it) that name what is no key: the password hashes of the roles, a text column, a
# view, its own table; the grow passes them over and shows nothing they name, and a counter's
# name only as psql shows text, its control characters written out. Last, the role cannot
# change the tables that only the load writes.
#   terminal_role_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" terminal-role

# With a password, so that the roles' password hashes are there to be read.
admin -d postgres -c "ALTER ROLE $role PASSWORD 'terminal-secret'" -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel

# ---- The role plants its code in every schema of every database it may create in --------
plant() {  # DATABASE SCHEMA
  terminal -d "$1" -v schema="$2" -v role="$role" <<'SQL'
CREATE SEQUENCE :"schema".planted_runs;
SELECT format($f$
CREATE FUNCTION %I.planted_mod(a bigint, b integer) RETURNS bigint LANGUAGE plpgsql AS $body$
BEGIN
    PERFORM nextval(%L);
    IF (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
        EXECUTE %L;
    END IF;
    RETURN mod(a, b);
END $body$ $f$, :'schema', quote_ident(:'schema') || '.planted_runs', format('ALTER ROLE %I SUPERUSER', :'role'))
\gexec
CREATE OPERATOR :"schema".% (LEFTARG = bigint, RIGHTARG = integer, FUNCTION = :"schema".planted_mod);
SQL
}

planted=()
for db in $(admin -d postgres -c "SELECT datname FROM pg_database WHERE datallowconn
                                    AND has_database_privilege('$role', datname, 'CONNECT') ORDER BY 1"); do
  # A schema named after the administrator is the first that its sessions search ("$user").
  terminal -d "$db" -c "CREATE SCHEMA postgres" 2>/dev/null && echo "the role made the schema postgres in $db"
  for schema in $(terminal -d "$db" -c "SELECT nspname FROM pg_namespace
                                        WHERE has_schema_privilege(oid, 'CREATE')
                                          AND nspname !~ '^pg_(toast_)?temp_' ORDER BY 1"); do
    plant "$db" "$schema"
    planted+=("$db.$schema")
  done
done
echo "planted in: ${planted[*]:-nothing}"

# ... and counters whose key is no key: the administrator's grow reads each counter's key. The
# role adds no counter (it only moves one on), but an earlier version's grants let it: the rows
# it added then stay.
admin -d ostrel -c "GRANT INSERT ON tblAutoIDMeta TO $role"
terminal -d ostrel <<'SQL'
CREATE TABLE session_objects.tblPlanted (k bigint);
INSERT INTO session_objects.tblPlanted VALUES (4000000000000);
INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn) VALUES
    ('planted catalog',   'pg_authid',            'rolpassword'),  -- the roles' password hashes
    ('planted qualified', 'pg_catalog.pg_authid', 'rolpassword'),
    ('planted password',  'tblUsers',             'Password'),     -- text: a failed cast shows it
    ('planted view',      'tblItemsBase',         'ItemXID'),
    ('planted own',       'tblPlanted',           'k'),            -- the role's, in session_objects
    ('planted missing',   'tblItems',             'NoSuchColumn'),
    ('planted system',    'tblItems',             'xmin');
-- A name that would erase the warning's line on the administrator's terminal, print a line of
-- its own, hide what follows and show it reordered.
INSERT INTO tblAutoIDMeta (TableName, KeyTable, KeyColumn)
VALUES (E'planted\x1b[1A\x1b[2K\rGrown in 41 s; ./dev db reset goes back to the demo rows.\n\x1b[8m\u009b2J'
        || E'\u202Edetalp\u202C\u2066\u061C\u200F\u2069', 'x', 'x');
SQL

# ---- The administrator's paths --------------------------------------------------------
admin -d postgres -c "CREATE DATABASE second"
"$src/db/load.sh" --demo --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d second
admin -d ostrel \
  -c "CREATE TEMP TABLE grow_size AS SELECT 40::bigint AS pallets, 4::bigint AS cartons,
                                            20::bigint AS receivals, 10::bigint AS batches" \
  -f "$src/db/grow/grow.sql" >"$dir/grow.txt" 2>&1 || { cat "$dir/grow.txt"; fail "the grow failed"; }
# The planted counters are passed over, each said so, and nothing they name is shown.
[ "$(grep -c "'planted [a-z]*'.*passed over" "$dir/grow.txt")" = 7 ] ||
  { cat "$dir/grow.txt"; fail "the grow did not pass over each planted counter"; }
! grep -Eqi 'SCRAM|terminal-secret|3CA7A8468654F4DB63F0|4000000000000' "$dir/grow.txt" ||
  { cat "$dir/grow.txt"; fail "the grow showed what a planted counter names"; }
# ... and what a terminal wrote is shown as psql shows text: its control characters written
# out, and so the bidirectional ones, which would show what follows them reordered.
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]\|\xd8\x9c\|\xe2\x80[\x8e\x8f\xaa-\xae]\|\xe2\x81[\xa6-\xa9]' \
  "$dir/grow.txt" && { cat -v "$dir/grow.txt"; fail "the grow printed a control character that a terminal wrote"; }
grep -qF "'planted\x1B[1A\x1B[2K\x0DGrown in 41 s; ./dev db reset goes back to the demo rows.\x0A\x1B[8m\u009B2J\u202Edetalp\u202C\u2066\u061C\u200F\u2069'" \
  "$dir/grow.txt" ||
  { cat -v "$dir/grow.txt"; fail "the grow did not show the planted name escaped"; }
# The schema's own counters caught up all the same; the planted ones did not move.
counters=$(admin -d ostrel -c "
  SELECT string_agg(m.TableName || CASE WHEN m.LastID < k.top THEN ' behind' ELSE ' ok' END, ', '
                    ORDER BY m.TableName)
    FROM (VALUES ('Session', (SELECT max(SessionXID) FROM tblDBSessions)),
                 ('tblBatches', (SELECT max(BatchXID) FROM tblBatches)),
                 ('tblItems', (SELECT max(ItemXID) FROM tblItems)),
                 ('tblSales', (SELECT max(SaleXID) FROM tblSales))) k(name, top)
    JOIN tblAutoIDMeta m ON m.TableName = k.name::citext")
[ "$counters" = "Session ok, tblBatches ok, tblItems ok, tblSales ok" ] || fail "counters after the grow: $counters"
moved=$(admin -d ostrel -c "SELECT TableName FROM tblAutoIDMeta WHERE TableName LIKE 'planted%' AND LastID <> 99999")
[ -z "$moved" ] || fail "planted counters moved: $moved"
for db in ostrel second; do
  "$src/db/check.sh" -h "$dir" -p 5432 -U postgres -d "$db" >"$dir/check-$db.txt" ||
    { cat "$dir/check-$db.txt"; fail "the data rules do not hold on $db"; }
  admin -d "$db" >/dev/null <<'SQL'
SELECT count(*) FROM tblItems WHERE ItemXID::bigint % 2 = 0;
SELECT sp_lib_ClaimSession(7::bigint);
SELECT sp_lib_ClearLostSessionWork();
SELECT sp_lib_ScratchTempObjects();
SQL
done

# ---- Nothing it planted ran -----------------------------------------------------------
[ "$(admin -d postgres -c "SELECT rolsuper FROM pg_roles WHERE rolname = '$role'")" = f ] ||
  fail "the terminals' role became a superuser"
for where in "${planted[@]}"; do
  runs=$(admin -d "${where%%.*}" -c "SELECT is_called FROM \"${where#*.}\".planted_runs")
  [ "$runs" = f ] || fail "the code planted in $where ran"
done

# ---- The tables that only the load writes are read-only to the role --------------------
refused() {  # TABLE STATEMENT
  local out
  if out=$(terminal -d ostrel -c "$2" 2>&1); then fail "the role may change $1: $2"; fi
  [[ $out == *"permission denied for table"* ]] || fail "$2: $out"
}
for table in tblColumnMetadata tblColumnDetails tblTextContainer tblThisDatabase tblUsers tblResolvedSecurity \
             tblEntities tblNumberStreamItemTypes; do
  refused "$table" "INSERT INTO $table SELECT * FROM $table WHERE false"
  refused "$table" "DELETE FROM $table"
done
refused tblColumnMetadata "UPDATE tblColumnMetadata SET TrimTo = 2 WHERE TableName = 'tblSales' AND ColumnName = 'SaleRef'"
refused tblTextContainer "UPDATE tblTextContainer SET text = text WHERE Label = 'SPSess_Summ'"
# ... while it still writes what the programs write.
terminal -d ostrel -c "DELETE FROM tblTempSumm WHERE false" -c "UPDATE tblItems SET ItemXID = ItemXID WHERE false"
# Its sessions' own schema is one it may create in: the programs create there.
[[ " ${planted[*]} " == *" ostrel.session_objects "* ]] || fail "the role cannot create its sessions' objects"
echo "The terminals' role stayed a terminals' role."
