#include "stations/packer/gen2_packer.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

void Main() {
    // The start line is written after a refused login too: the log shows every start.
    packer::Gen2Main({kApplicationName, Login_Screen, "'JAZ Internal Label' application started", fm2__MainMenu});
}

}  // namespace ostrel::precoded
