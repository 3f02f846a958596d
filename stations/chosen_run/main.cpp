// The chosen-batch packer: one process per terminal session.
#include "stations/chosen_run/chosen_run.h"

int main() {
    ostrel::chosen_run::Main();
    return 0;
}
