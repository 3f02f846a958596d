#include "stations/carton/carton_screens.h"

namespace ostrel::carton {

// Not built yet: the counting comes with the next packing work; until then the menu
// entry returns to the menu at once.
void frm5_AddToPallet() {}

}  // namespace ostrel::carton
