// The receiving and manual packing station: one process per terminal session.
#include "stations/intake/screens.h"

int main() {
    ostrel::intake::Main();
    return 0;
}
