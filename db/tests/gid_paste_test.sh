#!/usr/bin/env bash
# A prepared transaction's name (gid), as the administrator's tools show it (shown_literal, of
# the schema and of db/lock_wait.sql alike), is pasted back to end that transaction: at psql's
# prompt, and into a command typed at an interactive shell, inside double quotes (the form of
# ADMINISTRATION.md's own commands, psql -c "ROLLBACK PREPARED ...") or single quotes, whose
# end the literal's own quotes make, leaving the name unquoted. The terminals' role names its
# transactions to act on whichever reads them: the shell's command substitution, variables,
# history, lists, pipes, redirections, globs and word splitting (a psql option slipped in),
# psql's meta-commands and variables, quotes and backslashes that would end the literal early,
# control and bidirectional characters, names that read like another's escaped form. At psql's
# prompt and in double quotes each ends the transaction named and no other; in single quotes
# psql may refuse it instead; and nowhere does anything else run: no file made, no statement
# run. In a database not encoded UTF8, where any byte may be in a gid, so too, and the gid is
# shown alike from a UTF8 database (template1, as ADMINISTRATION.md lists them), its name
# written out there too, every byte that is no well-formed character or that a terminal acts on.
#   gid_paste_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" gid-paste -c max_prepared_transactions=120
# psql itself, not a wrapper that picks one: the test runs it some six hundred times.
PATH=$(pg_bindir):$PATH

admin -d postgres -c "CREATE DATABASE ostrel"
"$src/db/load.sh" --terminal-role "$role" -h "$dir" -p 5432 -U postgres -d ostrel
# Where the pasted commands run, a folder for each database: a file made there is a command the
# shell or psql ran.
mkdir "$dir/paste-ostrel" "$dir/paste-bytes"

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
  'kept-1.2,a/b+c_D'
  'a;touch PWNED;b'
  "a'\$(touch PWNED)'b"
  "'; touch PWNED; '"
  'a|touch PWNED'
  'a&touch PWNED&'
  'a&&touch PWNED||b'
  'a>PWNED'
  'a<PWNED>PWNED'
  'x -o PWNED y'
  'x -L PWNED'
  '(touch PWNED)'
  '{touch,PWNED}'
  '*'
  '~root ~+'
  '?[ab]'
  'a#b #c'
  'a=b =touch'
  'E'"'"'x'"'"
  "''"
)

# prepare DATABASE GID...: the terminals' role leaves a transaction prepared under each GID, its
# bytes as given (psql's client encoding the database's own); prints their transaction ids.
prepare() {
  local database=$1 i args=() script=''
  shift
  for ((i = 1; i <= $#; i++)); do
    args+=(-v "gid$i=${!i}")
    script+="BEGIN; SELECT pg_current_xact_id()::xid; PREPARE TRANSACTION :'gid$i';"$'\n'
  done
  terminal -d "$database" "${args[@]}" <<<"$script"
}
# shown VIEW DATABASE: each transaction prepared in DATABASE, as the administrator's psql on a
# UTF-8 terminal lists it in database VIEW by db/lock_wait.sql's rules (and, where the schema is
# loaded, by the schema's, which must agree): its id, its gid as a literal to paste and as text,
# a tab between.
shown() {
  local agree=true
  [ "$1" != ostrel ] ||
    agree="public.shown_literal(gid) = pg_temp.shown_literal(gid) AND public.shown_text(gid) = pg_temp.shown_text(gid)"
  PGCLIENTENCODING=UTF8 admin -F $'\t' -d "$1" -v database="$2" -c "SET search_path = pg_catalog" \
    -f "$src/db/lock_wait.sql" -f - <<<"SELECT transaction, pg_temp.shown_literal(gid), pg_temp.shown_text(gid),
                                              $agree FROM pg_prepared_xacts WHERE database = :'database'"
}
# on_screen_safely TEXT: TEXT is well-formed UTF-8 with no control or bidirectional character.
on_screen_safely() {
  printf '%s' "$1" | perl -MEncode -e 'my $t = do { local $/; <STDIN> };
    my $c = eval { Encode::decode("UTF-8", $t, Encode::FB_CROAK) };
    exit !(defined $c && $c !~ /[\x00-\x1f\x7f-\x9f\x{61c}\x{200e}\x{200f}\x{202a}-\x{202e}\x{2066}-\x{2069}]/)'
}

# The ways to paste, as an administrator on a UTF-8 terminal: LITERAL DATABASE.
at_prompt() {
  printf 'ROLLBACK PREPARED %s;\n' "$1" |
    (cd "$dir/paste-$2" && PGCLIENTENCODING=UTF8 psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d "$2")
}
in_double_quotes() {
  printf '%s\n' "PGCLIENTENCODING=UTF8 psql -X -v ON_ERROR_STOP=1 -h '$dir' -p 5432 -U postgres -d $2 -c \"ROLLBACK PREPARED $1\"" |
    (cd "$dir/paste-$2" && HISTFILE=/dev/null bash --norc --noprofile -i)
}
in_single_quotes() {
  printf '%s\n' "PGCLIENTENCODING=UTF8 psql -X -v ON_ERROR_STOP=1 -h '$dir' -p 5432 -U postgres -d $2 -c 'ROLLBACK PREPARED $1'" |
    (cd "$dir/paste-$2" && HISTFILE=/dev/null bash --norc --noprofile -i)
}
# state DATABASE GID: how many transactions are prepared in DATABASE, and whether GID is one.
state() {
  admin -F ' ' -d "$1" -v gid="$2" <<<"SELECT count(*), bool_or(gid = :'gid') IS TRUE FROM pg_prepared_xacts
                                                WHERE database = current_database()"
}

# end_each DATABASE GID...: every GID prepared in DATABASE and shown, there and from template1
# alike, as a literal holding nothing that a shell or psql acts on, and as text fit for the
# screen; then, for each way to paste, every GID prepared again and its literal pasted that way:
# that GID ended (in single quotes, or refused), no other one, and nothing else ran.
end_each() {
  local database=$1 view way xid literal text agree left i
  shift
  local names=("$@") xids literals=() line
  mapfile -t xids < <(prepare "$database" "$@")
  [ "${#xids[@]}" = $# ] || fail "the terminals' role did not prepare every gid in $database"
  for view in "$database" template1; do
    declare -A by_xid=()
    while IFS=$'\t' read -r xid literal text agree; do
      [ "$agree" = t ] || fail "the schema's rules show transaction $xid otherwise than db/lock_wait.sql's"
      on_screen_safely "$text" || fail "$view shows a gid as $(cat -v <<<"$text"), which a terminal acts on"
      by_xid[$xid]=$literal
    done < <(shown "$view" "$database")
    for i in "${!names[@]}"; do
      literal=${by_xid[${xids[i]}]:-}
      [ -n "$literal" ] || fail "$view shows no prepared transaction for $(printf '%q' "${names[i]}")"
      [ "$view" = "$database" ] || [ "$literal" = "${literals[i]}" ] ||
        fail "$view shows $(printf '%q' "${names[i]}") as $literal, its own database as ${literals[i]}"
      literals[i]=$literal
    done
    unset by_xid
  done
  for i in "${!names[@]}"; do
    LC_ALL=C grep -qx "E\?'[0-9A-Za-z_.,/+\\-]*'" <<<"${literals[i]}" ||
      fail "${literals[i]}, shown for $(printf '%q' "${names[i]}"), holds what a shell or psql acts on"
  done
  for way in at_prompt in_double_quotes in_single_quotes; do
    [ "$way" = at_prompt ] || prepare "$database" "${names[@]}" >/dev/null
    left=$#
    for i in "${!names[@]}"; do
      "$way" "${literals[i]}" "$database" >"$dir/paste-$database.txt" 2>&1 || true
      [ -z "$(ls -A "$dir/paste-$database")" ] ||
        fail "$way: ${literals[i]}, shown for $(printf '%q' "${names[i]}"), ran a command: $(ls -A "$dir/paste-$database")"
      line=$(state "$database" "${names[i]}")
      if [ "$line" = "$((left - 1)) f" ]; then
        left=$((left - 1))
      elif [ "$way" != in_single_quotes ] || [ "$line" != "$left t" ]; then
        fail "$way: ${literals[i]}, shown for $(printf '%q' "${names[i]}"), left $line of $left prepared: $(cat -v "$dir/paste-$database.txt")"
      fi
    done
    # What a paste left, refused.
    admin -d "$database" <<<"SELECT format('ROLLBACK PREPARED %L', gid) FROM pg_prepared_xacts
                              WHERE database = current_database() \gexec"
  done
}

# A database not encoded UTF8 keeps a gid's bytes as they came; its literal holds plain ASCII,
# from there and from template1, which reads those bytes as its own text. The two databases'
# gids are pasted at once, each in its own folder; a gid names one transaction in the whole
# cluster, so the bytes database has the crafted names with a B before.
admin -d postgres -c "CREATE DATABASE bytes ENCODING SQL_ASCII LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
byte_gids=(
  $'\xc3\x28\xff$(touch PWNED)'
  $'held\xe2\x80\xaeoy\x9b'
  $'\xe9t\xe9 it\'s \\'
  $'held\xe2\x1b[2J\xe2\x1b[1Aoy'
  $'\xc1-x \xc0\xa0y'
  $'\x80\xbf\xed\xa0\x80\xf4\x90\x80\x80\xf8'
  $'a\xe2\\x41'
  $'end\xe2'
)
end_each ostrel "${gids[@]}" &
in_utf8=$!
end_each bytes "${byte_gids[@]}" "${gids[@]/#/B}" &
in_bytes=$!
status=0
wait $in_utf8 || status=$?
wait $in_bytes || status=$?
[ $status = 0 ] || exit $status

# Nothing else ran.
[ -z "$(find "$dir"/paste-* -mindepth 1)" ] || fail "a pasted gid ran a command: $(find "$dir"/paste-* -mindepth 1)"
for database in ostrel bytes; do
  [ -z "$(admin -d $database -c "SELECT oid::regclass FROM pg_class WHERE relname = 'injected'")" ] ||
    fail "a pasted gid ran a statement in $database"
done
echo "Each gid, shown fit for the screen, pasted as shown at psql's prompt and in a shell's double quotes, ended its own transaction; in single quotes, nothing else."
