#pragma once
// Builders of INSERT and UPDATE statements from pairs of column name and value. Each table's
// column metadata (view vColDetailsWithMetadata) is read once per process through a shared
// SQL cache; every value is checked against its column (required, type category, maximum
// length) and written as a SQL literal of the column's type category. A statement with a
// missing required value or a value of the wrong type is refused: the builder reports the
// columns and returns the empty text, and the caller runs nothing.
//
// The builders only build; callers run the statement with ODBC_RunSQL. Table names, the
// condition of an update, the source text of SQLInsertFromSQL and its "+" expressions are
// SQL written by the calling code and go into the statement as they stand: they must never
// carry outside input except through the quoting helpers. Values are always formatted here.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/sql_cache.h"
#include "foundation/values/variant.h"

namespace ostrel {

// Reports the problem lists (each a ", "-separated list of column names) as one message;
// true when the statement must not be built (a value missing or of the wrong type).
// Truncation alone is reported and does not stop the statement.
bool PrintSQLColErr(const std::string& EmptyList, const std::string& TruncatedList, const std::string& WrongTypeList);

// The SQL literal of Value for a column of type category TypeCat ("str", "bit", "int",
// "dec", "dtm"). Problems are appended to the three lists. ErrDesc is not used. When
// WriteBack is set and FieldObject is given, a text cut to MaxLength is stored back in it.
// The empty text means the value cannot be written (the column is then on a list).
std::string SqlServerFormat(const std::string& ColumnName, const std::string& ErrDesc, const std::string& TypeCat,
                            const Variant& Value, int16_t MaxLength, bool IsNullable, bool HasDefault, bool IsInsert,
                            bool EmptyNotAllowed, std::string& EmptyList, std::string& TruncatedList,
                            std::string& WrongTypeList, bool NotSupplied, bool StripQuotes, bool WriteBack,
                            Variant* FieldObject);

// INSERT (IsInsert) or UPDATE ... WHERE Condition of TableName from Pairs: column name,
// value, column name, value ... Names match the metadata's column names exactly; columns
// not named are left out. The empty text when refused or on failure (reported).
std::string MakeUpdateOrInsertFromVals(const std::string& TableName, bool IsInsert, const std::string& Condition,
                                       const std::vector<Variant>& Pairs);

// INSERT INTO TableName (...) SELECT DISTINCT ... FROM Source. Pairs as above; a name
// beginning "+" takes its value as a SQL expression over the source (empty: the source
// column of the same name), "-" leaves the column out. Columns that no pair names are copied
// by name from the source when TakeOthersByName is set, else left out. The empty text when
// refused or on failure (reported).
std::string SQLInsertFromSQL(const std::string& TableName, const std::string& Source, bool TakeOthersByName,
                             const std::vector<Variant>& Pairs);

// The metadata query of one table, as the builders send it to the cache.
std::string ColumnMetadataSql(const std::string& TableName);

// The cache the builders share. It is never cleared by the builders, so a table's columns
// are read once per process; tests that rebuild the database between cases clear it.
clSQLCache& DBToolsCache();

}  // namespace ostrel
