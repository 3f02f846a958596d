#pragma once
// The database connection and the record set: a fully read, static result of one query.

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel {

struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// One open connection to the server. Statements that fail inside an explicit transaction
// roll back only themselves, so the caller can still decide between commit and rollback
// (and the error can still be logged).
class DbConnection {
public:
    // Opens a connection from libpq keywords; throws AppError(kErrConnection) when it fails.
    explicit DbConnection(const std::string& conninfo);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    PGconn* handle() const { return conn_; }
    bool IsBroken() const;

    // Runs SQL text (one or more statements) and returns the result of the last one.
    // Throws AppError(kErrDatabase) with the server's message when it fails.
    PgResult Exec(const std::string& sql);

private:
    PGconn* conn_ = nullptr;
    bool savepointHeld_ = false;  // a statement savepoint of the open transaction awaits release
};

// A static record set: every row read at open; fields found by position or by name
// without regard to case. Values come back as variants of their column's kind: a SQL NULL
// is Null, '' is the empty text.
class RecordSet {
public:
    RecordSet() = default;

    // Opens the SQL text on the connection (the shared connection when none is given).
    // Throws AppError when the record set is already open, there is no connection or the
    // statement fails.
    void Open(const std::string& sql, DbConnection* connection = nullptr);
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
    std::vector<Oid> types_;
    std::vector<std::vector<Variant>> rows_;
};

// The value of one server text in the kind of its column type (unknown types are text).
Variant ValueFromServerText(Oid type, const char* text);

}  // namespace ostrel
