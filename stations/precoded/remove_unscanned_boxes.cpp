// The internal-label packer's removal of boxes that a rescan did not find: the shared removal,
// each statement logged first, and a summary judged by its quantity summed per removed box.

#include "stations/packer/rescan_move.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::precoded {

bool RemoveUnscannedBoxes(const std::string& palletXID) {
    return packer::RemoveUnscannedBoxes(palletXID, {.logged = true, .summedQuantityTest = true});
}

}  // namespace ostrel::precoded
