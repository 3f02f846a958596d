// The internal-label packer: one process per terminal session.
#include "stations/precoded/precoded_screens.h"

int main() {
    ostrel::precoded::Main();
    return 0;
}
