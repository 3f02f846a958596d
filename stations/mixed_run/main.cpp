// The mixed-batch packer: one process per terminal session.
#include "stations/mixed_run/mixed_run.h"

int main() {
    ostrel::packer::Main(ostrel::mixed_run::kOstrelMixedRun);
    return 0;
}
