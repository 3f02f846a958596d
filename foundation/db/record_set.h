#pragma once
// The record set: a fully read, static result of one query.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel {

class DbConnection;

// A static record set: every row read at open; fields found by position or by name
// without regard to case. Values come back as variants of their column's kind: a SQL NULL
// is Null, '' is the empty text.
class RecordSet {
public:
    RecordSet() = default;

    // Opens the SQL text on the connection the caller gives (the readers give the shared one).
    // Throws AppError when the record set is already open or there is no connection, and
    // DbError when the statement fails.
    void Open(const std::string& sql, DbConnection* connection);
    void Close();
    bool IsOpen() const { return open_; }

    int RecordCount() const;  // rows of the result (0 for a statement that returns none)
    int FieldCount() const;
    std::string FieldName(int index) const;
    int FieldIndex(std::string_view name) const;  // -1 when no field has the name

    bool Eof() const;  // past the last row (also when there is no row)
    bool Bof() const;  // before the first row
    void MoveFirst();
    void MoveNext();
    int Position() const { return row_; }

    // The current row's value; throws AppError(kErrRecordSet) without a current row or field.
    Variant Field(int index) const;
    Variant Field(std::string_view name) const;
    Variant Field(const char* name) const { return Field(std::string_view(name)); }
    Variant Field(const std::string& name) const { return Field(std::string_view(name)); }
    // A field by name (text) or by position (any number).
    Variant Field(const Variant& nameOrIndex) const;

    // Hands every row over to the caller without copying a value, and closes the record set.
    std::vector<std::vector<Variant>> TakeRows();

private:
    void RequireOpen() const;
    int RequireIndex(std::string_view name) const;

    bool open_ = false;
    int row_ = 0;
    std::vector<std::string> names_;
    std::vector<unsigned int> types_;  // the server's type of each column
    std::vector<std::vector<Variant>> rows_;
};

// The value of one server text in the kind of its column type (unknown types are text).
Variant ValueFromServerText(unsigned int type, const char* text);

}  // namespace ostrel
