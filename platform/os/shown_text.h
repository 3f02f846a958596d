#pragma once
// Text from the database or from outside as a person's terminal may show it: every character
// that a terminal would act on or that shows nothing is written out, \xHH for the C0 controls,
// DEL and bytes that are not UTF-8, \uHHHH (\UHHHHHHHH beyond U+FFFF) for the others: the C1
// controls, which erase a line, move the cursor or hide what follows; the format characters
// (the bidirectional controls, which reorder what follows, the zero-width ones, the soft
// hyphen, the byte order mark, the tags), which show nothing, so that ostrel with a zero-width
// space reads as ostrel; and the line and paragraph separators (U+2028, U+2029), which break a
// line. Every other character stands as it is. The same rule as the schema's public.shown_text
// and db/shown_text.sh, for the texts a program prints on standard error.

#include <string>
#include <string_view>

namespace ostrel::os {

std::string ShownText(std::string_view text);

}  // namespace ostrel::os
