/*
 * Runs the shared split-produce repair with this packer's set of runners.
 */
#include "stations/packer/packer_work.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

void ResolveSplitProduceXID() { packer::ResolveSplitProduceXID(kGen2Runners); }

}  // namespace ostrel::precoded
