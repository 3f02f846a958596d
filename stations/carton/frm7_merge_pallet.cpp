#include "stations/carton/carton_screens.h"
#include "stations/packer/rescan_move.h"
#include "stations/packer/screen_profiles.h"

namespace ostrel::carton {

namespace {

// Carton labels carry their own line and block code; the move is the skeleton's.
const packer::MoveProfile kCartonMove{{packer::kPackerBoxLabelCategory, packer::CartonLabelRow}};

}  // namespace

void frm7_MergePallet() { packer::frm7_MergePallet(kCartonMove); }

}  // namespace ostrel::carton
