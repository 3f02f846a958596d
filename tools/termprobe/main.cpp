// TermProbe: the terminal test client.
#include "tools/termprobe/probe_code.h"

int main() { return ostrel::termprobe::Main(); }
