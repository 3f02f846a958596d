#include "stations/chosen_run/chosen_run.h"
#include "stations/packer/packer_screens.h"

namespace ostrel::chosen_run {

// The report service reads this area where the other packers' cards carry an address.
int32_t GetPalletOrBinSiteID(const std::string& itemID) { return packer::PalletOrBinSite(itemID, "LocationAreaID"); }

}  // namespace ostrel::chosen_run
