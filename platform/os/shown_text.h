#pragma once
// Text from the database or from outside as a person's terminal may show it: a control
// character (which would erase a line, move the cursor or hide what follows) and a
// bidirectional control (which would reorder what follows) are written out, \xHH for the C0
// ones, DEL and bytes that are not UTF-8, \uHHHH for the others; every other character stands
// as it is. The same rule as the schema's public.shown_text, for the texts a program prints
// on standard error.

#include <string>
#include <string_view>

namespace ostrel::os {

std::string ShownText(std::string_view text);

}  // namespace ostrel::os
