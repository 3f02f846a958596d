/*
 * Keeps a flat list of alternating names and widgets as two parallel vectors in which index k
 * links a widget to its column, then captions the widgets through that index.
 */
#include "terminal/widgets/label_binder.h"

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/values/report.h"
#include "terminal/text/cell_text.h"

namespace ostrel::widgets {

void clRFW_LabelBinder::SetupBinding(const std::vector<BindingElement>& FieldAndWidgetList) {
    if (FieldAndWidgetList.size() % 2 != 0) LogError("Incorrect setup parameters to object RFW_LabelBinder");
    widgets_.clear();
    columns_.clear();
    // Testing k + 1 keeps both reads in range: five elements give k = 0 and 2, and an empty list
    // gives none.
    for (size_t k = 0; k + 1 < FieldAndWidgetList.size(); k += 2) {
        columns_.push_back(std::get<std::string>(FieldAndWidgetList[k]));
        widgets_.push_back(std::get<rfterm::Widget>(FieldAndWidgetList[k + 1]));
    }
}

void clRFW_LabelBinder::UpdateLabels(const std::string& SQLSelect) {
    RecordSet record;
    record.Open(SQLSelect, ODBC_Connection());
    const bool hasRow = !record.Eof();
    for (size_t k = 0; k < widgets_.size(); ++k) {
        widgets_[k].SetCaption(hasRow ? CellText(record.Field(columns_[k])) : std::string());
    }
    record.Close();
}

}  // namespace ostrel::widgets
