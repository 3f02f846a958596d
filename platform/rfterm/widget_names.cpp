#include "platform/rfterm/widget_names.h"

#include "platform/rfterm/codes.h"
#include "platform/rfterm/text.h"

namespace ostrel::rfterm {
namespace {

// A disabled widget is not shown, so it neither names nor is named. A widget without cells
// (width 0, at the screen's edge say) is there, and its row's mark says so: it has its name.
bool Showing(const WidgetState& widget) { return widget.visible && widget.state != 1; }

bool RaisesEvents(const WidgetState& widget) { return widget.type != kWidgetLabel; }

std::string OwnText(const WidgetState& widget) {
    if (widget.type == kWidgetRepeater) return widget.number == 3 ? "^" : widget.number == 4 ? "v" : "";
    return std::string(TrimBlanks(widget.text));
}

// Whether a widget that raises events stands on the row between two columns.
bool WidgetBetween(const WidgetState& widget, int from, int to, const WidgetList& shown) {
    for (const auto& other : shown) {
        if (other.get() == &widget || !Showing(*other) || !RaisesEvents(*other)) continue;
        if (other->y == widget.y && other->x > from && other->x < to) return true;
    }
    return false;
}

const WidgetState* LabelOf(const WidgetState& widget, const WidgetList& shown) {
    const WidgetState* beside = nullptr;
    const WidgetState* above = nullptr;
    for (const auto& label : shown) {
        if (label->type != kWidgetLabel || !Showing(*label)) continue;
        if (label->y == widget.y && label->x < widget.x && (beside == nullptr || label->x > beside->x))
            beside = label.get();
        if (label->y == widget.y - 1 && label->x <= widget.x && widget.x < label->x + label->width &&
            (above == nullptr || label->x > above->x)) {
            above = label.get();
        }
    }
    if (beside != nullptr && !WidgetBetween(widget, beside->x, widget.x, shown)) return beside;
    return above;
}

// Whether the label names another widget (a disabled one too): then it is that widget's name,
// not its own.
bool LabelsAWidget(const WidgetState& label, const WidgetList& shown) {
    for (const auto& widget : shown) {
        if (widget->visible && RaisesEvents(*widget) && LabelOf(*widget, shown) == &label) return true;
    }
    return false;
}

}  // namespace

std::string WidgetName(const WidgetState& widget, const WidgetList& shown) {
    if (widget.type == kWidgetLabel) return OwnText(widget);
    if (widget.type == kWidgetButton || widget.type == kWidgetRepeater) {
        if (std::string own = OwnText(widget); !own.empty()) return own;
    }
    const WidgetState* label = LabelOf(widget, shown);
    return label == nullptr ? std::string() : OwnText(*label);
}

WidgetList WidgetsNamed(std::string_view name, const WidgetList& shown) {
    const std::string_view wanted = TrimBlanks(name);
    WidgetList found;
    for (const bool labels : {false, true}) {
        for (const auto& widget : shown) {
            if (!Showing(*widget) || RaisesEvents(*widget) == labels) continue;
            if (labels && LabelsAWidget(*widget, shown)) continue;
            if (EqualsNoCase(WidgetName(*widget, shown), wanted)) found.push_back(widget);
        }
        if (!found.empty()) break;
    }
    return found;
}

std::vector<std::string> WidgetNames(const WidgetList& shown) {
    std::vector<std::string> names;
    for (const auto& widget : shown) {
        if (!Showing(*widget) || !RaisesEvents(*widget)) continue;
        if (std::string name = WidgetName(*widget, shown); !name.empty()) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace ostrel::rfterm
