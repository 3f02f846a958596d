#pragma once
// The numbers of the terminal layer: print attributes, prompt flags, key codes and
// function-key texts, input types, barcode symbologies, error codes, widget types, and
// their names. Programs use these names instead of the bare numbers.

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::rfterm {

// Print attributes (PrintAt): bits, combined with |.
inline constexpr int kPrintText = 1;
inline constexpr int kPrintHighlight = 2;    // drawn reversed
inline constexpr int kPrintClearScreen = 4;  // the screen is cleared first; with text, a bold title
inline constexpr int kPrintClearRow = 8;     // the row is cleared from the column first
inline constexpr int kPrintEndUpdate = 16;   // the last print of an update: the screen is shown now
// The combinations the screens use.
inline constexpr int kPrintTitle = kPrintClearScreen | kPrintText;                        // 5
inline constexpr int kPrintRow = kPrintClearRow | kPrintText;                             // 9
inline constexpr int kPrintRowHighlight = kPrintClearRow | kPrintHighlight;               // 10
inline constexpr int kPrintTextEndUpdate = kPrintEndUpdate | kPrintText;                  // 17
inline constexpr int kPrintClear = kPrintEndUpdate | kPrintClearScreen;                   // 20
inline constexpr int kPrintRowEndUpdate = kPrintEndUpdate | kPrintClearRow | kPrintText;  // 25

// Prompt flags (PromptInput): bits; the other bits are accepted and have no effect.
inline constexpr int kPromptHidden = 8;        // '*' shown for each typed character
inline constexpr int kPromptNoScan = 16;       // a scan does not answer the prompt
inline constexpr int kPromptWholeNumber = 32;  // with kPromptNumeric: no '.'
inline constexpr int kPromptNumeric = 256;     // digits, '.' and '-' only

// Control keys as a key input's character.
inline constexpr char kKeyBackspace = '\b';  // 8
inline constexpr char kKeyEnter = '\r';      // 13
inline constexpr char kKeyEscape = '\x1b';   // 27

// The texts of the function keys the screens know.
inline constexpr const char* kFKeyUp = "21";
inline constexpr const char* kFKeyLeft = "22";
inline constexpr const char* kFKeyRight = "23";
inline constexpr const char* kFKeyDown = "24";
inline constexpr const char* kFKeyEnd = "26";
inline constexpr const char* kFKeySend = "10";
// The scan key (F2): what is typed after it, up to Enter, is one barcode on every screen.
inline constexpr const char* kFKeyScan = "2";

// Input types of the last input (ReadInputType).
inline constexpr int kInputFunctionKey = 2;
inline constexpr int kInputKey = 4;
inline constexpr int kInputBarcode = 5;
inline constexpr int kInputPopup = 7;   // a choice in a popup widget
inline constexpr int kInputWidget = 8;  // any other widget: a touched button, a field's text

// Barcode symbologies 0..12 (ReadBarcodeType); -1 for an input that is no barcode.
inline constexpr int kSymbologyCode128 = 12;
inline constexpr int kNoSymbology = -1;

// Error codes 0..18 (ReadLastError).
inline constexpr int kNoError = 0;
inline constexpr int kCommError = 1;      // the tty backend's hang-up or end of input
inline constexpr int kTimeoutError = 18;  // the script backend's end of script

// Widget types (Widget::WidgetType).
inline constexpr int kWidgetButton = 1;
inline constexpr int kWidgetPopup = 3;
inline constexpr int kWidgetRepeater = 7;
inline constexpr int kWidgetLabel = 8;
inline constexpr int kWidgetField = 10;

// "UPC_E0" .. "CODE_128" for 0..12; empty outside.
std::string_view SymbologyName(int symbology);
// The symbology of a name (any letter case) or of its number 0..12 written as text.
std::optional<int> SymbologyFromText(std::string_view text);

// "RFNOERROR" .. "RFTIMEOUT" for 0..18; empty outside.
std::string_view ErrorName(int code);
// The code of a name (any letter case) or of its number 0..18 written as text.
std::optional<int> ErrorFromText(std::string_view text);

// "button", "popup", "repeater", "label", "field" (the transcript's names).
std::string_view WidgetTypeName(int type);

}  // namespace ostrel::rfterm
