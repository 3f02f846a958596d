#!/usr/bin/env bash
# One rule for what reaches the administrator's screen written out, in SQL (db/shown_text.sql,
# made as public.shown_text and pg_temp.shown_text) and in the shell (db/shown_text.sh): control
# characters and bytes that are no UTF-8 as \xHH; the C1 controls, every character that shows
# nothing or reorders what follows (the format characters: zero-width ones, the soft hyphen,
# word joiners, the byte order mark, bidirectional controls, tags) and the line and paragraph
# separators as \uHHHH (\UHHHHHHHH beyond U+FFFF); every other character as it is. A table of
# cases, then every code point of the planes where such characters stand (0 to 2, and 14): the
# SQL and the shell write each out alike.
#   shown_text_rule_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" shown-text-rule
. "$src/db/shown_text.sh"
admin -d postgres -v shown_text_schema=public -f "$src/db/shown_text.sql"

# TEXT, in printf's escapes | SHOWN, as it stands
cases=$(cat <<'CASES'
Bin 7 \303\251t\303\251|Bin 7 été
x\033[2K\rok|x\x1B[2K\x0Dok
a\177b|a\x7Fb
a\302\233b|a\u009Bb
name\342\200\256txt\342\201\246|name\u202Etxt\u2066
ostrel\342\200\213|ostrel\u200B
a\342\200\214b\342\200\215c|a\u200Cb\u200Dc
soft\302\255hyphen|soft\u00ADhyphen
one\342\200\250two\342\200\251|one\u2028two\u2029
a\342\201\240b\342\201\244c|a\u2060b\u2064c
\357\273\277bom|\uFEFFbom
\330\200x\334\217y\341\240\216|\u0600x\u070Fy\u180E
\357\277\271anchor|\uFFF9anchor
tag\363\240\200\201\363\240\201\201|tag\U000E0001\U000E0041
\360\235\205\263beam|\U0001D173beam
hair\342\200\212space\342\200\220\342\201\260\360\237\230\200|hair space‐⁰😀
CASES
)
while IFS='|' read -r text shown; do
  # shellcheck disable=SC2059
  printf -v text "$text"
  sql=$(admin -d postgres -v text="$text" <<<"SELECT public.shown_text(:'text')")
  [ "$sql" = "$shown" ] || fail "public.shown_text of $(printf %q "$text") gave $sql, not $shown"
  sh=$(printf '%s\n' "$text" | shown_text)
  [ "$sh" = "$shown" ] || fail "db/shown_text.sh of $(printf %q "$text") gave $sh, not $shown"
done <<<"$cases"

# Every code point of planes 0 to 2 and 14 beyond ASCII, between spaces.
points="SELECT string_agg(chr(c), ' ' ORDER BY c) FROM generate_series(128, 983039) c
         WHERE c < 55296 OR c BETWEEN 57344 AND 196607 OR c >= 917504"
admin -d postgres -o "$dir/points" -c "$points"
admin -d postgres -o "$dir/sql" -c "SELECT public.shown_text(($points))"
shown_text <"$dir/points" >"$dir/sh"
for f in points sql sh; do tr ' ' '\n' <"$dir/$f" >"$dir/$f.lines"; done
cmp -s "$dir/sql" "$dir/sh" || fail "the SQL and the shell write out code points differently:
$(diff <(paste "$dir/points.lines" "$dir/sql.lines") <(paste "$dir/points.lines" "$dir/sh.lines") | head -20)"
written=$(grep -c '^\\[uU]' "$dir/sql.lines")
[ "$written" = 205 ] || fail "$written code points are written out, not the 205 of the rule: $(grep '^\\[uU]' "$dir/sql.lines" | tr '\n' ' ')"
echo "one rule for what is written out"
