// The column-metadata statement builders.

#include "foundation/tables/db_tools.h"

#include <memory>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_names.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/os/trim.h"

namespace ostrel {

namespace {

// Positions of the metadata query's columns that the builders read.
constexpr int16_t kColColumnName = 1;
// These count from 0 along the SELECT list of ColumnMetadataSql: tablename is 0, type 2,
// HasDefault 10 and the ColErrDesc expression 13. A column put in or taken out there moves every
// later number here.
constexpr int16_t kColType = 2;
constexpr int16_t kColTrimTo = 3;
constexpr int16_t kColIsNullable = 8;
constexpr int16_t kColHasDefault = 10;
constexpr int16_t kColTypeCat = 11;
constexpr int16_t kColEmptyNotAllowed = 12;
constexpr int16_t kColErrDesc = 13;

// One writable column of the target table, copied out of the cached rows so that the builders work
// on plain values with Null already replaced by a default.
struct ColumnMeta {
    std::string name;
    std::string type;  // the server's name of the column's type
    // Picks the branch of SqlServerFormat: "bit", "int", "dec", "dtm" or "str". Another value
    // makes a supplied value count as of the wrong type.
    std::string typeCat;
    std::string errDesc;
    // Longest text in characters for a "str" column; 0, which a Null in the metadata also becomes,
    // means no limit.
    int16_t trimTo = 0;
    bool nullable = false;
    bool hasDefault = false;
    bool emptyNotAllowed = false;
};

// The problem lists of one statement.
struct ColumnProblems {
    // A name here or in wrongType refuses the whole statement; a name in truncated only adds a
    // note to the report.
    std::string empty;
    std::string truncated;
    std::string wrongType;
};

std::vector<ColumnMeta> ReadColumnMetadata(const std::string& tableName) {
    const std::shared_ptr<clList> rows = DBToolsCache().CacheSqlAsVBList(ColumnMetadataSql(tableName), false);
    std::vector<ColumnMeta> columns;
    // Without a row list the caller gets no columns, and both builders then end with the empty
    // text, because WithoutLastComma raises on their empty name list.
    if (!rows) return columns;
    for (int32_t r = 0; r < rows->GetTotalCount(); ++r) {
        ColumnMeta c;
        // The name alone has no nz default: the other values may be Null in the metadata, but a
        // column without a name could not be matched to a pair.
        c.name = rows->ReadVal(r, kColColumnName).ToText();
        c.type = nz(rows->ReadVal(r, kColType), Variant("")).ToText();
        c.trimTo = nz(rows->ReadVal(r, kColTrimTo), Variant(0)).ToInteger();
        c.nullable = nz(rows->ReadVal(r, kColIsNullable), Variant(0)).ToBool();
        c.hasDefault = nz(rows->ReadVal(r, kColHasDefault), Variant(0)).ToBool();
        c.typeCat = nz(rows->ReadVal(r, kColTypeCat), Variant("")).ToText();
        c.emptyNotAllowed = nz(rows->ReadVal(r, kColEmptyNotAllowed), Variant(0)).ToBool();
        c.errDesc = nz(rows->ReadVal(r, kColErrDesc), Variant("")).ToText();
        columns.push_back(std::move(c));
    }
    return columns;
}

std::string PairName(const Variant& name) { return name.IsText() ? name.StringRef() : name.ToText(); }

// The literal of a supplied value. A literal that comes back empty without the column being
// listed (a failure inside the formatting, reported there) still refuses the statement.
std::string FormatSupplied(const ColumnMeta& c, const Variant& value, bool isInsert, ColumnProblems& problems) {
    // SqlServerFormat only adds to these lists, so an unchanged size after the call shows that it
    // did not list the column. The truncated list needs no such check, since a shortened text
    // still yields a literal.
    const size_t emptyBefore = problems.empty.size();
    const size_t wrongBefore = problems.wrongType.size();
    std::string literal = SqlServerFormat(c.name, c.errDesc, c.typeCat, value, c.trimTo, c.nullable, c.hasDefault,
                                          isInsert, c.emptyNotAllowed, problems.empty, problems.truncated,
                                          problems.wrongType, false, false, false, nullptr);
    if (literal.empty() && problems.empty.size() == emptyBefore && problems.wrongType.size() == wrongBefore) {
        AddToDelimList(problems.wrongType, Variant(c.name));
    }
    return literal;
}

// A column left out of the statement: only records a required value that is missing.
void CheckNotSupplied(const ColumnMeta& c, bool isInsert, ColumnProblems& problems) {
    // Passes Null with NotSupplied set and drops the literal; only the entry in problems.empty
    // matters. For an insert, an "int" column that is neither nullable nor has a default is
    // listed, while one with a default is not.
    SqlServerFormat(c.name, c.errDesc, c.typeCat, Variant::Null(), c.trimTo, c.nullable, c.hasDefault, isInsert,
                    c.emptyNotAllowed, problems.empty, problems.truncated, problems.wrongType, true, false, false,
                    nullptr);
}

// The list without its last ","; a statement without columns cannot be formed.
// The pair (counted from 0) whose name, without its leading - or + marker, is the column;
// the number of pairs when none is. The marker found is left in marker.
size_t PairOfColumn(const std::vector<Variant>& Pairs, const std::string& column, char& marker) {
    // Pairs holds name, value, name, value, so pair m has its name at 2 * m and its value at 2 * m
    // + 1.
    const size_t pairs = Pairs.size() / 2;
    for (size_t m = 0; m < pairs; ++m) {
        std::string name = PairName(Pairs[2 * m]);
        char mark = '\0';
        // Only one leading character is taken off: "+Qty" leaves marker '+' and the name "Qty".
        if (!name.empty() && (name.front() == '-' || name.front() == '+')) {
            mark = name.front();
            name.erase(0, 1);
        }
        // Case counts here, unlike in the field lookup of clList. The first matching pair wins, so
        // a second pair for the same column keeps a match count of 0 and is reported later.
        if (name == column) {
            marker = mark;
            return m;
        }
    }
    return pairs;
}

// The names of the pairs no column took, comma-separated; a pair marked - is meant to take none.
std::string UnmatchedPairNames(const std::vector<Variant>& Pairs, const std::vector<int>& matches) {
    std::string unmatched;
    for (size_t m = 0; m < matches.size(); ++m) {
        const std::string name = PairName(Pairs[2 * m]);
        // The marker is still on the name here, so a "-" pair can be told apart and skipped, and
        // an unmatched "+" pair is listed with its plus sign.
        if (matches[m] != 0 || (!name.empty() && name.front() == '-')) continue;
        if (!unmatched.empty()) unmatched += ",";
        unmatched += name;
    }
    return unmatched;
}

// The builders end each item with a comma, so "Qty,Weight," becomes "Qty,Weight". An empty list
// raises instead, which the callers' trap turns into an empty statement.
std::string WithoutLastComma(const std::string& list) {
    if (list.empty()) RaiseInvalidCall();
    return list.substr(0, list.size() - 1);
}

bool IsEmptyExpression(const Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsText() && v.StringRef().empty()); }

}  // namespace

// The one cache is built on the first call and handed out by reference, so every caller works on
// the same entries.
clSQLCache& DBToolsCache() {
    static clSQLCache cache;
    return cache;
}

std::string ColumnMetadataSql(const std::string& TableName) {
    // The order of this list is fixed by the kCol positions above. Computed and identity columns
    // are filtered out here, so the builders never write them, and an unmarked pair naming one
    // ends up among the unmatched names of SQLInsertFromSQL.
    return std::string("SELECT ") +
           "tablename, ColumnName, type, TrimTo, xtype, Length, xprec, iscomputed, isnullable, colorder, HasDefault, "
           "TypeCat, coalesce(EmptyNotAllowed,0), coalesce(ColErrDesc,''), coalesce(TestUnique,0), "
           "coalesce(UnhideTrigger,0), ColIDType, ColIDTableRef, ColIDColRef, IsNew" +
           " FROM vColDetailsWithMetadata " +
           " WHERE IsComputed=0 AND IsIdentity=0 AND TableName=" + q(Variant(TableName));
}

bool PrintSQLColErr(const std::string& EmptyList, const std::string& TruncatedList, const std::string& WrongTypeList) {
    // Decided first, so that a refusal stands even if the report itself fails.
    const bool refuse = !EmptyList.empty() || !WrongTypeList.empty();
    TrappedPlain("PrintSQLColErr", [&] {
        std::string message;
        // Empty items come first: when both lists are filled, the message names only the empty
        // ones. The truncation note is added in either case, or stands alone when the statement
        // goes ahead.
        if (!EmptyList.empty()) {
            message = "The data could not be saved because the following items were empty : " + EmptyList + "\r";
        } else if (!WrongTypeList.empty()) {
            message = std::string("The data could not be saved because the following items were not of ") +
                      "the correct type (for example, not a correct number or date) : " + WrongTypeList + "\r";
        }
        if (!TruncatedList.empty()) message += "Note that the following data items were truncated : " + TruncatedList;
        if (!message.empty()) LogErrorDetails(0, message, "PrintSQLColErr()");
    });
    return refuse;
}

// Turns one value into the SQL text for its column. Missing values are settled first, then TypeCat
// picks the conversion. Problems are added to the caller's lists instead of being thrown, so that
// a builder can go through all columns and report them together; an empty result means that no
// literal could be made.
std::string SqlServerFormat(const std::string& ColumnName, const std::string& /*ErrDesc*/, const std::string& TypeCat,
                            const Variant& Value, int16_t MaxLength, bool IsNullable, bool HasDefault, bool IsInsert,
                            bool EmptyNotAllowed, std::string& EmptyList, std::string& TruncatedList,
                            std::string& WrongTypeList, bool NotSupplied, bool StripQuotes, bool WriteBack,
                            Variant* FieldObject) {
    return Trapped("_libDB_RW:SqlServerFormat", std::string(), [&]() -> std::string {
        const Variant column(ColumnName);
        // Zero-length text counts as empty only for the EmptyNotAllowed test; otherwise it goes on
        // to the branch of its type, unlike Empty and Null, which are settled below.
        const bool isEmpty = Value.IsEmpty() || Value.IsNull() || (Value.IsText() && Value.StringRef().empty());
        if (isEmpty && EmptyNotAllowed) {
            AddToDelimList(EmptyList, column);
            return "";
        }
        if (Value.IsEmpty() || Value.IsNull()) {
            // The order decides: a nullable column takes NULL even when it is text, and only a
            // text column that refuses NULL falls back to the empty literal.
            if (IsNullable) return "NULL";
            if (TypeCat == "str" && !WriteBack) return "''";
            // A column left out of an update, or with a default, is not missing.
            if (!(NotSupplied && (HasDefault || !IsInsert))) AddToDelimList(EmptyList, column);
            // For a listed column this text is never sent, as the entry in EmptyList makes
            // PrintSQLColErr refuse the statement.
            return "NULL";
        }
        if (TypeCat == "bit") {
            const std::string full = Value.ToText();
            const std::string_view text = os::Trim(full);
            // The comparison is exact after trimming: " Yes " gives 1, while "yes" or "2" gives 0
            // and is not listed as a wrong type.
            const bool on = text == "On" || text == "-1" || text == "1" || text == "Yes" || text == "True";
            return on ? "1" : "0";
        }
        if (TypeCat == "int" || TypeCat == "dec") {
            const std::string text = Value.ToText();
            double number = 0;
            // The text itself is returned, not the parsed number, so the digits reach the
            // statement as they were given. It stands there without quotes, which is why it must
            // parse first.
            if (ParseNumberText(text, number)) return text;
            // Text that is not a number never goes into the statement.
            AddToDelimList(WrongTypeList, column);
            return "";
        }
        if (TypeCat == "dtm") {
            if (IsValidDate(Value)) return ODBC_DateTime(Value);
            AddToDelimList(WrongTypeList, column);
            return "";
        }
        if (TypeCat == "str") {
            std::string text = Value.ToText();
            if (StripQuotes) text = Un_q_dq(text);
            // Quotes are stripped before this, so they do not use up the length. With MaxLength 5,
            // "Pallets" becomes "Palle" and the column is listed as truncated.
            if (MaxLength > 0 && CharCount(text) > static_cast<size_t>(MaxLength)) {
                text = LeftChars(text, static_cast<size_t>(MaxLength));
                AddToDelimList(TruncatedList, column);
                // The caller's object is written only when the text was cut; otherwise it keeps
                // what it held.
                if (WriteBack && FieldObject) *FieldObject = Variant(text);
            }
            return q(Variant(text));
        }
        AddToDelimList(WrongTypeList, column);
        LogErrorText("Invalid Number (" + Value.TypeName() + ") passed to function 'SqlServerFormat'", 0, "");
        return "";
    });
}

// Walks the table's columns and looks for a pair for each, so the statement follows the order of
// the metadata rows, not that of Pairs. Each column is checked before anything is decided, which
// lets one report name all the problems.
std::string MakeUpdateOrInsertFromVals(const std::string& TableName, bool IsInsert, const std::string& Condition,
                                       const std::vector<Variant>& Pairs) {
    return TrappedPlain("MakeUpdateOrInsertFromVals", std::string(), [&]() -> std::string {
        if (Pairs.size() < 2 || Pairs.size() % 2 != 0) {
            throw AppError(1, "Function 'MakeUpdateOrInsertFromVals' must have at least one pair of paired paramaters");
        }
        // The name is joined into the statement as it stands, so it must pass before any text is
        // built; the returned name is not needed.
        RequirePlainSqlName(TableName);
        const std::vector<ColumnMeta> columns = ReadColumnMetadata(TableName);

        ColumnProblems problems;
        std::string names;   // insert: column list; update: assignments
        std::string values;  // insert: value list
        for (const ColumnMeta& c : columns) {
            size_t p = 0;
            while (p < Pairs.size() && PairName(Pairs[p]) != c.name) p += 2;
            if (p >= Pairs.size()) {
                // A column without a pair stays out of the statement, but a required one is still
                // recorded and refuses it.
                CheckNotSupplied(c, IsInsert, problems);
                continue;
            }
            const std::string literal = FormatSupplied(c, Pairs[p + 1], IsInsert, problems);
            RequirePlainSqlName(c.name);
            if (IsInsert) {
                names += c.name + ",";
                values += literal + ",";
            } else {
                names += c.name + "=" + literal + ",";
            }
        }
        // An empty literal may already stand in names or values at this point; its column is then
        // in one of the refusing lists, so the half-built text is dropped here.
        if (PrintSQLColErr(problems.empty, problems.truncated, problems.wrongType)) return "";

        // With Qty 5 and Weight 12, an insert has names "Qty,Weight," and values "5,12,", and an
        // update has names "Qty=5,Weight=12,"; the last comma goes in each case.
        if (IsInsert) {
            return "INSERT INTO " + TableName + " (" + WithoutLastComma(names) + ") " + " VALUES (" +
                   WithoutLastComma(values) + ")";
        }
        return "UPDATE " + TableName + " SET " + WithoutLastComma(names) + " WHERE " + Condition;
    });
}

// Builds an insert that selects from Source. An unmarked pair gives a fixed value, a "+" pair an
// SQL expression over Source, and a "-" pair keeps its column out even under TakeOthersByName. The
// names and select items grow in step, one of each per column, because the server matches them by
// position.
std::string SQLInsertFromSQL(const std::string& TableName, const std::string& Source, bool TakeOthersByName,
                             const std::vector<Variant>& Pairs) {
    return TrappedPlain("SQLInsertFromSQL", std::string(), [&]() -> std::string {
        // No pairs at all is allowed here, unlike in MakeUpdateOrInsertFromVals: with
        // TakeOthersByName every column is then copied by name.
        if (Pairs.size() % 2 != 0) throw AppError(1, "Function 'SQLInsertFromSQL' must have paired paramaters");
        std::vector<int> matches(Pairs.size() / 2, 0);
        RequirePlainSqlName(TableName);
        const std::vector<ColumnMeta> columns = ReadColumnMetadata(TableName);
        if (columns.empty()) {
            // The work goes on after this report; without columns the name list stays empty and
            // the result is the empty text.
            LogErrorDetails(0, "Table Template " + q(Variant(TableName)) + " not found !", "SQLInsertFromSQL()");
        }

        ColumnProblems problems;
        std::string names;
        std::string selects;
        for (const ColumnMeta& c : columns) {
            char marker = '\0';
            const size_t pair = PairOfColumn(Pairs, c.name, marker);
            RequirePlainSqlName(c.name);
            // PairOfColumn returns the number of pairs when none fits, which is the size of
            // matches, so this test also guards the index below.
            if (pair == matches.size()) {
                if (TakeOthersByName) {
                    names += c.name + ",";
                    // The same name serves as target and as select item, so Source must offer a
                    // column of that name.
                    selects += c.name + ",";
                } else {
                    CheckNotSupplied(c, true, problems);
                }
                continue;
            }
            ++matches[pair];
            const Variant& value = Pairs[2 * pair + 1];
            if (marker == '-') {
                CheckNotSupplied(c, true, problems);
            } else if (marker == '+') {
                names += c.name + ",";
                // The expression goes in as SQL text, not as a literal. An empty one stands for
                // the column itself: "+Qty" with Null selects Qty.
                selects += (IsEmptyExpression(value) ? c.name : value.ToText()) + ",";
            } else {
                std::string literal = FormatSupplied(c, value, true, problems);
                // Under SELECT DISTINCT the server gives a bare NULL the type text, which no
                // number or date column takes: it gets its column's type.
                if (TextEquals(literal, "NULL") && !c.type.empty()) literal = "CAST(NULL AS " + c.type + ")";
                names += c.name + ",";
                selects += literal + ",";
            }
        }

        // Stays empty when the statement is refused, so that the unmatched pairs below are
        // reported in that case too.
        std::string statement;
        if (!PrintSQLColErr(problems.empty, problems.truncated, problems.wrongType)) {
            statement = "INSERT INTO " + TableName + " (" + WithoutLastComma(names) + ") " + " SELECT DISTINCT " +
                        WithoutLastComma(selects) + " FROM " + Source;
        }

        // Pairs that named no column (or repeated one) are reported; the statement still stands.
        const std::string unmatched = UnmatchedPairNames(Pairs, matches);
        // For pairs "Qty", 5, "Qty", 6 the match counts are 1 and 0: the statement uses 5 and the
        // second "Qty" is named here.
        if (!unmatched.empty()) {
            LogErrorText("The following passed in columns were not matched to SQL columns: " + unmatched +
                             " Either they do not exist in the target table, or they have been specified more than "
                             "once.  (nb: Computed and Identity columns are automatically excluded from the insert "
                             "and if specified may result in this message)",
                         0, "");
        }
        return statement;
    });
}

}  // namespace ostrel
