#pragma once
// Widgets of widget-capable terminals: the widget factory, the widget and the widget
// collection. Positions and sizes are in character cells of the device's screen; a height
// of 0 is one row. Widget, WidgetCollection and WidgetFactory are light handles: copies
// share one widget, one collection.

#include <memory>
#include <string>

#include "platform/rfterm/codes.h"

namespace ostrel::rfterm {

struct WidgetState;
struct CollectionState;

class Widget {
public:
    Widget() = default;  // no widget: every call but the test below throws std::logic_error
    explicit Widget(std::shared_ptr<WidgetState> state) : state_(std::move(state)) {}
    explicit operator bool() const { return state_ != nullptr; }
    friend bool operator==(const Widget& a, const Widget& b) { return a.state_ == b.state_; }

    int WidgetID() const;
    // 1 button, 3 popup, 7 repeater, 8 label, 10 field (codes.h).
    int WidgetType() const;
    int X() const;
    int Y() const;
    int Width() const;
    int Height() const;

    std::string FontName() const;
    void SetFontName(const std::string& name);
    int FontSize() const;
    void SetFontSize(int size);
    int Justification() const;                 // 0 until set: labels left, buttons centred
    void SetJustification(int justification);  // 1 left, 2 right, 4 centre
    long Colour() const;
    void SetColour(long colour);

    // A label's or button's text.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The text a label, button or field shows.
    std::string DisplayText() const;
    void SetDisplayText(const std::string& text);
    // A popup's chosen item (its number from 1, as text); a field's text.
    std::string InitialValue() const;
    void SetInitialValue(const std::string& value);

    // The next entry goes to this widget (a field).
    void SetFocus();
    // 0 enables, 1 disables: a disabled widget is not shown (its cells stay blank).
    void SetState(const std::string& text, int state);
    int State() const;

    std::string MenuName() const;  // a popup's stored menu
    int Number() const;            // a repeater's number
    // What the widget shows now: its text, a popup's chosen item, a repeater's arrow.
    std::string ShownText() const;
    bool Visible() const;

    const std::shared_ptr<WidgetState>& state() const { return state_; }

private:
    WidgetState& S() const;
    void Changed() const;
    std::shared_ptr<WidgetState> state_;
};

class WidgetCollection {
public:
    WidgetCollection();  // a new, empty collection

    // The widget whose identifier is written in `id`; throws std::out_of_range when the
    // collection holds none.
    Widget Item(const std::string& id) const;
    int Count() const;
    void Add(const Widget& widget);

    // Empties the collection; what is drawn stays on the screen until it is cleared.
    void RemoveAll();
    // Clears this collection's widgets from the screen (they stay in the collection).
    void Clear();
    // Clears every widget from the screen, whatever collection holds it.
    void ClearAll();
    // Draws this collection's widgets.
    void Draw();

    bool Persistent() const;
    void SetPersistent(bool persistent);

    const std::shared_ptr<CollectionState>& state() const { return state_; }

private:
    std::shared_ptr<CollectionState> state_;
};

class WidgetFactory {
public:
    Widget NewLabel(int x, int y, int width, int height, const std::string& caption,
                    const WidgetCollection& collection);
    Widget NewField(int x, int y, int width, int height, const std::string& text, const WidgetCollection& collection);
    // A popup showing the menu stored under menuName, item initialItem (from 1) chosen.
    Widget NewPopup(int x, int y, int width, int height, const std::string& menuName, int initialItem,
                    const WidgetCollection& collection);
    Widget NewButton(int x, int y, int width, int height, const std::string& caption,
                     const WidgetCollection& collection);
    // number: 3 pages up, 4 pages down.
    Widget NewRepeater(int x, int y, int width, int height, int number, const WidgetCollection& collection);

    // The font given to widgets made from now on; "" and -1 go back to the terminal's own.
    std::string DefaultFontName() const;
    void SetDefaultFontName(const std::string& name);
    int DefaultFontSize() const;
    void SetDefaultFontSize(int size);
};

}  // namespace ostrel::rfterm
