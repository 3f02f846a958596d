#include "foundation/db/record_set.h"

#include <cstring>

#include "foundation/db/gendb.h"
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

const char* const kStatementSavepoint = "ostrel_stmt";

std::string TrimmedMessage(const char* message) {
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string ResultError(const PGresult* res, PGconn* conn) {
    if (res) {
        const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        if (primary && *primary) return primary;
        std::string msg = TrimmedMessage(PQresultErrorMessage(res));
        if (!msg.empty()) return msg;
    }
    return TrimmedMessage(PQerrorMessage(conn));
}

bool Failed(const PGresult* res) {
    if (!res) return true;
    switch (PQresultStatus(res)) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
        case PGRES_EMPTY_QUERY: return false;
        default: return true;
    }
}

}  // namespace

// ---------------------------------------------------------------- DbConnection

DbConnection::DbConnection(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = TrimmedMessage(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw AppError(kErrConnection, message.empty() ? "Could not connect to the database" : message);
    }
    // Server notices would be printed on standard error, over a tty terminal's screen.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // Quotes doubled by q are then the only escape in a literal; dates are read day first and
    // written in ISO form, which the record set reads back.
    PgResult res(PQexec(conn_, "SET standard_conforming_strings = on; SET datestyle = 'ISO, DMY'"));
    if (Failed(res.get())) {
        std::string message = ResultError(res.get(), conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw AppError(kErrConnection, message);
    }
}

DbConnection::~DbConnection() {
    if (conn_) PQfinish(conn_);
}

bool DbConnection::IsBroken() const { return !conn_ || PQstatus(conn_) == CONNECTION_BAD; }

PgResult DbConnection::Exec(const std::string& sql) {
    const PGTransactionStatusType before = PQtransactionStatus(conn_);
    const bool inTransaction = before == PQTRANS_INTRANS;
    if (!inTransaction) savepointHeld_ = false;

    std::string text;
    if (inTransaction) {
        // Each statement inside a transaction gets a savepoint of its own, so that a failing
        // statement takes back only itself.
        if (savepointHeld_) text += std::string("RELEASE SAVEPOINT ") + kStatementSavepoint + "; ";
        text += std::string("SAVEPOINT ") + kStatementSavepoint + "; ";
        savepointHeld_ = false;
    }
    text += sql;

    PgResult res(PQexec(conn_, text.c_str()));
    if (Failed(res.get())) {
        std::string message = ResultError(res.get(), conn_);
        if (inTransaction && PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            std::string undo = std::string("ROLLBACK TO SAVEPOINT ") + kStatementSavepoint + "; RELEASE SAVEPOINT " +
                               kStatementSavepoint;
            PgResult undone(PQexec(conn_, undo.c_str()));
        } else if (before == PQTRANS_IDLE && PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            // The text opened a transaction of its own and failed inside it: never leave it open.
            PgResult undone(PQexec(conn_, "ROLLBACK"));
        }
        throw AppError(kErrDatabase, message);
    }
    savepointHeld_ = inTransaction && PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    return res;
}

// ---------------------------------------------------------------- values

Variant ValueFromServerText(Oid type, const char* text) {
    switch (type) {
        case kBoolOid: return Variant(text[0] == 't');
        case kInt2Oid: return Variant(static_cast<short>(std::strtol(text, nullptr, 10)));
        case kInt4Oid: return Variant(static_cast<int>(std::strtol(text, nullptr, 10)));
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
        default: return Variant(std::string(text));
    }
}

// ---------------------------------------------------------------- RecordSet

void RecordSet::Open(const std::string& sql, DbConnection* connection) {
    if (open_) throw AppError(kErrRecordSet, "The record set is already open");
    if (!connection) connection = ODBC_Connection();
    if (!connection) throw AppError(kErrConnection, "No connection to the database");
    PgResult res = connection->Exec(sql);

    names_.clear();
    types_.clear();
    rows_.clear();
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
            if (PQgetisnull(res.get(), r, f)) {
                row.push_back(Variant::Null());
            } else {
                row.push_back(ValueFromServerText(types_[static_cast<size_t>(f)], PQgetvalue(res.get(), r, f)));
            }
        }
        rows_.push_back(std::move(row));
    }
    row_ = 0;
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
    if (nameOrIndex.IsText()) return Field(std::string_view(nameOrIndex.StringRef()));
    return Field(static_cast<int>(nameOrIndex.ToLong()));
}

std::vector<std::vector<Variant>> RecordSet::TakeRows() {
    RequireOpen();
    std::vector<std::vector<Variant>> rows = std::move(rows_);
    Close();
    return rows;
}

}  // namespace ostrel
