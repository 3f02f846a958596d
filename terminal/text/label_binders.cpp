/*
 * Prints chosen fields of one record at fixed screen cells, from a row of an in-memory table or
 * from a query. Both binders work in two steps: SetupBinding turns a flat list of values into
 * labels, and UpdateLabels fetches, prints and then ends the screen update. The list binder looks
 * its columns up once at setup and traps errors, while the SQL binder finds fields by name at each
 * update and lets errors through.
 */
#include "terminal/text/label_binders.h"

#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/cell_text.h"

namespace ostrel {

namespace {

constexpr size_t kValuesPerLabel = 4;

// The whole groups of the binding list; a list that is no whole number of groups is
// reported and the rest of it dropped.
std::vector<BoundLabel> ReadBindingList(const std::vector<Variant>& list, const std::string& objectName) {
    if (list.size() % kValuesPerLabel != 0) LogError("Incorrect setup parameters to object " + objectName);
    std::vector<BoundLabel> labels;
    // With 10 values the groups at 0 and 4 are taken; 8 + 4 exceeds 10, so the last two values are
    // dropped.
    for (size_t i = 0; i + kValuesPerLabel <= list.size(); i += kValuesPerLabel) {
        labels.push_back(
            BoundLabel{list[i].ToText(), list[i + 1].ToInteger(), list[i + 2].ToInteger(), list[i + 3].ToInteger()});
    }
    return labels;
}

// The empty print that ends an update.
void EndUpdate(rfterm::TerminalIO& terminal) { terminal.PrintAt(0, 0, "", rfterm::kPrintEndUpdate); }

}  // namespace

void clRFW_TxtListLabelBinder::SetupBinding(clList& BindList, const std::vector<Variant>& FieldAndWidgetList) {
    try {
        // Both vectors are emptied first, so a setup that fails cannot leave old columns beside
        // new labels.
        labels_.clear();
        columns_.clear();
        DataList = &BindList;
        labels_ = ReadBindingList(FieldAndWidgetList, "RFW_TxtListLabelBinder");
        // columns_[i] must belong to labels_[i]. If the lookup throws at the third of five labels,
        // columns_ holds two and the handler cuts labels_ to two as well.
        for (const BoundLabel& label : labels_) columns_.push_back(BindList.FieldRefFromFieldName(label.fieldName));
    } catch (...) {
        labels_.resize(columns_.size());  // keep only the fields whose column was found
        ReportCaughtDetails("RFW_TxtListLabelBinder:SetupBinding");
    }
}

void clRFW_TxtListLabelBinder::UpdateLabels(int32_t ListRow) {
    Trapped("RFW_TxtListLabelBinder:UpdateLabels", [&] {
        if (DataList == nullptr || DataList->GetTotalCount() == 0) return;
        rfterm::TerminalIO terminal;
        for (size_t i = 0; i < labels_.size(); ++i) {
            const BoundLabel& label = labels_[i];
            const std::string text = CellText(DataList->ReadVal(ListRow, columns_[i]));
            // Padding to the full width overwrites what a longer value of the previous row left in
            // the cells.
            terminal.PrintAt(label.col, label.row, PadTrimStr(text, label.width, "L", " "), rfterm::kPrintText);
        }
        EndUpdate(terminal);
    });
}

void clRFW_TxtSQLLabelBinder::SetupBinding(const std::vector<Variant>& FieldAndWidgetList) {
    labels_ = ReadBindingList(FieldAndWidgetList, "RFW_TxtSQLLabelBinder");
}

void clRFW_TxtSQLLabelBinder::UpdateLabels(const std::string& SQLSelect) {
    RecordSet record;
    record.Open(SQLSelect, ODBC_Connection());
    rfterm::TerminalIO terminal;
    for (const BoundLabel& label : labels_) {
        const std::string text = CellText(record.Field(label.fieldName));
        // A negative width counts as 0, which prints the empty text.
        terminal.PrintAt(label.col, label.row, LeftChars(text, label.width < 0 ? 0 : label.width), rfterm::kPrintText);
    }
    record.Close();
    EndUpdate(terminal);
}

}  // namespace ostrel
