/*
 * Gives a program its handles on the terminal's widgets. A handle shares one WidgetState record
 * with the device, so a setter writes the record first and then either tells the device that the
 * widget changed or only notes the value in the transcript. The factory functions have the device
 * make the record, append it to the caller's collection and fill in what the widget's type needs.
 * A collection is a list of such records, which goes to the device as a whole for drawing or
 * clearing.
 */
#include "platform/rfterm/widgets.h"

#include <stdexcept>

#include "platform/rfterm/device.h"
#include "platform/rfterm/text.h"

namespace ostrel::rfterm {
namespace {

Device& D() { return Device::Instance(); }

// A character terminal draws every widget in its one font and colours: what a program asks
// for is kept on the widget and written to the transcript.
void TraceFont(const WidgetState& widget) {
    D().Trace("font " + std::to_string(widget.id) + " " + Quote(widget.font_name) + " " +
              std::to_string(widget.font_size));
}

// Popups and repeaters are left out: a popup shows a menu item and a repeater its paging mark, so
// neither takes its display from `text`.
bool ShowsText(int type) { return type == kWidgetLabel || type == kWidgetButton || type == kWidgetField; }

// A caption writes a literal '&' as "&&": the terminal shows one. A lone '&' is shown as it is.
std::string ShownCaption(const std::string& caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        shown += caption[i];
        // Skips the second '&' of a pair: "A&&B" gives "A&B", and "&&&" gives "&&", as the third
        // one stands alone. The bounds test lets a '&' end the caption.
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') ++i;
    }
    return shown;
}

// A new widget of the device, put in the collection.
std::shared_ptr<WidgetState> Make(int type, int x, int y, int width, int height, const WidgetCollection& collection) {
    std::shared_ptr<WidgetState> widget = D().NewWidget(type, x, y, width, height);
    // The collection is const here, but the list behind its shared state is not, so it can still
    // grow.
    collection.state()->widgets.push_back(widget);
    return widget;
}

}  // namespace

// ---------------------------------------------------------------- Widget

WidgetState& Widget::S() const {
    // A handle may hold no record. The accessors reach the record through here, so using an empty
    // handle throws instead of following a null pointer.
    if (!state_) throw std::logic_error("the widget does not exist");
    return *state_;
}

void Widget::Changed() const { D().WidgetChanged(S()); }

int Widget::WidgetID() const { return S().id; }
int Widget::WidgetType() const { return S().type; }
int Widget::X() const { return S().x; }
int Widget::Y() const { return S().y; }
int Widget::Width() const { return S().width; }
int Widget::Height() const { return S().height; }

std::string Widget::FontName() const { return S().font_name; }
void Widget::SetFontName(const std::string& name) {
    S().font_name = name;
    TraceFont(S());
}
int Widget::FontSize() const { return S().font_size; }
void Widget::SetFontSize(int size) {
    S().font_size = size;
    TraceFont(S());
}
int Widget::Justification() const { return S().justification; }
void Widget::SetJustification(int justification) {
    S().justification = justification;
    Changed();
}
long Widget::Colour() const { return S().colour; }
void Widget::SetColour(long colour) {
    S().colour = colour;
    D().Trace("colour " + std::to_string(S().id) + " " + std::to_string(colour));
}

std::string Widget::Caption() const { return S().caption; }
void Widget::SetCaption(const std::string& caption) {
    // The caption is kept as written and reads back so, while `text` gets the shown form: "Salt &&
    // Oil" shows "Salt & Oil". Other types only keep the caption.
    S().caption = caption;
    if (S().type == kWidgetLabel || S().type == kWidgetButton) {
        S().text = ShownCaption(caption);
        Changed();
    }
}

std::string Widget::DisplayText() const { return S().display_text; }
void Widget::SetDisplayText(const std::string& text) {
    S().display_text = text;
    if (ShowsText(S().type)) {
        // Display text is taken literally, so "&&" stays two characters here, unlike in a caption.
        S().text = text;
        // Set together with `text`, or HoldsUnsentText would take the program's own write for an
        // operator's unsent edit. An edit still pending in the field is overwritten.
        S().program_text = text;
        Changed();
    }
}

std::string Widget::InitialValue() const { return S().initial_value; }
void Widget::SetInitialValue(const std::string& value) {
    S().initial_value = value;
    if (S().type == kWidgetPopup) {
        // A value that yields no item number leaves the selection as it was.
        if (std::optional<int> item = ItemNumber(value)) S().selected = *item;
        Changed();
    } else if (S().type == kWidgetField) {
        S().text = value;
        S().program_text = value;
        Changed();
    }
}

void Widget::SetFocus() { D().SetFocus(S().id); }

void Widget::SetState(const std::string& text, int state) {
    S().state_text = text;
    // A state of 1 disables the widget: it then takes no focus in the tty backend and answers to
    // no name.
    S().state = state;
    Changed();
}
int Widget::State() const { return S().state; }

std::string Widget::MenuName() const { return S().menu_name; }
int Widget::Number() const { return S().number; }
// Asked of the device because a popup's record holds only a menu name and an item number, not the
// item's text.
std::string Widget::ShownText() const { return D().WidgetText(S()); }
bool Widget::Visible() const { return S().visible; }

// ---------------------------------------------------------------- WidgetCollection

WidgetCollection::WidgetCollection() : state_(std::make_shared<CollectionState>()) {}

Widget WidgetCollection::Item(const std::string& id) const {
    for (const auto& widget : state_->widgets) {
        // Ids are compared as text, so "7" finds widget 7 but "07" does not.
        if (std::to_string(widget->id) == id) return Widget(widget);
    }
    throw std::out_of_range("no widget " + id + " in the collection");
}

int WidgetCollection::Count() const { return static_cast<int>(state_->widgets.size()); }

void WidgetCollection::Add(const Widget& widget) {
    // Refused here because Item follows each pointer in the list without a check. A widget added
    // twice is listed and counted twice.
    if (!widget) throw std::logic_error("the widget does not exist");
    state_->widgets.push_back(widget.state());
}

// Empties only this list and does not tell the device; a record lives on while a handle or another
// owner still holds it.
void WidgetCollection::RemoveAll() { state_->widgets.clear(); }
void WidgetCollection::Clear() { D().ClearWidgets(*state_); }
// Acts on the device's widgets, whichever collection it is called on, and does not pass this
// collection's list.
void WidgetCollection::ClearAll() { D().ClearAllWidgets(); }
void WidgetCollection::Draw() { D().DrawWidgets(*state_); }
bool WidgetCollection::Persistent() const { return state_->persistent; }
void WidgetCollection::SetPersistent(bool persistent) { state_->persistent = persistent; }

// ---------------------------------------------------------------- WidgetFactory

Widget WidgetFactory::NewLabel(int x, int y, int width, int height, const std::string& caption,
                               const WidgetCollection& collection) {
    auto widget = Make(kWidgetLabel, x, y, width, height, collection);
    widget->caption = caption;
    widget->text = ShownCaption(caption);
    return Widget(widget);
}

Widget WidgetFactory::NewField(int x, int y, int width, int height, const std::string& text,
                               const WidgetCollection& collection) {
    auto widget = Make(kWidgetField, x, y, width, height, collection);
    widget->text = text;
    // Starts equal to `text`, so that a field created with "5" in it does not count as edited once
    // it is drawn.
    widget->program_text = text;
    return Widget(widget);
}

Widget WidgetFactory::NewPopup(int x, int y, int width, int height, const std::string& menuName, int initialItem,
                               const WidgetCollection& collection) {
    auto widget = Make(kWidgetPopup, x, y, width, height, collection);
    widget->menu_name = menuName;
    // Items count from 1: for a stored menu of Apples, Pears and Plums, 1 selects Apples.
    widget->selected = initialItem;
    return Widget(widget);
}

Widget WidgetFactory::NewButton(int x, int y, int width, int height, const std::string& caption,
                                const WidgetCollection& collection) {
    auto widget = Make(kWidgetButton, x, y, width, height, collection);
    widget->caption = caption;
    widget->text = ShownCaption(caption);
    return Widget(widget);
}

Widget WidgetFactory::NewRepeater(int x, int y, int width, int height, int number, const WidgetCollection& collection) {
    auto widget = Make(kWidgetRepeater, x, y, width, height, collection);
    widget->number = number;
    return Widget(widget);
}

std::string WidgetFactory::DefaultFontName() const { return D().DefaultFontName(); }
// The defaults are kept by the device, not the factory, so a change made through one factory shows
// in the others.
void WidgetFactory::SetDefaultFontName(const std::string& name) { D().SetDefaultFontName(name); }
int WidgetFactory::DefaultFontSize() const { return D().DefaultFontSize(); }
void WidgetFactory::SetDefaultFontSize(int size) { D().SetDefaultFontSize(size); }

}  // namespace ostrel::rfterm
