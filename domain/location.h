#pragma once
// The site (store location) chosen for a new receival: carried from the site list to the
// receival that is booked there.

#include <cstdint>

namespace ostrel {

class clsLocation {
public:
    int32_t SiteID = 0;
};

}  // namespace ostrel
