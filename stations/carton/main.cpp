// The line-label carton packer: one process per terminal session.
#include "stations/carton/carton_screens.h"

int main() {
    ostrel::packer::Main(ostrel::carton::kOstrelCarton);
    return 0;
}
