/*
 * Feeds terminal events to the list until one of them ends the wait. The list processes an event
 * before ListTookEvent asks about it, and "." counts as leaving only when the list did not take
 * the event.
 */
#include "stations/intake/pick_list_row.h"

#include "stations/intake/station_input.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

std::optional<std::string> PickListRow(clRFW_TxtMultiDropList& list) {
    clRFW_Global& rfw = clRFW_Global::Instance();
    for (;;) {
        if (!rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0)) return std::nullopt;
        list.ProcessInput();
        if (ListTookEvent()) {
            // Enter on an empty list names no row: only "." leaves it.
            std::string id = list.GetListIDVal();
            if (!id.empty()) return id;
            if (rfw.LastInput == "-1") return std::nullopt;
        } else if (rfw.LastInput == ".") {
            return std::nullopt;
        }
    }
}

}  // namespace ostrel::intake
