// clList: filling from a query, from delimited text and from another table's columns.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "foundation/db/gendb.h"
#include "foundation/tables/cl_list.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/os/trim.h"

namespace ostrel {

namespace {}  // namespace

Variant clList::AddRecordSet(bool /*UseJet*/, const std::string& sql, const std::string& RowCountSQL,
                             bool AppendToSet) {
    try {
        // A record set of this call's own, so a reader holding the shared one is not disturbed.
        RecordSet records;
        records.Open(sql, ODBC_Connection());

        const int queryFields = records.FieldCount();
        const int fields = AppendToSet ? std::max<int>(fieldCount_, queryFields) : queryFields;
        NarrowOrOverflow<int16_t>(fields);
        const int start = AppendToSet ? rowCount_ : 0;

        int64_t expected = start;
        if (!RowCountSQL.empty()) {
            const Variant count = ReturnRecVal(RowCountSQL);
            // No row (Null) is a failure; a failed count query (Empty, reported there) adds nothing.
            expected += count.ToLongLong();
        }

        if (AppendToSet) {
            for (Row& row : grid_) row.resize(static_cast<size_t>(fields));
        } else {
            rowCount_ = 0;
            ResetGrid(fields, 0);
            for (int k = 0; k < fields; ++k) {
                const Variant name(records.FieldName(k));
                Cell(k, 0) = name;
                Cell(k, 1) = name;  // the display name starts as the field name
            }
        }
        fieldCount_ = static_cast<int16_t>(fields);

        // The record set's rows become the table's records: no value is copied.
        std::vector<Row> rows = records.TakeRows();
        // Values go by position: a query with fewer fields than the table fills no record.
        if (!rows.empty() && queryFields < fields) {
            throw AppError(kErrRecordSet, "No field at position " + std::to_string(queryFields));
        }
        const int64_t wanted = std::max<int64_t>(expected, rowCount_ + static_cast<int64_t>(rows.size()));
        grid_.reserve(static_cast<size_t>(std::min<int64_t>(wanted, kMaxRecords)) + 2);
        for (Row& row : rows) {
            if (rowCount_ >= kMaxRecords) RaiseOverflow();
            grid_.push_back(std::move(row));
            ++rowCount_;
        }
    } catch (...) {
        if (CaughtFollowsFailure()) return Variant();
        const CaughtErrorInfo e = CaughtError();
        LogErrorDetails(e.number, e.description + " - SQL:" + sql, "clList:AddRecordSet()");
    }
    return Variant();
}

Variant clList::AddDelimList(std::string_view DelimList, int16_t DelimListWidth, bool TrimSpaces,
                             std::string_view DelimChar) {
    // Reported as "GetTotalCount" on purpose: the name this fill has always logged under.
    return TrappedPlain("GetTotalCount", Variant(), [&] {
        rowCount_ = 0;
        fieldCount_ = 1;
        ResetGrid(1, 0);
        const int items = DelimStrCount(Variant(DelimList), std::string(DelimChar));
        if (items == 0) return Variant();
        // Callers give a delimiter and a width of at least 1; anything else would never advance.
        if (DelimChar.empty() || DelimListWidth < 1) {
            RaiseInvalidCall();
        }
        const int32_t records = (items - 1) / DelimListWidth + 1;
        if (records > kMaxRecords) RaiseOverflow();
        fieldCount_ = DelimListWidth;
        ResetGrid(DelimListWidth, records);
        rowCount_ = records;

        size_t p = 0;
        for (int k = 0;; ++k) {
            const size_t found = FindNoCase(DelimList, DelimChar, p);
            const size_t end = found == std::string_view::npos ? DelimList.size() : found;
            std::string_view item = DelimList.substr(p, end - p);
            if (TrimSpaces) item = os::Trim(item);
            Cell(k % DelimListWidth, k / DelimListWidth + 2) = Variant(std::string(item));
            if (found == std::string_view::npos) break;
            p = found + DelimChar.size();
        }
        return Variant();
    });
}

Variant clList::CopyListCols(const clList& CopyFromList, const std::vector<Variant>& ColNameOrNumList) {
    return Trapped("clList:CopyListCols", Variant(), [&] {
        std::vector<int16_t> sources;
        if (ColNameOrNumList.empty()) {
            for (int16_t j = 0; j < CopyFromList.FieldCount(); ++j) sources.push_back(j);
        } else {
            for (const Variant& element : ColNameOrNumList) {
                sources.push_back(element.IsText() ? CopyFromList.FieldRefFromFieldName(element.StringRef())
                                                   : element.ToInteger());
            }
        }
        if (sources.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) RaiseOverflow();
        const int32_t records = CopyFromList.GetTotalCount();

        // Built aside, so that a table may copy its own columns.
        clList copy;
        copy.fieldCount_ = static_cast<int16_t>(sources.size());
        copy.rowCount_ = records;
        copy.ResetGrid(copy.fieldCount_, records);
        for (size_t j = 0; j < sources.size(); ++j) {
            const int field = static_cast<int>(j);
            copy.Cell(field, 0) = CopyFromList.ReadFieldName(sources[j], false);
            copy.Cell(field, 1) = Variant(CopyFromList.ReadDisplayName(sources[j]));
            for (int32_t r = 0; r < records; ++r) copy.Cell(field, r + 2) = CopyFromList.ReadVal(r, sources[j], false);
        }
        fieldCount_ = copy.fieldCount_;
        rowCount_ = copy.rowCount_;
        grid_ = std::move(copy.grid_);
        return Variant();
    });
}

}  // namespace ostrel
