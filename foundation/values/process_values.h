#pragma once
// Process-wide values: each is set once (start-up, login, device set-up) and read by many
// routines. Until set they hold 0, the empty text or false, and the readers work with that
// (a log row written before start-up carries session 0 and an empty tag).

#include <cstdint>
#include <string>

namespace ostrel {

// The terminal's character columns and rows, written by the device set-up from the
// terminal information; 0 until then.
inline int16_t ScreenColCount = 0;
inline int16_t ScreenRowCount = 0;

// The short program name given to start-up; written into every code error log row.
inline std::string ApplicationTag;

// The database session of this process; 0 until the session has been created.
inline int32_t SessionXIDValue = 0;
inline int32_t GetSessionXID() { return SessionXIDValue; }

// SQL logging switch: when true, every statement that completed goes to LogString.
// Off until the application defaults are loaded.
inline bool JAZ_LogAllSQL = false;

// Every value above back to its first state, as before device set-up and start-up.
inline void ResetProcessValues() {
    ScreenColCount = 0;
    ScreenRowCount = 0;
    ApplicationTag.clear();
    SessionXIDValue = 0;
    JAZ_LogAllSQL = false;
}

}  // namespace ostrel
