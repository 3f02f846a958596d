#pragma once
// Taking boxes into a rescan or move list: reading a scanned or typed label as one of the
// profile's box labels, the repeat test on the serial, and the typed entry with its messages.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"
#include "stations/packer/rescan_move.h"

namespace ostrel::packer {

using BoxRow = std::vector<Variant>;

// The list row of the text when it is one of the profile's box labels with a serial that is
// a number; none otherwise.
std::optional<BoxRow> ReadBoxLabel(const BoxEntryProfile& profile, const std::string& text);

// Adds the row unless its carton is listed already (by the serial's number); false for a
// repeat, which sounds "Chord.wav".
bool ListBox(clList& list, const BoxEntryProfile& profile, const BoxRow& row);

// What a typed entry gave: the text as taken (the last barcode) and, when the entry was a
// box label on file, its row.
struct TypedBox {
    std::string text;
    std::optional<BoxRow> row;
};

// "->" on the row (8 unless given) and the entry (typed twice when the profile says so, the
// "Repeat" one row above). message is the visit's message of the last entry: "OK", "Codes
// different", "Bad format" or "Box number not found"; an empty entry keeps it. When it is not
// "OK" it is shown on that row until a key.
TypedBox ReadTypedBox(const BoxEntryProfile& profile, std::string& message, int row = 8);

// A typed entry's message on its row (a refusal sounds; a blank one only clears the row), then
// the wait whose answer is the screen's next entry.
void ShowTypedMessage(const std::string& message, int row);

// The loop of a list screen while the terminal session is good and running stays true:
// draw the state, read one event, hand a scan or one of the offered keys on, end the pass.
// Any other key, a function key or Enter among them, is refused with the tone.
void ListScreenLoop(const bool& running, const std::string& offeredKeys, const std::function<void()>& drawState,
                    const std::function<void(const std::string&)>& scanned,
                    const std::function<void(const std::string&)>& key, const std::function<void()>& endPass);

// The question on row 7 and a one-key answer, which takes the question off; true for Enter.
bool ConfirmedAt7(const char* question);

}  // namespace ostrel::packer
