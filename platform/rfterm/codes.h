#pragma once
// Numbers the terminal layer reports: input types, barcode symbologies, error codes,
// widget types, and their names.

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::rfterm {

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
// The symbology of a name (any letter case) or of a number written as text.
std::optional<int> SymbologyFromText(std::string_view text);

// "RFNOERROR" .. "RFTIMEOUT" for 0..18; empty outside.
std::string_view ErrorName(int code);
// The code of a name (any letter case) or of a number written as text.
std::optional<int> ErrorFromText(std::string_view text);

// "button", "popup", "repeater", "label", "field" (the transcript's names).
std::string_view WidgetTypeName(int type);

}  // namespace ostrel::rfterm
