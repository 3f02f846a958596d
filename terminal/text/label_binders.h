#pragma once
// Label binders print the fields of one record at fixed character cells of the screen:
// each bound field has a column, a row and a width. The list binder takes the record from
// a row of an in-memory table (the drop list keeps one for its highlighted row); the SQL
// binder takes it from the first row of a query.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel {

// One bound field: where its value is printed and how wide.
struct BoundLabel {
    std::string fieldName;
    int16_t col = 0;
    int16_t row = 0;
    int16_t width = 0;
};

class clRFW_TxtListLabelBinder {
public:
    // The bound table; the binder reads it at every update, so later changes show.
    clList* DataList = nullptr;

    // FieldAndWidgetList: groups of four values, field name, column, row and width.
    // Traps its errors.
    void SetupBinding(clList& BindList, const std::vector<Variant>& FieldAndWidgetList);
    // Prints each bound field of row ListRow (0-based), padded or cut to its width.
    // Nothing at all when no table is bound or it holds no rows. Traps its errors.
    void UpdateLabels(int32_t ListRow);

private:
    std::vector<BoundLabel> labels_;
    std::vector<int16_t> columns_;  // the table column of each bound field, -1 when it has none
};

class clRFW_TxtSQLLabelBinder {
public:
    // FieldAndWidgetList: groups of four values, field name, column, row and width.
    // A value that is no number passes its error to the caller.
    void SetupBinding(const std::vector<Variant>& FieldAndWidgetList);
    // Prints each bound field of the query's first row, cut to its width but not padded.
    // A failing query, or one that returns no row, passes its error to the caller.
    void UpdateLabels(const std::string& SQLSelect);

private:
    std::vector<BoundLabel> labels_;
};

}  // namespace ostrel
