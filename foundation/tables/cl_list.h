#pragma once
// clList: the in-memory table that every screen list, pick list, menu, defaults lookup and
// cached query result is held in. A grid of variant values: one column per field, with a
// field name and a display name per column, and one line per record.
//
// Rows (IndexNo) count records from 0; fields (FieldNo) count columns from 0. Rows are
// numbered in 32 bits: a query's rows grow with the seasons (a bay's items, a consignment's
// pallets). Fields stay 16-bit: a query gives at most 1,664 columns, and a list built in code
// names its few. A bad row is one at or beyond the record count (or below 0); a bad field is
// one at or beyond the field count. Every operation traps its own failures, reports them
// through the error logger and returns its neutral result; no index ever reaches outside the
// grid. Texts compare without regard to case.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel {

// A two-dimensional array of values indexed (field, row), both counted from 0.
class VariantArray2D {
public:
    VariantArray2D() = default;
    VariantArray2D(int columns, int rows);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Throws AppError (subscript out of range) outside the array.
    const Variant& at(int field, int row) const;
    Variant& at(int field, int row);

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Variant> cells_;
};

class clList {
public:
    // Largest number of records: the grid row of record i is i + 2 and stays a 32-bit number.
    static constexpr int32_t kMaxRecords = std::numeric_limits<int32_t>::max() - 2;

    // The row of the iteration cursor; callers may read and write it.
    int32_t IterateCount = 0;

    // ---- filling

    // ReadValByFieldName with its own argument order and defaults; never reports.
    Variant Column(std::string_view FieldName, int32_t IndexNo = 0, bool SuppressError = true) const;
    // An empty table of FieldCount columns (names Empty); the cursor is left alone.
    void Setup(int16_t FieldCount);
    // Sets the field count only while it is below 1 (returns intCount), else returns 0.
    int16_t setFieldCount(int16_t intCount);
    // Appends one record from ValList (element k to field k); returns its row number.
    int32_t AddVals(const std::vector<Variant>& ValList);
    // Fills from a query on the shared connection (record set of its own). RowCountSQL, when
    // given, tells the expected count; AppendToSet adds the records after the present ones.
    // UseJet is accepted and not used. Always Empty.
    Variant AddRecordSet(bool UseJet, const std::string& sql, const std::string& RowCountSQL = "",
                         bool AppendToSet = false);
    // Fills from delimited text, DelimListWidth items per record, all as text. Always Empty.
    Variant AddDelimList(std::string_view DelimList, int16_t DelimListWidth = 1, bool TrimSpaces = false,
                         std::string_view DelimChar = ",");
    // Copies the columns named (text) or numbered (other values) from another table, or all
    // of them when the list is empty. Always Empty.
    Variant CopyListCols(const clList& CopyFromList, const std::vector<Variant>& ColNameOrNumList);

    // ---- names

    // The field name as text ("[name]" when asked); Null for a field outside the table.
    Variant ReadFieldName(int16_t FieldNo, bool WithSquareBrackets = false) const;
    // The display name as text; the empty text for a field outside the table.
    std::string ReadDisplayName(int16_t FieldNo) const;
    // The first column whose field name equals FieldName (case ignored); -1 when none.
    int16_t FieldRefFromFieldName(std::string_view FieldName) const;
    void SetFieldName(int16_t FieldNo, const Variant& ValToSet);
    void SetDisplayName(int16_t FieldNo, const Variant& ValToSet);

    // ---- values

    void SetValByFieldName(int32_t IndexNo, std::string_view FieldName, const Variant& ValToSet);
    // Null for an unknown name, a table without fields or a bad row; never reports those.
    Variant ReadValByFieldName(int32_t IndexNo, std::string_view FieldName, bool SuppressError = false) const;
    Variant IteratedFieldVal(std::string_view FieldName, bool SuppressError = false) const;
    Variant IteratedFieldValByRef(int16_t FieldRef, bool SuppressError = false) const;
    // Null for a bad row or field, reported as an indexing error unless SuppressError.
    Variant ReadVal(int32_t IndexNo, int16_t FieldNo, bool SuppressError = false) const;
    void SetVal(int32_t IndexNo, int16_t FieldNo, const Variant& ValToSet);
    // The cell itself, without a copy, for readers that walk many cells; nullptr for a bad
    // row or field, reported to nobody.
    const Variant* PeekVal(int32_t IndexNo, int16_t FieldNo) const;
    // Field FieldNo of every record becomes its row number + 1.
    void setColValBySeq(int16_t FieldNo);
    // Takes one record out; later records move up.
    void RemoveVals(int32_t IndexNo);

    // (field count) x (record count + 1): field names, then the records.
    VariantArray2D getArray() const;
    // (field count) x (record count + 2): both header rows, then the records.
    VariantArray2D getArrayWithDisplayName() const;
    int32_t GetTotalCount() const { return rowCount_; }
    int16_t FieldCount() const { return fieldCount_; }

    // ---- walking and searching

    // Visits record 0, 1, ... on successive calls; false after the last, then starts again.
    bool Iterate();
    void IterateReset();
    // The first record matching every (value, field number) pair by text form, case ignored;
    // -1 when none.
    int32_t LocateVal(const std::vector<Variant>& ValAndFieldList);
    // Within each run of equal values in field FieldNo, every cell after the first becomes
    // AlterMask with "[ORIGINAL]" replaced by the cell's own text.
    void AlterGroupColVal(int16_t FieldNo, const std::string& AlterMask);

    // ---- sorting and output

    // Joins one field over all records with stringToken; items holding "," or ";" are
    // quoted when QuoteStr or withQuote is set.
    std::string FieldValsAsList(int16_t FieldNo, bool QuoteStr = true, bool withQuote = false,
                                std::string_view stringToken = ",") const;
    // The same over the fields of one record.
    std::string RecordValsAsList(int32_t IndexNo, bool QuoteStr = true, bool withQuote = false,
                                 std::string_view stringToken = ",") const;
    // Stable ascending sort on one field, then on SecondFieldNo when it is 0 or more.
    void SortListOnFields(int16_t FieldNo, int16_t SecondFieldNo = -1);
    // A column-aligned dump of the table, lines ending in CR LF; Empty on failure.
    Variant PrintVals(bool WithTypes = false) const;
    // Every cell, record by record, joined with ";".
    std::string AllValsAsList(bool QuoteStr = true) const;

    // ---- writing back to a database table (names are the table's columns, from code)

    // Stores ValueToSet (when given) in the cell, then sends
    // "UPDATE table SET field = value WHERE key = keyvalue" for that record. True once the
    // statement has gone to the runner; false when it could not be built.
    bool updateCellValue(bool UseJet, const std::string& TableName, int16_t keyFieldNo, int16_t FieldNo,
                         int32_t IndexNo, const std::optional<Variant>& ValueToSet = std::nullopt);
    bool updateCellValueByFieldName(bool UseJet, const std::string& TableName, std::string_view keyFieldName,
                                    std::string_view FieldName, int32_t IndexNo,
                                    const std::optional<Variant>& ValueToSet = std::nullopt);
    // updateCellValue for every record with its current value; true.
    bool updateColValue(bool UseJet, const std::string& TableName, int16_t keyFieldNo, int16_t FieldNo);
    bool updateColValueByFieldName(bool UseJet, const std::string& TableName, std::string_view keyFieldName,
                                   std::string_view FieldName);

private:
    using Row = std::vector<Variant>;

    bool IsRecord(int IndexNo) const { return IndexNo >= 0 && IndexNo < rowCount_; }
    bool IsField(int FieldNo) const { return FieldNo >= 0 && FieldNo < fieldCount_; }
    // The cell of a grid row (0 names, 1 display names, record i at i + 2). Throws
    // AppError (subscript out of range) outside the grid.
    const Variant& Cell(int FieldNo, int gridRow) const;
    Variant& Cell(int FieldNo, int gridRow);
    // A cell of a record within the table's fields; throws outside them.
    const Variant& RecordCell(int FieldNo, int IndexNo) const;
    // Replaces the content by a grid of the given shape, all Empty.
    void ResetGrid(int fields, int records);
    // The item text of a cell for the joins: Null reads as the empty text.
    static std::string ItemText(const Variant& value);
    static std::string JoinItem(std::string item, bool quote);

    int32_t rowCount_ = 0;
    int16_t fieldCount_ = 0;
    bool iterating_ = false;
    std::vector<Row> grid_ = std::vector<Row>(2);  // grid row 0 field names, 1 display names, then records
};

}  // namespace ostrel
