/*
 * Converts cell positions and sizes to factory units and creates the widgets there. Each Create
 * function works out the whole place first through PlaceOf, then calls the factory, then sets the
 * font and, for labels and buttons, the justification. The conversions read the process-wide
 * Display settings at the time of the call, so a later change of settings does not move widgets
 * already made. Widths depend on the column, because they are cut at the right-hand limits.
 */
#include "terminal/widgets/factory_wrappers.h"

#include <cmath>
#include <stdexcept>

#include "foundation/values/helpers.h"
#include "foundation/values/variant.h"
#include "terminal/widgets/display_settings.h"

namespace ostrel::widgets {

namespace {

// A cell count times a single-precision scale, rounded to the nearest integer with halves
// to even (the rounding mode of the process is never changed from nearest).
int16_t Scaled(int16_t cells, float scale) {
    // With a scale of 0.5, 5 cells give 2.5 and so 2, while 7 cells give 3.5 and so 4.
    const float product = static_cast<float>(cells) * scale;
    // Infinity and NaN have no integer value, so they are turned away before the conversion.
    if (!std::isfinite(product)) throw std::overflow_error("Overflow");
    return Checked16(std::llrint(std::nearbyint(product)));
}

// Cuts a width so that the widget ends at the limits, measuring from the final X with its offset.
// On a terminal of 20 columns, with scale 1 and no offset, a width of 10 at column 15 becomes 5.
int16_t ClampedWidth(int16_t scaled, int16_t Col) {
    const int16_t x = ColToX(Col);
    int16_t w = scaled;
    const int16_t absWidth = Display.JAZ_RestrictToAbsWidth;
    if (absWidth != 0 && Checked16(x + w) > absWidth) w = Checked16(absWidth - x);
    // Tested after the absolute limit and on the width already cut by it, so the tighter of the
    // two limits holds.
    if (Display.JAZ_RestrictToTermWidth && Checked16(x + w) > TermCols) w = Checked16(TermCols - x);
    return w;
}

// A widget's place in factory units.
struct Place {
    int16_t x, y, w, h;
};

// X uses the same scale for every widget; label selects the label scale for the width alone. As
// this runs before the factory is called, an overflow here leaves no new widget in the collection.
Place PlaceOf(int16_t Col, int16_t Row, int16_t Width, int16_t Height, bool label) {
    return {ColToX(Col), RowToY(Row), label ? LabelColsToWidth(Width, Col) : ColsToWidth(Width, Col),
            RowsToHeight(Height)};
}

void ApplyFont(Widget& widget) {
    if (!Display.JAZ_SetFontName.empty()) widget.SetFontName(Display.JAZ_SetFontName);
    if (Display.JAZ_SetFontSize != 0) widget.SetFontSize(Display.JAZ_SetFontSize);
}

void ApplyJustification(Widget& widget, int16_t Justification) {
    if (Justification != kJustifyOwn) widget.SetJustification(Justification);
}

}  // namespace

// Takes a long long so that callers can pass a sum or product before it is narrowed: 32767 + 1
// arrives as 32768 and throws instead of wrapping to -32768.
int16_t Checked16(long long value) {
    if (value < INT16_MIN || value > INT16_MAX) throw std::overflow_error("Overflow");
    return static_cast<int16_t>(value);
}

// The offset is added after scaling and so is not scaled itself; the limits then apply to the sum.
// On a terminal of 20 columns, scale 1 and offset 0, column 25 becomes 19.
int16_t ColToX(int16_t Col) {
    int16_t x = Checked16(Scaled(Col, Display.JAZ_HScaleOther) + Display.JAZ_HOffset);
    const int16_t absWidth = Display.JAZ_RestrictToAbsWidth;
    if (absWidth != 0 && x > absWidth) x = absWidth;
    // Beyond the width the widget keeps one column: its last.
    if (Display.JAZ_RestrictToTermWidth && x > TermCols) x = Checked16(TermCols - 1);
    return x;
}

// The scale is an integer, so nothing is rounded, and no limit is applied downwards. Scale 2 and
// offset 1 put row 3 at 7.
int16_t RowToY(int16_t Row) {
    return Checked16(static_cast<long long>(Row) * Display.JAZ_VScale + Display.JAZ_VOffset);
}

int16_t LabelColsToWidth(int16_t Width, int16_t Col) {
    return ClampedWidth(Scaled(Width, Display.JAZ_HScaleLabel), Col);
}

int16_t ColsToWidth(int16_t Width, int16_t Col) { return ClampedWidth(Scaled(Width, Display.JAZ_HScaleOther), Col); }

// A height is a size, not a position, so the offset is left out. Height 0 stays 0, which the lists
// pass for their repeaters.
int16_t RowsToHeight(int16_t Height) { return Checked16(static_cast<long long>(Height) * Display.JAZ_VScale); }

std::string CaptionCase(const std::string& Caption) { return Display.JAZ_CapitaliseAll ? UCase(Caption) : Caption; }

std::string CaptionBlanks(const std::string& Caption) {
    return CaptionBlankReplacement.empty() ? Caption : RemoveChars(Caption, " ", CaptionBlankReplacement);
}

Widget CreateLabel(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& Caption,
                   const WidgetCollection& Collection, int16_t Justification) {
    const Place p = PlaceOf(Col, Row, Width, Height, true);
    // Capitals come first, so the text that replaces the blanks keeps its own case.
    Widget widget =
        rfterm::WidgetFactory().NewLabel(p.x, p.y, p.w, p.h, CaptionBlanks(CaptionCase(Caption)), Collection);
    ApplyFont(widget);
    ApplyJustification(widget, Justification);
    widget.SetColour(kLabelColour);
    return widget;
}

Widget CreateField(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& Text,
                   const WidgetCollection& Collection) {
    const Place p = PlaceOf(Col, Row, Width, Height, false);
    Widget widget = rfterm::WidgetFactory().NewField(p.x, p.y, p.w, p.h, CaptionCase(Text), Collection);
    ApplyFont(widget);
    return widget;
}

Widget CreatePopup(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& MenuName,
                   int16_t InitialItem, const WidgetCollection& Collection) {
    const Place p = PlaceOf(Col, Row, Width, Height, false);
    // MenuName is passed on as given, without the capitals that captions get.
    Widget widget = rfterm::WidgetFactory().NewPopup(p.x, p.y, p.w, p.h, MenuName, InitialItem, Collection);
    ApplyFont(widget);
    return widget;
}

Widget CreateButton(int16_t Col, int16_t Row, int16_t Width, int16_t Height, const std::string& Caption,
                    const WidgetCollection& Collection, int16_t Justification) {
    const Place p = PlaceOf(Col, Row, Width, Height, false);
    // Blanks in a button's caption stay: the replacement text is applied to labels alone.
    Widget widget = rfterm::WidgetFactory().NewButton(p.x, p.y, p.w, p.h, CaptionCase(Caption), Collection);
    ApplyFont(widget);
    ApplyJustification(widget, Justification);
    return widget;
}

Widget CreateRepeater(int16_t Col, int16_t Row, int16_t Width, int16_t Height, int16_t Number,
                      const WidgetCollection& Collection) {
    const Place p = PlaceOf(Col, Row, Width, Height, false);
    Widget widget = rfterm::WidgetFactory().NewRepeater(p.x, p.y, p.w, p.h, Number, Collection);
    ApplyFont(widget);
    return widget;
}

void RefreshWidgets(WidgetCollection& Collection) {
    if (TextEquals(Display.JAZ_ClearWidgetCollectionMode, "S")) {
        Collection.Clear();
    } else {
        Collection.ClearAll();
    }
}

}  // namespace ostrel::widgets
