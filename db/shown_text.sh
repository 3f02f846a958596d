# shellcheck shell=bash
# Sourced by the administrator's tools that run psql (db/load.sh, db/check.sh, db/grow/grow.sh,
# ./dev's administrator's paths): what psql writes on standard error (the server's message and
# its CONTEXT, as the server sent them) may quote a name or a value that another role chose, so
# it reaches the screen only through
#   shown_text        standard input to standard output, line by line, written out by the rule
#                     of public.shown_text (db/02_shown_text.sql) and os::ShownText: control
#                     characters but the line's end as \xHH, and a byte that is no part of
#                     well-formed UTF-8; as \uHHHH (\UHHHHHHHH beyond U+FFFF) the C1 controls,
#                     the format characters, which show nothing or reorder what follows (the
#                     bidirectional controls, the zero-width ones, U+00AD, U+FEFF, the tags),
#                     and the line and paragraph separators (U+2028, U+2029); every other
#                     character stands as it is.
# It reads bytes (perl, which every Debian system has), so text in any state passes.
shown_text() {
  perl -pe '
    BEGIN { $| = 1 }
    sub shown {
      my @b = map { ord } split //, $_[0];
      my $code = @b == 2 ? (($b[0] & 0x1F) << 6) | ($b[1] & 0x3F)
               : @b == 3 ? (($b[0] & 0x0F) << 12) | (($b[1] & 0x3F) << 6) | ($b[2] & 0x3F)
               : (($b[0] & 0x07) << 18) | (($b[1] & 0x3F) << 12) | (($b[2] & 0x3F) << 6) | ($b[3] & 0x3F);
      # The C1 controls, the format characters (U+2065 reserved among them) and the line and
      # paragraph separators, in the order os::ShownText and db/shown_text.sql list them.
      return chr($code) =~ /[\x{80}-\x{9F}\x{AD}\x{600}-\x{605}\x{61C}\x{6DD}\x{70F}\x{890}-\x{891}\x{8E2}\x{180E}
                             \x{200B}-\x{200F}\x{2028}-\x{202E}\x{2060}-\x{206F}\x{FEFF}\x{FFF9}-\x{FFFB}\x{110BD}
                             \x{110CD}\x{13430}-\x{1343F}\x{1BCA0}-\x{1BCA3}\x{1D173}-\x{1D17A}\x{E0001}
                             \x{E0020}-\x{E007F}]/xx
             ? sprintf($code > 0xFFFF ? "\\U%08X" : "\\u%04X", $code) : $_[0];
    }
    s/([\xC2-\xDF][\x80-\xBF]|\xE0[\xA0-\xBF][\x80-\xBF]|[\xE1-\xEC\xEE\xEF][\x80-\xBF]{2}|\xED[\x80-\x9F][\x80-\xBF]
       |\xF0[\x90-\xBF][\x80-\xBF]{2}|[\xF1-\xF3][\x80-\xBF]{3}|\xF4[\x80-\x8F][\x80-\xBF]{2})
      |([\x00-\x09\x0B-\x1F\x7F-\xFF])/defined $1 ? shown($1) : sprintf("\\x%02X", ord $2)/gex'
}
