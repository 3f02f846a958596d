/*
 * Tests the terminal's last event, by its type and its text, against the offered keys, without
 * reading new input.
 */
#include <string_view>

#include "stations/packer/packer_screens.h"
#include "terminal/text/event_decoding.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

bool KeyOffered(std::string_view offered) {
    const clRFW_Global& rfw = clRFW_Global::Instance();
    return IsOfferedKey(rfw.LastInputTypeStr, rfw.LastInput, offered);
}

}  // namespace ostrel::packer
