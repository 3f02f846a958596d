// Yardkeep, stock control: one process per terminal session.
#include "stock/app/screens.h"

int main() {
    ostrel::stock::Main();
    return 0;
}
