#pragma once
// The work rows of sessions whose programs have gone without ending them (a power cut, a
// killed process): cleared by a sweep (sp_lib_ClearLostSessionWork) once a session's lock has
// been free for longer than the grace period, so that the cartons such a program loaded are
// not held for ever, while a program whose connection only blinked keeps its rows.

namespace ostrel {

// Sweeps now, this session left out. Start-up does, once the session row is written.
bool ClearLostSessionWork();

// Sweeps when no sweep of this session ran for a few seconds, outside a transaction only (its
// look at another session's lock holds that lock off until its own transaction ends). The
// loaders call it before they read which cartons other sessions hold, so that a program that
// died frees its cartons without another program's start; the next call after the grace
// period clears them.
void ClearLostSessionWorkNowAndThen();

}  // namespace ostrel
