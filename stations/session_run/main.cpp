// The session-batch packer: one process per terminal session.
#include "stations/packer/packer_program.h"
#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"

int main() {
    using namespace ostrel::session_run;
    SessionPackDate = Today();
    ostrel::packer::Main(kOstrelSessionRun);
    return 0;
}
