#pragma once
// Shared pieces of the list selection view tests: a view over a table built in memory or
// filled from a query on the test's database, and readers of what the view shows.

#include <memory>
#include <string>
#include <vector>

#include "foundation/tables/list_selection.h"
#include "foundation/tables/tests/cl_list_test_fixture.h"

namespace ostrel::testing {

class ListSelectionTest : public ListTest {
protected:
    // The view works on a table of the test's own; the view's reset is not run.
    clList& Use(const std::vector<std::string>& names, const std::vector<std::vector<Variant>>& records) {
        table = std::make_shared<clList>(MakeList(names, records));
        view.SetListObject(table);
        return *table;
    }

    // Row sorting on the column named; its first switch-on also displays every column.
    clList& UseSorted(const std::vector<std::string>& names, const std::vector<std::vector<Variant>>& records,
                      const std::string& orderColumn) {
        clList& list = Use(names, records);
        view.InitMode_RowSort(orderColumn);
        return list;
    }

    // What the view shows in one display column, position by position (through the filter
    // when it is on), repeats not hidden.
    std::vector<Variant> Shown(int16_t displayColumn, bool suppressHide = true) {
        const int32_t count = view.ModeOn_Filter() ? view.Filter_FilteredRowCount() : view.ListObject().GetTotalCount();
        std::vector<Variant> out;
        for (int32_t i = 0; i < count; ++i) out.push_back(view.Filter_ReadFilteredVal(i, displayColumn, suppressHide));
        return out;
    }

    // One table column, row by row.
    std::vector<Variant> TableColumn(int16_t field) {
        std::vector<Variant> out;
        for (int32_t r = 0; r < view.ListObject().GetTotalCount(); ++r)
            out.push_back(view.ListObject().ReadVal(r, field, true));
        return out;
    }

    clListSelectionExt view;
    std::shared_ptr<clList> table;
};

using Values = std::vector<Variant>;
using Texts = std::vector<std::string>;

inline Variant Bool(bool b) { return Variant(b); }

}  // namespace ostrel::testing
