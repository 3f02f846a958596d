#pragma once
// The input conventions that the station's scanning screens share: keys and event kinds
// compared without regard to letter case, manual entry standing for a scan, and the
// acknowledged message.

#include <cstdint>
#include <string_view>

namespace ostrel::intake {

// The last event is the key (type "KEY").
bool KeyWas(std::string_view key);
// The last event is a barcode (type "BARCODE"), scanned or typed.
bool BarcodeWasRead();
// The drop list took the last event (type "RFW_MULTILIST").
bool ListTookEvent();
// The refusal tone for an event that a scanning screen gives no meaning: neither a scan nor
// one of its keys. With a list shown, what the list took, its arrows and Enter are its own
// (it sounds where there is no row to go to, or nothing to pick).
void RefuseUnoffered(std::string_view keys, bool listShown = false);

// Prints "->" at column 0 of the row and reads up to 18 characters at column 3. The typed
// line becomes the event's input and, unless it is Enter alone, a barcode, so that the
// screen handles it exactly as a scan. False when the terminal session was lost meanwhile.
bool ReadTypedScan(int16_t row);

// The read of ReadTypedScan alone, for a screen that prints its own "->".
bool TakeTypedScan(int16_t row);

// Said where what a screen holds could not be read back from the server (after a write that
// failed, say): nothing is written or counted from it.
inline constexpr const char* kServerNotReached = "Server not reached !";

// "Press any key to continue..." at column 0 of the row, then the wait for a key.
void PressAnyKey(int16_t row, int attribute);
// PressAnyKey under a refusal or warning printed above it: the refusal tone sounds first.
void PressAnyKeyRefused(int16_t row, int attribute);

}  // namespace ostrel::intake
