// clList: the grid, its names and values, the cursor, searching and group rewriting.

#include "foundation/tables/cl_list.h"

#include <limits>
#include <utility>

#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

namespace {

// A header value (field or display name) as text; Empty and Null give the empty text.
std::string NameText(const Variant& name) { return name.IsEmpty() || name.IsNull() ? std::string() : name.ToText(); }

}  // namespace

// ---- VariantArray2D

VariantArray2D::VariantArray2D(int columns, int rows)
    : columns_(columns < 0 ? 0 : columns),
      rows_(rows < 0 ? 0 : rows),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

const Variant& VariantArray2D::at(int field, int row) const {
    if (field < 0 || field >= columns_ || row < 0 || row >= rows_) RaiseSubscriptOutOfRange();
    // Cells lie row after row, so with 3 columns field 1 of row 2 is element 2 * 3 + 1 = 7.
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(field)];
}

// Sharing the const overload keeps the bounds check in one place. Casting const away is valid
// because this overload only runs on a non-const object.
Variant& VariantArray2D::at(int field, int row) { return const_cast<Variant&>(std::as_const(*this).at(field, row)); }

// ---- grid access

const Variant& clList::Cell(int FieldNo, int gridRow) const {
    // gridRow counts the two header rows: 0 holds the field names, 1 the display names, and record
    // 0 sits at grid row 2.
    if (gridRow < 0 || gridRow >= static_cast<int>(grid_.size())) RaiseSubscriptOutOfRange();
    const Row& row = grid_[static_cast<size_t>(gridRow)];
    // The width is taken from the row itself and not from fieldCount_, because setFieldCount can
    // change the count without resizing rows.
    if (FieldNo < 0 || FieldNo >= static_cast<int>(row.size())) RaiseSubscriptOutOfRange();
    return row[static_cast<size_t>(FieldNo)];
}

Variant& clList::Cell(int FieldNo, int gridRow) {
    return const_cast<Variant&>(std::as_const(*this).Cell(FieldNo, gridRow));
}

const Variant& clList::RecordCell(int FieldNo, int IndexNo) const {
    // Both indexes are tested before the header offset is added; otherwise record -1 would reach
    // the display names at grid row 1.
    if (!IsField(FieldNo) || !IsRecord(IndexNo)) RaiseSubscriptOutOfRange();
    return Cell(FieldNo, IndexNo + 2);
}

void clList::ResetGrid(int fields, int records) {
    // Every old row is dropped, headers included. The counters are not touched here, so the caller
    // has to keep rowCount_ equal to the grid size minus 2.
    grid_.assign(static_cast<size_t>(records) + 2, Row(static_cast<size_t>(fields)));
}

// ---- filling

Variant clList::Column(std::string_view FieldName, int32_t IndexNo, bool SuppressError) const {
    try {
        // An unknown name or record is answered with Null by ReadValByFieldName, while an
        // exception that gets this far becomes a default Variant.
        return ReadValByFieldName(IndexNo, FieldName, SuppressError);
    } catch (...) {
        return Variant();
    }
}

void clList::Setup(int16_t FieldCount) {
    Trapped("clList:setup", [&] {
        rowCount_ = 0;
        fieldCount_ = FieldCount;
        ResetGrid(FieldCount < 0 ? 0 : FieldCount, 0);
        // Raised last, so after a negative count the list holds no records and two zero-width
        // header rows, and loops up to fieldCount_ do nothing.
        if (FieldCount < 0) RaiseSubscriptOutOfRange();
    });
}

int16_t clList::setFieldCount(int16_t intCount) {
    // A count that is already positive stays as it is, and 0 tells the caller so. Otherwise only
    // the number changes; existing rows, headers included, keep their width.
    if (fieldCount_ >= 1) return 0;
    fieldCount_ = intCount;
    return intCount;
}

int32_t clList::AddVals(const std::vector<Variant>& ValList) {
    return Trapped("clList:AddVals", int32_t{0}, [&]() -> int32_t {
        // Both checks come before the grid is touched, so a refused call leaves the list as it
        // was.
        if (rowCount_ >= kMaxRecords) RaiseOverflow();
        // An element beyond the table's fields has no cell to go to.
        const size_t width = static_cast<size_t>(fieldCount_ < 0 ? 0 : fieldCount_);
        if (ValList.size() > width) RaiseSubscriptOutOfRange();
        // The row always gets the full width: with 4 fields and 2 values, the last two cells stay
        // default Variants.
        Row row(width);
        for (size_t k = 0; k < ValList.size(); ++k) row[k] = ValList[k];
        grid_.push_back(std::move(row));
        // The result is the new record's zero-based index, 0 for the first record after Setup.
        // Counting after push_back keeps rowCount_ in step with the grid if the insertion throws.
        return rowCount_++;
    });
}

// ---- names

Variant clList::ReadFieldName(int16_t FieldNo, bool WithSquareBrackets) const {
    return Trapped("clList:ReadFieldName", Variant(), [&] {
        if (!IsField(FieldNo)) return Variant::Null();
        const std::string name = NameText(Cell(FieldNo, 0));
        return Variant(WithSquareBrackets ? "[" + name + "]" : name);
    });
}

std::string clList::ReadDisplayName(int16_t FieldNo) const {
    return Trapped("clList:ReadDisplayName", std::string(), [&]() -> std::string {
        if (!IsField(FieldNo)) return "";
        return Cell(FieldNo, 1).ToText();  // Empty gives ""; Null is an invalid use of Null
    });
}

int16_t clList::FieldRefFromFieldName(std::string_view FieldName) const {
    try {
        // The lowest matching column wins when names are duplicated. Null names are skipped, but
        // an Empty name counts as empty text and can match an empty FieldName.
        for (int16_t j = 0; j < fieldCount_; ++j) {
            const Variant& name = Cell(j, 0);
            if (!name.IsNull() && TextEquals(NameText(name), FieldName)) return j;
        }
    } catch (...) {
        // Ends silently: the caller sees "no such column".
    }
    return -1;
}

void clList::SetFieldName(int16_t FieldNo, const Variant& ValToSet) {
    Trapped("clList:SetFieldName", [&] {
        // A number that is too high is ignored without a failure, whereas a negative one passes
        // this test and raises in Cell.
        if (FieldNo < fieldCount_) Cell(FieldNo, 0) = ValToSet;
    });
}

void clList::SetDisplayName(int16_t FieldNo, const Variant& ValToSet) {
    Trapped("clList:SetDisplayName", [&] {
        if (FieldNo < fieldCount_) Cell(FieldNo, 1) = ValToSet;
    });
}

// ---- values

void clList::SetValByFieldName(int32_t IndexNo, std::string_view FieldName, const Variant& ValToSet) {
    try {
        const int16_t field = FieldRefFromFieldName(FieldName);
        if (field >= 0 && IsRecord(IndexNo)) Cell(field, IndexNo + 2) = ValToSet;
    } catch (...) {
        // Ends silently, as a name that no column has does.
    }
}

Variant clList::ReadValByFieldName(int32_t IndexNo, std::string_view FieldName, bool /*SuppressError*/) const {
    return Trapped("clList:ReadValByFieldName", Variant(), [&] {
        const int16_t field = FieldRefFromFieldName(FieldName);
        if (field < 0 || fieldCount_ < 1 || !IsRecord(IndexNo)) return Variant::Null();
        return Cell(field, IndexNo + 2);
    });
}

Variant clList::IteratedFieldVal(std::string_view FieldName, bool SuppressError) const {
    return Trapped("clList:IteratedFieldVal", Variant(),
                   [&] { return ReadValByFieldName(IterateCount, FieldName, SuppressError); });
}

Variant clList::IteratedFieldValByRef(int16_t FieldRef, bool SuppressError) const {
    // Reported under IteratedFieldVal on purpose: both read the iterated row.
    return Trapped("clList:IteratedFieldVal", Variant(),
                   [&] { return ReadVal(IterateCount, FieldRef, SuppressError); });
}

Variant clList::ReadVal(int32_t IndexNo, int16_t FieldNo, bool SuppressError) const {
    return Trapped("clList:ReadVal", Variant(), [&] {
        // A negative field passes this check and fails on the grid below, as a failure.
        if (FieldNo < fieldCount_ && IsRecord(IndexNo)) return Cell(FieldNo, IndexNo + 2);
        // SuppressError silences only this log entry; the caller gets Null either way.
        if (!SuppressError) {
            LogErrorText("Incorrect Indexing in function clList.ReadVal FieldNo:" + std::to_string(FieldNo) +
                             " - IndexNo:" + std::to_string(IndexNo),
                         0, "");
        }
        return Variant::Null();
    });
}

void clList::SetVal(int32_t IndexNo, int16_t FieldNo, const Variant& ValToSet) {
    Trapped("clList:SetVal", [&] {
        if (FieldNo < fieldCount_ && IsRecord(IndexNo)) Cell(FieldNo, IndexNo + 2) = ValToSet;
    });
}

// Gives a pointer into the grid instead of a copy, and nullptr when there is no such cell. Don't
// hold it across calls that change the rows, such as RemoveVals or Setup.
const Variant* clList::PeekVal(int32_t IndexNo, int16_t FieldNo) const {
    if (!IsField(FieldNo) || !IsRecord(IndexNo)) return nullptr;
    const Row& row = grid_[static_cast<size_t>(IndexNo) + 2];
    return static_cast<size_t>(FieldNo) < row.size() ? &row[static_cast<size_t>(FieldNo)] : nullptr;
}

void clList::setColValBySeq(int16_t FieldNo) {
    Trapped("clList:setColValBySeq", [&] {
        // Numbering starts at 1, so record 0 gets 1 and record 4 gets 5.
        for (int32_t r = 0; r < rowCount_; ++r) SetVal(r, FieldNo, Variant(r + 1));
    });
}

void clList::RemoveVals(int32_t IndexNo) {
    Trapped("clList:RemoveVals", [&] {
        if (!IsRecord(IndexNo)) return;
        // Later records move down by one: after removing record 1, the former record 2 answers to
        // index 1. IterateCount is not adjusted, so a removal during a walk shifts what the next
        // step reaches.
        grid_.erase(grid_.begin() + IndexNo + 2);
        --rowCount_;
    });
}

VariantArray2D clList::getArray() const {
    return Trapped("clList:getArray", VariantArray2D(), [&] {
        // One header row only: the display names are left out, so record r moves from grid row r +
        // 2 to output row r + 1.
        VariantArray2D out(fieldCount_, rowCount_ + 1);
        for (int f = 0; f < fieldCount_; ++f) {
            out.at(f, 0) = Cell(f, 0);
            for (int r = 0; r < rowCount_; ++r) out.at(f, r + 1) = Cell(f, r + 2);
        }
        return out;
    });
}

VariantArray2D clList::getArrayWithDisplayName() const {
    return Trapped("clList:getArrayWithDisplayName", VariantArray2D(), [&] {
        // Both header rows are kept, so row numbers here equal those of the grid.
        VariantArray2D out(fieldCount_, rowCount_ + 2);
        for (int f = 0; f < fieldCount_; ++f) {
            for (int g = 0; g < rowCount_ + 2; ++g) out.at(f, g) = Cell(f, g);
        }
        return out;
    });
}

// ---- walking and searching

bool clList::Iterate() {
    return Trapped("clList:Iterate", false, [&] {
        // With two records, successive calls leave IterateCount at 0, 1 and 2 and return true,
        // true and false. The false ends the walk, so a further call starts again at record 0.
        if (iterating_) {
            // Tested before the increment, since overflowing a signed integer is undefined
            // behaviour.
            if (IterateCount == std::numeric_limits<int32_t>::max()) RaiseOverflow();
            ++IterateCount;
        } else {
            IterateCount = 0;
            iterating_ = true;
        }
        // This also covers an empty list, where the very first call returns false.
        if (IterateCount >= rowCount_) iterating_ = false;
        return iterating_;
    });
}

// IterateCount keeps its value; only the next Iterate call sets it back to 0.
void clList::IterateReset() { iterating_ = false; }

int32_t clList::LocateVal(const std::vector<Variant>& ValAndFieldList) {
    return Trapped("clList:LocateVal", -1, [&] {
        // Computed as a signed number so that an empty list gives -1. No pair is then tested, and
        // record 0 is returned if there is one.
        const int upper = static_cast<int>(ValAndFieldList.size()) - 1;
        for (int r = 0; r < rowCount_; ++r) {
            bool match = true;
            // Pairs are taken while 2m is below the upper bound: a trailing single element is ignored.
            for (int m = 0; match && 2 * m < upper; ++m) {
                const Variant& value = ValAndFieldList[static_cast<size_t>(2 * m)];
                // Each pair is a value followed by its field number. Later pairs are read only
                // while the earlier ones match, so a bad field number there raises only once a
                // record gets that far.
                const int32_t field = ValAndFieldList[static_cast<size_t>(2 * m + 1)].ToLong();
                const Variant& cell = RecordCell(field, r);
                match = TextEquals(value.ToText(), cell.ToText());  // a Null cannot be text: failure
            }
            if (match) return r;
        }
        return -1;
    });
}

void clList::AlterGroupColVal(int16_t FieldNo, const std::string& AlterMask) {
    Trapped("clList:AlterGroupColVal", [&] {
        // Starting from Null means the first record is never taken for a repeat.
        Variant previous = Variant::Null();
        for (int r = 0; r < rowCount_; ++r) {
            RecordCell(FieldNo, r);  // checks the field
            Variant& cell = Cell(FieldNo, r + 2);
            // A Null cell is never a repeat; it becomes the previous value and starts no run.
            const bool repeat = !previous.IsNull() && !cell.IsNull() && TextEquals(cell.ToText(), previous.ToText());
            if (repeat) {
                // previous is left alone here, so the next cell is compared with the run's
                // original text and not the rewritten one. In A, A, A, B the second and third
                // cells are rewritten, while the first A and B stay.
                cell = Variant(ReplaceChars(AlterMask, "[ORIGINAL]", cell.ToText()));
            } else {
                previous = cell;
            }
        }
    });
}

}  // namespace ostrel
