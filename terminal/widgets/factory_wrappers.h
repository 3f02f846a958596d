#pragma once
// RF_FactoryWrappers: widgets placed in character cells (column and row from 0, width in
// columns, height in rows) are turned into the widget factory's units under the display
// settings, created in a collection and given the configured font.
//
// Every position, size and result is a 16-bit signed integer: a computed value outside
// -32768..32767 throws std::overflow_error to the caller (the widget may then already be in
// the collection).

#include <cstdint>
#include <string>

#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

using rfterm::Widget;
using rfterm::WidgetCollection;

// Justification values: 1 left, 2 right, 4 centre, -1 leaves the widget's own.
inline constexpr int16_t kJustifyLeft = 1;
inline constexpr int16_t kJustifyRight = 2;
inline constexpr int16_t kJustifyCentre = 4;
inline constexpr int16_t kJustifyOwn = -1;

// The colour every label gets (white).
inline constexpr long kLabelColour = 16777215;

int16_t ColToX(int16_t Col);
int16_t RowToY(int16_t Row);
int16_t LabelColsToWidth(int16_t Width, int16_t Col);
int16_t ColsToWidth(int16_t Width, int16_t Col);
int16_t RowsToHeight(int16_t Height);
std::string CaptionCase(const std::string& Caption);
std::string CaptionBlanks(const std::string& Caption);

Widget CreateLabel(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& Caption,
                   const WidgetCollection& Collection, int16_t Justification);
Widget CreateField(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& Text,
                   const WidgetCollection& Collection);
Widget CreatePopup(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& MenuName,
                   int16_t InitialItem, const WidgetCollection& Collection);
Widget CreateButton(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& Caption,
                    const WidgetCollection& Collection, int16_t Justification);
Widget CreateRepeater(int16_t Col, int16_t Row, int16_t Width, int16_t Height, int16_t Number,
                      const WidgetCollection& Collection);

// Takes the collection's widgets off the display: Clear when the clearing mode is "S"
// (any case), else ClearAll.
void RefreshWidgets(WidgetCollection& Collection);

// A 16-bit result, or std::overflow_error.
int16_t Checked16(long long value);

}  // namespace ostrel::widgets
