#pragma once
// The terminal display settings of the widget toolkit and the terminal size it reads. The
// stock-control start-up reads the settings from the database; until then they hold the
// values below, with which a widget unit is one character cell.

#include <cstdint>
#include <string>

#include "foundation/values/process_values.h"

namespace ostrel::widgets {

struct DisplaySettings {
    float JAZ_HScaleLabel = 1;       // widget units per column of a label's width
    float JAZ_HScaleOther = 1;       // per column of every X and of the other widgets' widths
    int16_t JAZ_VScale = 1;          // per row, for Y and heights
    int16_t JAZ_HOffset = 0;         // added to every X
    int16_t JAZ_VOffset = 0;         // added to every Y
    bool JAZ_CapitaliseAll = false;  // captions upper-cased
    bool JAZ_RestrictToTermWidth = true;
    int16_t JAZ_RestrictToAbsWidth = 0;         // 0: off
    std::string JAZ_SetFontName;                // given to every widget when not empty
    int16_t JAZ_SetFontSize = 10;               // given to every widget when not 0
    std::string JAZ_ClearWidgetCollectionMode;  // "S": Clear, else ClearAll
};

// The settings of the process.
inline DisplaySettings Display;

// Every space of a label's caption is replaced by this text when it is not empty.
inline std::string CaptionBlankReplacement;

// The terminal's width and height in cells, as the terminal information reported them at
// start-up: the same values the text toolkit reads.
inline int16_t& TermCols = ScreenColCount;
inline int16_t& TermRows = ScreenRowCount;

}  // namespace ostrel::widgets
