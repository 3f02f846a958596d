/*
 * Runs a query and copies its whole result into memory as typed values, then serves them through a
 * cursor. Open converts each field by its column type and puts the cursor on the first row; the
 * server's result is freed when Open returns, so reading needs no connection. The Move methods
 * shift the one position that Eof, Bof and Field look at. Close or TakeRows empties the set, and
 * only then can it be opened again.
 */
#include "foundation/db/record_set.h"

#include <libpq-fe.h>

#include <cstring>
#include <type_traits>

#include "foundation/db/db_connection.h"
#include "foundation/values/error.h"

namespace ostrel {

namespace {

// Built-in type identifiers of the server.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kOidOid = 26;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimeOid = 1083;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimestampTzOid = 1184;
constexpr Oid kNumericOid = 1700;

static_assert(std::is_same_v<Oid, unsigned int>, "the record set keeps column types as unsigned int");

}  // namespace

// ---------------------------------------------------------------- values

Variant ValueFromServerText(unsigned int type, const char* text) {
    switch (type) {
        case kBoolOid: return Variant(text[0] == 't');
        case kInt2Oid: return Variant(static_cast<short>(std::strtol(text, nullptr, 10)));
        case kInt4Oid: return Variant(static_cast<int>(std::strtol(text, nullptr, 10)));
        // An oid is unsigned 32-bit, so it takes the 64-bit path: 4294967295 would not fit an int.
        case kInt8Oid:
        case kOidOid: return Variant(static_cast<long long>(std::strtoll(text, nullptr, 10)));
        case kFloat4Oid:
        case kFloat8Oid:
        case kNumericOid: {
            double d;
            if (!ParseNumberText(text, d)) return Variant(std::string(text));  // NaN, Infinity
            if (type == kFloat4Oid) return Variant(static_cast<float>(d));
            if (type == kFloat8Oid) return Variant(d);
            return Variant::FromDecimal(d);
        }
        case kDateOid:
        case kTimeOid:
        case kTimestampOid:
        case kTimestampTzOid: {
            DateValue d;
            if (ParseDateText(text, d)) return Variant(d);
            return Variant(std::string(text));  // infinity, or outside the date range
        }
        // Types without a case keep the text the server sent.
        default: return Variant(std::string(text));
    }
}

// ---------------------------------------------------------------- RecordSet

void RecordSet::Open(const std::string& sql, DbConnection* connection) {
    // Checked before anything is sent, so a refused second Open runs no SQL and keeps the rows
    // already held.
    if (open_) throw AppError(kErrRecordSet, "The record set is already open");
    if (!connection) throw AppError(kErrConnection, "No connection to the database");
    PgResult res = connection->Exec(sql);

    // An Open that threw midway may have left columns or rows behind while open_ stayed false.
    names_.clear();
    types_.clear();
    rows_.clear();
    // A statement that returns no rows set gives 0 fields and 0 rows: the set still opens, at Eof.
    const int fields = PQnfields(res.get());
    const int rows = PQntuples(res.get());
    for (int f = 0; f < fields; ++f) {
        names_.emplace_back(PQfname(res.get(), f));
        types_.push_back(PQftype(res.get(), f));
    }
    rows_.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant> row;
        row.reserve(static_cast<size_t>(fields));
        for (int f = 0; f < fields; ++f) {
            // Must be asked first: libpq returns a null value as an empty string, which would pass
            // for real text.
            if (PQgetisnull(res.get(), r, f)) {
                row.push_back(Variant::Null());
            } else {
                row.push_back(ValueFromServerText(types_[static_cast<size_t>(f)], PQgetvalue(res.get(), r, f)));
            }
        }
        rows_.push_back(std::move(row));
    }
    row_ = 0;
    // Set last, so an exception during the copy leaves the set closed.
    open_ = true;
}

void RecordSet::Close() {
    open_ = false;
    row_ = 0;
    names_.clear();
    types_.clear();
    rows_.clear();
}

void RecordSet::RequireOpen() const {
    if (!open_) throw AppError(kErrRecordSet, "The record set is closed");
}

int RecordSet::RecordCount() const {
    RequireOpen();
    return static_cast<int>(rows_.size());
}

int RecordSet::FieldCount() const {
    RequireOpen();
    return static_cast<int>(names_.size());
}

std::string RecordSet::FieldName(int index) const {
    RequireOpen();
    if (index < 0 || index >= static_cast<int>(names_.size())) {
        throw AppError(kErrRecordSet, "No field at position " + std::to_string(index));
    }
    return names_[static_cast<size_t>(index)];
}

// Gives the first match, so of two columns both named id the later one is reachable by index only.
int RecordSet::FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (TextEquals(names_[i], name)) return static_cast<int>(i);
    }
    return -1;
}

int RecordSet::RequireIndex(std::string_view name) const {
    const int i = FieldIndex(name);
    if (i < 0) throw AppError(kErrRecordSet, "No field named " + std::string(name));
    return i;
}

bool RecordSet::Eof() const {
    RequireOpen();
    // With 3 rows this turns true at row_ 3; an empty set is at Eof from the start.
    return row_ >= static_cast<int>(rows_.size());
}

bool RecordSet::Bof() const {
    RequireOpen();
    return row_ < 0 || rows_.empty();
}

void RecordSet::MoveFirst() {
    RequireOpen();
    row_ = 0;
}

void RecordSet::MoveNext() {
    RequireOpen();
    // With 2 rows two calls succeed, the second reaching Eof; a third throws.
    if (Eof()) throw AppError(kErrRecordSet, "No current record");
    ++row_;
}

Variant RecordSet::Field(int index) const {
    RequireOpen();
    if (row_ < 0 || row_ >= static_cast<int>(rows_.size())) throw AppError(kErrRecordSet, "No current record");
    if (index < 0 || index >= static_cast<int>(names_.size())) {
        throw AppError(kErrRecordSet, "No field at position " + std::to_string(index));
    }
    return rows_[static_cast<size_t>(row_)][static_cast<size_t>(index)];
}

Variant RecordSet::Field(std::string_view name) const {
    RequireOpen();
    return Field(RequireIndex(name));
}

Variant RecordSet::Field(const Variant& nameOrIndex) const {
    // Text is always taken as a name: "2" looks for a field called 2, not for position 2.
    if (nameOrIndex.IsText()) return Field(std::string_view(nameOrIndex.StringRef()));
    return Field(static_cast<int>(nameOrIndex.ToLong()));
}

std::vector<std::vector<Variant>> RecordSet::TakeRows() {
    RequireOpen();
    // Hands over every row wherever the cursor stands, moved rather than copied; Close then resets
    // the rest.
    std::vector<std::vector<Variant>> rows = std::move(rows_);
    Close();
    return rows;
}

}  // namespace ostrel
