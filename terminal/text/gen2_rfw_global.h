#pragma once
// The terminal event state of the later generation. It is the toolkit's clRFW_Global: the
// process has one event state, which the toolkit's widgets read and mark, so the generations
// share the one instance. The later generation has no LogFileName; the toolkit's class keeps
// that variable only for programs and never sets or reads it, so leaving it unused is all
// the difference there is.

#include "terminal/text/rfw_global.h"

namespace ostrel::gen2 {

using clRFW_Global = ostrel::clRFW_Global;

}  // namespace ostrel::gen2
