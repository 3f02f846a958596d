#pragma once
// What the generations of the terminal event state share: the decoding of keys and function
// keys, the names of symbologies and error codes, the clearing print and the screen-geometry
// test. Each generation's clRFW_Global calls these and adds what is its own (widgets,
// popups, where it prints before a read).

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// The decoded fields of one key or function-key event.
struct KeyDecoding {
    std::string& LastInput;
    std::string& InputBuffer;
    std::string& LastInputTypeStr;
};

// Input type 4: "KEY", and the keyed text grows; a control key is "FKEY" with its name
// ("BKSP", "ENTER", "ESC", "??"). Input type 2: "FKEY", with the function-key names ("UP",
// "LEFT", "RIGHT", "DOWN", "END", "SEND"). Any other type ends the keyed text. An empty text
// (a lost session's read) is no control key and adds nothing.
void DecodeKeyEvent(int16_t inputType, KeyDecoding event);

// The decoded event is one of the arrows that move a list ("FKEY" "UP", "DOWN", "LEFT" or
// "RIGHT"), whichever generation decoded it.
bool IsListArrow(const std::string& LastInputTypeStr, const std::string& LastInput);

// The decoded event is a single key ("KEY") among the offered characters.
bool IsOfferedKey(const std::string& LastInputTypeStr, const std::string& LastInput, std::string_view offered);

// After a read: true when the terminal reports no error, and then the widget, input type and
// symbology of the input; on an error the three keep the previous event's values.
bool ReadLastInputState(int16_t& LastWidgetID, int16_t& LastInputType, int16_t& LastBarcodeType);

// The symbology's name ("UPC_E0" .. "CODE_128"), else `other`.
std::string SymbologyNameOr(int16_t code, const char* other);

// "RFNOERROR" .. "RFTIMEOUT", else "UNKNOWN ERROR".
std::string TerminalErrorName(int16_t code);

// Prints the empty text at column 1, row 1 with attribute 20, then ends the clearing.
void ClearTerminalScreen();

// The column digits on rows 0 and 1, each later row's number and dots to the width, then a
// wait for one input.
void PrintScreenGeometryTest(int16_t TermHeight, int16_t TermWidth);

}  // namespace ostrel
