#include <string_view>

#include "foundation/values/helpers.h"
#include "stations/packer/packer_screens.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

bool KeyOffered(std::string_view offered) {
    const clRFW_Global& rfw = clRFW_Global::Instance();
    return TextEquals(rfw.LastInputTypeStr, "KEY") && rfw.LastInput.size() == 1 &&
           offered.find(rfw.LastInput.front()) != std::string_view::npos;
}

}  // namespace ostrel::packer
