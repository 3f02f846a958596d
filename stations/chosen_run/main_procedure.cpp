/*
 * Starts the shared packer main with this program's tag, login and menu.
 */
#include "stations/chosen_run/chosen_run.h"
#include "stations/packer/gen2_packer.h"

namespace ostrel::chosen_run {

void Main() { packer::Gen2Main({kApplicationName, Login_Screen, nullptr, fm2__MainMenu}); }

}  // namespace ostrel::chosen_run
