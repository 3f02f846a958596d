# shellcheck shell=bash
# Sourced by the administrator's tools that run psql (db/load.sh, db/check.sh, db/grow/grow.sh,
# ./dev's administrator's paths): what psql writes on standard error (the server's message and
# its CONTEXT, as the server sent them) may quote a name or a value that another role chose, so
# it reaches the screen only through
#   shown_text        standard input to standard output, line by line, written out by the rule
#                     of public.shown_text (db/02_shown_text.sql) and os::ShownText: control
#                     characters but the line's end as \xHH, the C1 ones and the bidirectional
#                     controls (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) as \uHHHH,
#                     and a byte that is no part of well-formed UTF-8 as \xHH; every other
#                     character stands as it is.
# It reads bytes (perl, which every Debian system has), so text in any state passes.
shown_text() {
  perl -pe '
    BEGIN { $| = 1 }
    sub shown {
      my @b = map { ord } split //, $_[0];
      my $code = @b == 2 ? (($b[0] & 0x1F) << 6) | ($b[1] & 0x3F)
               : @b == 3 ? (($b[0] & 0x0F) << 12) | (($b[1] & 0x3F) << 6) | ($b[2] & 0x3F) : 0;
      return ($code >= 0x80 && $code <= 0x9F) || $code == 0x61C || $code == 0x200E || $code == 0x200F
             || ($code >= 0x202A && $code <= 0x202E) || ($code >= 0x2066 && $code <= 0x2069)
             ? sprintf("\\u%04X", $code) : $_[0];
    }
    s/([\xC2-\xDF][\x80-\xBF]|\xE0[\xA0-\xBF][\x80-\xBF]|[\xE1-\xEC\xEE\xEF][\x80-\xBF]{2}|\xED[\x80-\x9F][\x80-\xBF]
       |\xF0[\x90-\xBF][\x80-\xBF]{2}|[\xF1-\xF3][\x80-\xBF]{3}|\xF4[\x80-\x8F][\x80-\xBF]{2})
      |([\x00-\x09\x0B-\x1F\x7F-\xFF])/defined $1 ? shown($1) : sprintf("\\x%02X", ord $2)/gex'
}
