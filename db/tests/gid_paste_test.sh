#!/usr/bin/env bash
# A prepared transaction's name (gid), as the administrator's tools show it (shown_literal, of
# the schema and of db/lock_wait.sql alike), is pasted back to end that transaction: at psql's
# prompt, and inside the double quotes of a command typed at an interactive shell, the form of
# ADMINISTRATION.md's own commands (psql -c "ROLLBACK PREPARED ..."). The terminals' role names
# its transactions to act on whichever reads them: the shell's command substitution, variables
# and history, psql's meta-commands and variables, quotes and backslashes that would end the
# literal early, control and bidirectional characters, names that read like another's escaped
# form. Each way ends the transaction named and no other, and nothing else runs: no file made,
# no statement run. In a database not encoded UTF8, where any byte may be in a gid, so too.
#   gid_paste_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" gid-paste -c max_prepared_transactions=40

admin -d postgres -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel
# Where the pasted commands run: a file made there is a command the shell or psql ran.
paste_dir=$dir/paste
mkdir "$paste_dir"

gids=(
  '$(touch PWNED)'
  '\x24(touch PWNED)'
  '`touch PWNED`'
  '${HOME}'
  '$HOME'
  'x"; touch PWNED; echo "'
  "it's"
  "'; CREATE TABLE public.injected (); --"
  'ends\'
  'ends\\'
  '\x5C'
  "\\'; CREATE TABLE public.injected (); --"
  '!!'
  'kept!-1'
  '\! touch PWNED'
  ':HOME :'"'"'HOME'"'"' :"HOME"'
  $'line\nbreak'
  $'cr\rret\ttab'
  $'\x1b[2Kerased\x1b[8m'
  $'held\xe2\x80\xaeoy'
  $'c1\xc2\x85\xc2\x9b2J'
  $'\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 e\xcc\x81'
  '%s %n %%'
  'plain'
)

# prepare DATABASE GID: the terminals' role leaves a transaction prepared under GID.
prepare() {
  terminal -d "$1" -v gid="$2" >/dev/null <<'SQL'
BEGIN;
SELECT 1;
PREPARE TRANSACTION :'gid';
SQL
}
# shown DATABASE GID: the gid as the administrator's tools show it, by db/lock_wait.sql's rule
# and, where the schema is loaded, by the schema's, which must agree.
shown() {
  local literals
  literals=$(admin -d "$1" -v gid="$2" -c "SET search_path = pg_catalog" -f "$src/db/lock_wait.sql" -f - \
               <<<"SELECT pg_temp.shown_literal(gid) FROM pg_prepared_xacts WHERE gid = :'gid'")
  if [ "$1" = ostrel ]; then
    [ "$(admin -d "$1" -v gid="$2" <<<"SELECT public.shown_literal(gid) FROM pg_prepared_xacts WHERE gid = :'gid'")" = \
      "$literals" ] || fail "the schema's rule shows $(printf '%q' "$2") otherwise than $literals"
  fi
  printf '%s' "$literals"
}
# The ways to paste: LITERAL DATABASE.
at_prompt() {
  printf 'ROLLBACK PREPARED %s;\n' "$1" |
    (cd "$paste_dir" && psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d "$2")
}
in_shell() {
  printf '%s\n' "psql -X -v ON_ERROR_STOP=1 -h '$dir' -p 5432 -U postgres -d $2 -c \"ROLLBACK PREPARED $1\"" |
    (cd "$paste_dir" && HISTFILE=/dev/null bash --norc --noprofile -i)
}
pending() { admin -d "$1" -c "SELECT count(*) FROM pg_prepared_xacts"; }

# end_each WAY DATABASE GID...: every GID prepared, then each ended by pasting its shown literal
# the WAY given: that one is gone, every other still there.
end_each() {
  local way=$1 database=$2 gid literal left
  shift 2
  for gid in "$@"; do prepare "$database" "$gid"; done
  for gid in "$@"; do
    literal=$(shown "$database" "$gid")
    [ -n "$literal" ] || fail "no prepared transaction shown for $(printf '%q' "$gid")"
    [[ $literal != *[\$\`\"\!]* ]] || fail "$literal leaves the shell something to read"
    # Where the database is not in UTF8, whatever the gid's bytes: plain ASCII, each byte as it was.
    [ "$database" = ostrel ] || LC_ALL=C grep -q '^[ -~]*$' <<<"$literal" ||
      fail "$literal, shown in a database not in UTF8, holds more than ASCII"
    left=$(pending "$database")
    "$way" "$literal" "$database" >"$dir/paste.txt" 2>&1 || true
    [ -z "$(admin -d "$database" -v gid="$gid" <<<"SELECT 1 FROM pg_prepared_xacts WHERE gid = :'gid'")" ] ||
      fail "$way: $literal did not end $(printf '%q' "$gid"): $(cat -v "$dir/paste.txt")"
    [ "$(pending "$database")" = $((left - 1)) ] || fail "$way: $literal ended other transactions too"
  done
}

for way in at_prompt in_shell; do
  end_each "$way" ostrel "${gids[@]}"
done

# A database not encoded UTF8 keeps a gid's bytes as they came; its literal holds plain ASCII.
admin -d postgres -c "CREATE DATABASE bytes ENCODING SQL_ASCII LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
byte_gids=($'\xc3\x28\xff$(touch PWNED)' $'held\xe2\x80\xaeoy\x9b' $'\xe9t\xe9 it\'s \\')
for way in at_prompt in_shell; do
  end_each "$way" bytes "${byte_gids[@]}" "${gids[@]}"
done

# Nothing else ran.
[ -z "$(ls -A "$paste_dir")" ] || fail "a pasted gid ran a command: $(ls -A "$paste_dir")"
[ -z "$(admin -d ostrel -c "SELECT oid::regclass FROM pg_class WHERE relname = 'injected'")" ] ||
  fail "a pasted gid ran a statement"
echo "Each gid, pasted as shown at psql's prompt and in a shell's double quotes, ended its own transaction."
