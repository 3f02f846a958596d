#include "stations/carton/carton_screens.h"

namespace ostrel::carton {

// Not built yet: the box-move comes with the next packing work; until then the menu
// entry returns to the menu at once.
void frm7_MergePallet() {}

}  // namespace ostrel::carton
