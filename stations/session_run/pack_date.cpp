// The session's pack date on the menu: shown under the title, moved a day by NPD and LPD.

#include <cmath>

#include "foundation/values/date_text.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"

namespace ostrel::session_run {

DateValue Today() { return DateValue::FromSerial(std::floor(DateValue::Now().serial)); }

void PrintPackDate() { rfterm::TerminalIO().PrintAt(0, 1, "Pack Date: " + FormatDayMonthYear(SessionPackDate), 9); }

bool PackDateAction(const std::string& code) {
    int days = 0;
    if (TextEquals(code, "NPD", TextCompare::IgnoreCase)) days = 1;
    if (TextEquals(code, "LPD", TextCompare::IgnoreCase)) days = -1;
    if (days == 0) return false;
    SessionPackDate = DateValue::FromSerial(SessionPackDate.serial + days);
    PrintPackDate();
    return true;
}

}  // namespace ostrel::session_run
