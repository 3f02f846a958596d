#pragma once
// Binds widgets to the columns of a query: after SetupBinding names which widget shows which
// column, UpdateLabels runs a query and sets each widget's caption to its column's value in
// the first row.

#include <string>
#include <variant>
#include <vector>

#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

// One element of a binding list: a column name or a widget.
using BindingElement = std::variant<std::string, rfterm::Widget>;

class clRFW_LabelBinder {
public:
    // Pairs of a column name and its widget. An odd count reports "Incorrect setup parameters
    // to object RFW_LabelBinder" and binds the complete pairs.
    void SetupBinding(const std::vector<BindingElement>& FieldAndWidgetList);
    // Each bound widget's caption: its column in the query's first row (Null as ""), or ""
    // when the query returns no row. A missing column or a failing query passes its error to
    // the caller.
    void UpdateLabels(const std::string& SQLSelect);

private:
    std::vector<rfterm::Widget> widgets_;
    std::vector<std::string> columns_;
};

}  // namespace ostrel::widgets
