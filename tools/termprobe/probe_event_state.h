#pragma once
// The test client's generation of the widget event state: no mark in the bottom-right cell
// before a read, the symbology named on every event ("NONE" outside 0..12), and a popup's
// choice left unnamed.

#include "terminal/widgets/rfw_global.h"

namespace ostrel::termprobe {

class ProbeEventState : public widgets::clRFW_Global {
public:
    static ProbeEventState& Instance();

private:
    ProbeEventState();
};

}  // namespace ostrel::termprobe
