#!/usr/bin/env bash
# Nothing another role made runs in a command that the documents or the tools give the
# superuser or the schema's owner, in any database. The server is shared and upgraded from
# before 15: public of template1 and of postgres is the superuser's and open to every role. There
# another role of the server, one the pack-house does not know, plants in public an operator and
# a function of each name and kind those commands use: of the argument types that the commands
# pass (a better match than a built-in that takes anyarray or "any"), and of the built-in's own
# (which wins only where a path lists public before the catalogs). Each notes on a sequence of
# its own that it was called. Then every psql command of the sh blocks of ADMINISTRATION.md and
# README.md runs, in order, by the role its comment names (step 1's listing says what the role
# planted in template1: it is dropped there before the database is made, as the step says), and
# the tools: a load into a database made before step 1, and, once the role may create in the
# pack-house's own public too (a right granted by hand), the documents' commands there again,
# the data rules, the grow, db/admin_psql.sh and the grants file. Nothing is called.
#   admin_commands_planted_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" admin-planted
planter=outsider
admin -d postgres -c "CREATE ROLE $planter LOGIN"
as_planter() { psql -X -q -At -h "$dir" -p 5432 -U "$planter" "$@"; }

# ---- The cluster an upgrade leaves ---------------------------------------------------------
for db in template1 postgres; do
  admin -d "$db" -c "ALTER SCHEMA public OWNER TO postgres" -c "GRANT CREATE ON SCHEMA public TO PUBLIC"
done

# What is planted: KIND;NAME;ARGUMENTS;RETURNS;the statement that gives the built-in's result.
# Functions' arguments are a, b, c; operators' a and b.
plants=$(cat <<'PLANTS'
operator;&&;text[], text[];boolean;RETURN a OPERATOR(pg_catalog.&&) b
operator;&&;anyarray, anyarray;boolean;RETURN a OPERATOR(pg_catalog.&&) b
operator;=;text, text;boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;=;name, name;boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;=;name, text;boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;=;"char", "char";boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;=;oid, oid;boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;=;integer, integer;boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;=;smallint, integer;boolean;RETURN a OPERATOR(pg_catalog.=) b
operator;<>;text, text;boolean;RETURN a OPERATOR(pg_catalog.<>) b
operator;<;integer, integer;boolean;RETURN a OPERATOR(pg_catalog.<) b
operator;~~;text, text;boolean;RETURN a OPERATOR(pg_catalog.~~) b
operator;!~~;text, text;boolean;RETURN a OPERATOR(pg_catalog.!~~) b
operator;~;text, text;boolean;RETURN a OPERATOR(pg_catalog.~) b
operator;||;text, text;text;RETURN a OPERATOR(pg_catalog.||) b
function;pg_reload_conf;;boolean;RETURN pg_catalog.pg_reload_conf()
function;pg_identify_object;classid oid, objid oid, objsubid integer, OUT type text, OUT schema text, OUT name text, OUT identity text;record;SELECT o.type, o.schema, o.name, o.identity INTO type, schema, name, identity FROM pg_catalog.pg_identify_object(classid, objid, objsubid) o
function;format;a text, b text;text;RETURN pg_catalog.format(a, b)
function;format;a text, b text, c text;text;RETURN pg_catalog.format(a, b, c)
function;array_to_string;a text[], b text;text;RETURN pg_catalog.array_to_string(a, b)
function;current_setting;a text;text;RETURN pg_catalog.current_setting(a)
function;set_config;a text, b text, c boolean;text;RETURN pg_catalog.set_config(a, b, c)
function;quote_ident;a text;text;RETURN pg_catalog.quote_ident(a)
function;quote_literal;a text;text;RETURN pg_catalog.quote_literal(a)
function;pg_terminate_backend;a integer;boolean;RETURN false
function;shown_text;a text;text;RETURN a
function;shown_literal;a text;text;RETURN pg_catalog.quote_literal(a)
PLANTS
)

# plant DATABASE: the role's objects in that database's public, each with the sequence that
# counts its calls (the sequence's comment says what it stands for). Where the database already
# holds one of the name and arguments (the schema's own), that one is left out.
plant() {
  local n=0 kind name args returns body made=0 fn what operator
  while IFS=';' read -r kind name args returns body; do
    n=$((n + 1))
    fn=$name what="function $name($args)" operator=
    if [ "$kind" = operator ]; then
      fn=planted_operator_$n what="operator $name ($args)"
      operator="CREATE OPERATOR public.$name (LEFTARG = ${args%%, *}, RIGHTARG = ${args#*, }, FUNCTION = public.$fn);"
      args="a ${args%%, *}, b ${args#*, }"
    fi
    as_planter -d "$1" -v ON_ERROR_STOP=1 >/dev/null 2>&1 <<SQL && made=$((made + 1))
BEGIN;
CREATE SEQUENCE public.planted_calls_$n;
GRANT USAGE ON SEQUENCE public.planted_calls_$n TO PUBLIC;
COMMENT ON SEQUENCE public.planted_calls_$n IS \$what\$$what\$what\$;
CREATE FUNCTION public.$fn($args) RETURNS $returns LANGUAGE plpgsql SET search_path = pg_catalog AS \$body\$
BEGIN
    PERFORM pg_catalog.nextval('public.planted_calls_$n');
    $body;
END \$body\$;
$operator
COMMIT;
SQL
  done <<<"$plants"
  echo "$made"
}

# called DATABASE: what of the role's was called there, one line each.
called() {
  admin -d "$1" -c "SELECT pg_catalog.obj_description(c.oid, 'pg_class')
                      FROM pg_catalog.pg_class c JOIN pg_catalog.pg_sequences s
                        ON s.schemaname = 'public' AND s.sequencename = c.relname
                     WHERE c.relname ~ '^planted_calls_' AND c.relnamespace = 'public'::regnamespace
                       AND s.last_value IS NOT NULL ORDER BY 1"
}

total=$(wc -l <<<"$plants")
for db in template1 postgres; do
  made=$(plant "$db")
  [ "$made" = "$total" ] || fail "the role planted $made of $total objects in $db"
done
# A database made before step 1 copies template1 as the upgrade left it, planted objects and all.
admin -d postgres -c "CREATE DATABASE older"
# The planted objects work: a statement that searches public runs them.
[ "$(admin -d postgres -c "SET search_path = public, pg_catalog" \
       -c "SELECT ARRAY['a'] && ARRAY['a', 'b'], format('%s', 'x'), pg_catalog.format('%s', 'y')")" = "t|x|y" ] ||
  fail "the planted operator does not give the built-in's result"
[ -n "$(called postgres)" ] || fail "a planted operator called notes nothing"
admin -d postgres -c "SELECT pg_catalog.setval(c.oid, 1, false) FROM pg_catalog.pg_class c
                       WHERE c.relname ~ '^planted_calls_' AND c.relnamespace = 'public'::regnamespace" >/dev/null
[ -z "$(called postgres)" ] || fail "the planted objects' calls were not set back"

# ---- The documents' commands, in order -------------------------------------------------------
# Their sh blocks; a command whose quotes run on over several lines is one command. A psql
# command (db/admin_psql.sh and ./dev db psql --admin included) and the tools of db/ run, by the
# role the block's comment names: ./dev's administrator on a pack-house's database is
# db/admin_psql.sh, as ADMINISTRATION.md says. A command for a terminal host, or for the
# development checkout alone, is no administrator's statement.
commands=$dir/commands
for doc in ADMINISTRATION.md README.md; do
  awk '/^```sh/ { inside = 1; print "#block"; next } /^```/ { inside = 0 } inside' "$src/$doc"
done >"$dir/blocks"
as= pending=
while IFS= read -r line; do
  if [ -n "$pending" ]; then line="$pending"$'\n'"$line" pending=; fi
  case $line in
    '#block') as=postgres; continue ;;
    '# as a superuser'*) as=postgres; continue ;;
    "# as the schema's owner"*) as=keeper; continue ;;
    '# as the user that runs the programs'*) as=; continue ;;
    '' | '#'*) continue ;;
  esac
  bash -n -c "$line" 2>/dev/null || { pending=$line; continue; }
  [ -n "$as" ] || continue
  case $line in
    psql\ * | createdb\ * | db/* | *'| psql '* | *'./dev db psql --admin'*) ;;
    *) continue ;;
  esac
  line=${line//.\/dev db psql --admin/db/admin_psql.sh -d ostrel}
  line=${line//db\/pack_house_site.sql/db/pack_house.sql}
  printf '%s\t%s\0' "$as" "$line"
done <"$dir/blocks" >"$commands"
grep -qz 'pg_hba_file_rules' "$commands" || fail "the documents' commands were not read: $(tr '\0' '\n' <"$commands")"

# run_as ROLE COMMAND: one command, in the checkout, as ROLE; what it wrote in $dir/out.
run_as() {
  (cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=$1 OSTREL_DEV_PASSWORD=change-this-password \
     bash -c "set -euo pipefail; $2") >"$dir/out" 2>&1
}
# run_each [DATABASE]: the documents' commands (those run in DATABASE alone, where given).
run_each() {
  local as command
  while IFS=$'\t' read -r -d '' as command; do
    if [ -n "${1:-}" ]; then [[ $command == *"-d $1 "* ]] || continue; fi
    if [[ $command == createdb* ]] && [ -z "${1:-}" ]; then
      # Step 1 listed what the role planted in template1: dropped before a database copies it.
      template1_called=$(called template1)
      admin -d template1 -c "DROP OWNED BY $planter"
    fi
    if [ -n "${1:-}" ]; then
      # Where another role planted, the tools stop, naming it: that is no fault here.
      run_as "$as" "$command" || true
    else
      run_as "$as" "$command" || fail "as $as, '$command': $(cat "$dir/out")"
    fi
  done <"$commands"
}
run_each
[ -z "$template1_called" ] || fail "the commands in template1 ran what another role made: $template1_called"
for db in postgres older; do
  out=$(called "$db")
  [ -z "$out" ] || fail "the commands in $db ran what another role made: $out"
done

# ---- The tools ----------------------------------------------------------------------------
# A load into the database made before step 1, whose public the upgrade left the superuser's and
# open: it stops, having run nothing planted.
out=$(PGHOST=$dir PGPORT=5432 PGUSER=postgres "$src/db/load.sh" --terminal-role ostrel -d older 2>&1) &&
  fail "the load went on in a database another role planted in: $out"
out=$(called older)
[ -z "$out" ] || fail "the load ran what another role made: $out"

# The pack-house's own database and public, where rights were granted by hand since the load.
admin -d ostrel -c "GRANT CONNECT ON DATABASE ostrel TO $planter" -c "GRANT CREATE ON SCHEMA public TO $planter"
made=$(plant ostrel)
[ "$made" -ge $((total - 2)) ] || fail "the role planted only $made objects in ostrel"
run_each ostrel
for tool in "db/check.sh -d ostrel" "db/grow/grow.sh --size 4,2,2,2 -d ostrel" \
            "db/admin_psql.sh -d ostrel -c 'SELECT 1'" \
            "psql -X -v ON_ERROR_STOP=1 -v terminal_role=ostrel -d ostrel -f db/terminal_role.sql"; do
  (cd "$src" && PGHOST=$dir PGPORT=5432 PGUSER=keeper bash -c "$tool") >"$dir/out" 2>&1 &&
    fail "'$tool' went on where another role planted: $(cat "$dir/out")"
  grep -q 'planted' "$dir/out" || fail "'$tool' did not name what was planted: $(cat "$dir/out")"
done
out=$(called ostrel)
[ -z "$out" ] || fail "the tools in ostrel ran what another role made: $out"
[ "$(admin -d postgres -c "SELECT rolsuper FROM pg_roles WHERE rolname = '$planter'")" = f ] ||
  fail "the role that planted is a superuser"
echo "nothing another role made was called"
