/*
 * Builds the client's single event state on first use, handing the shared widget class this
 * client's own reading rules.
 */
#include "tools/termprobe/probe_event_state.h"

namespace ostrel::termprobe {

namespace {
constexpr widgets::EventReadRules kProbeRules{false, false, "NONE"};
}  // namespace

ProbeEventState::ProbeEventState() : widgets::clRFW_Global(kProbeRules) {}

ProbeEventState& ProbeEventState::Instance() {
    static ProbeEventState instance;
    return instance;
}

}  // namespace ostrel::termprobe
