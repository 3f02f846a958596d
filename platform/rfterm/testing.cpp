/*
 * Puts a script backend into the shared Device and reads the results back through it. The
 * accessors look up Device::Instance() on each call, so they follow the latest install.
 */
#include "platform/rfterm/testing.h"

#include <memory>
#include <stdexcept>

namespace ostrel::rfterm {

ScriptBackend& UseScript(std::vector<Event> events, DeviceSetup setup) {
    auto backend = std::make_unique<ScriptBackend>(std::move(events));
    // Taken before the move empties the pointer; the object keeps its address when ownership goes
    // to Device::Install.
    ScriptBackend& script = *backend;
    Device::Install(std::move(backend), std::move(setup));
    return script;
}

ScriptBackend& UseScriptText(std::string_view text, DeviceSetup setup) {
    Script script = ParseScript(text);
    // Only the terminal part is replaced; the caller's other setup fields stay.
    setup.terminal = std::move(script.setup);
    ScriptBackend& backend = UseScript(std::move(script.events), std::move(setup));
    backend.HoldAt(script.holds);
    return backend;
}

ScriptBackend& CurrentScript() {
    auto* script = dynamic_cast<ScriptBackend*>(&Device::Instance().backend());
    if (script == nullptr) throw std::logic_error("the terminal is not driven by a script");
    return *script;
}

std::vector<std::string> ScreenRows() { return Device::Instance().screen().Rows(); }

std::string ScreenRow(int row) { return Device::Instance().screen().Row(row); }

const std::vector<std::string>& TranscriptLines() { return CurrentScript().Transcript(); }

void ResetTerminal() { Device::Discard(); }

}  // namespace ostrel::rfterm
