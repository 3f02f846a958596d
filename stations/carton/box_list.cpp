/*
 * Keeps carton counts per barcode in memory and reconciles them with the database. FillBoxList
 * sets up the columns and loads the pallet's rows; the add and set calls then change NewQty alone,
 * on the row that RowOf finds or appends. TakeCountsOnFile loads a second list the same way and
 * replaces the caller's only when their existing counts disagree.
 */
#include "stations/carton/box_list.h"

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"

namespace ostrel::carton {

namespace {

double Qty(const clList& boxes, int32_t row, int16_t field) {
    return nz(boxes.ReadVal(row, field), Variant(0)).ToDouble();
}

// The row of the barcode, appended with NewQty 0 when it has none yet.
int32_t RowOf(const std::string& barcode, clList& boxes) {
    const int32_t found = boxes.LocateVal({Variant(barcode), Variant(kBoxBarcode)});
    if (found >= 0) return found;
    return boxes.AddVals({Variant(barcode), Variant(0.0), Variant(0.0)});
}

// Whether the pallet on file holds just the counts the list had before this visit.
bool HoldsOnlyExistingCounts(clList& boxes, const clList& onFile) {
    double listed = 0;
    for (int32_t row = 0; row < boxes.GetTotalCount(); ++row) listed += Qty(boxes, row, kBoxExistingQty);
    double filed = 0;
    for (int32_t row = 0; row < onFile.GetTotalCount(); ++row) {
        const double qty = Qty(onFile, row, kBoxExistingQty);
        filed += qty;
        const int32_t listedRow = boxes.LocateVal({onFile.ReadVal(row, kBoxBarcode), Variant(kBoxBarcode)});
        if (listedRow < 0 || Qty(boxes, listedRow, kBoxExistingQty) != qty) return false;
    }
    // The loop above misses listed rows that are not on file; the totals catch them. A row new in
    // this visit adds 0, but a listed 5 gone from file leaves listed 5 above filed.
    return listed == filed;
}

}  // namespace

void TakeCountsOnFile(clList& boxes, const std::string& palletXID) {
    // Read into a separate list, so that a read that throws leaves the caller's counts as they
    // were.
    clList onFile;
    FillBoxList(onFile, palletXID);
    if (!HoldsOnlyExistingCounts(boxes, onFile)) boxes = onFile;
}

void FillBoxList(clList& boxes, const std::string& palletXID) {
    boxes.Setup(3);
    boxes.SetFieldName(kBoxBarcode, Variant("Barcode"));
    boxes.SetFieldName(kBoxExistingQty, Variant("ExistingQty"));
    boxes.SetFieldName(kBoxNewQty, Variant("NewQty"));
    RecordSet rs;
    // Rows are added by position, so the selected columns must keep the order of the kBox
    // constants.
    rs.Open("SELECT Barcode, ExistingQty, NewQty FROM v_BrackmereBarcodeList  WHERE ItemXID=" +
                sql::Number(Variant(palletXID)) + " ORDER BY Barcode",
            ODBC_Connection());
    for (auto& row : rs.TakeRows()) boxes.AddVals(row);
}

int64_t CountListBoxes(const clList& boxes) {
    double total = 0;
    for (int32_t row = 0; row < boxes.GetTotalCount(); ++row)
        total += Qty(boxes, row, kBoxExistingQty) + Qty(boxes, row, kBoxNewQty);
    return RoundToInt64(total);
}

void AddBoxToList(const std::string& barcode, clList& boxes) { AddSameQty(barcode, boxes, 1); }

void AddSameQty(const std::string& barcode, clList& boxes, int16_t quantity) {
    const int32_t row = RowOf(barcode, boxes);
    // NewQty 3 and quantity 4 give 7 here, but 4 in SetSameQty.
    boxes.SetVal(row, kBoxNewQty, Variant(Qty(boxes, row, kBoxNewQty) + quantity));
}

void SetSameQty(const std::string& barcode, clList& boxes, int16_t quantity) {
    boxes.SetVal(RowOf(barcode, boxes), kBoxNewQty, Variant(static_cast<double>(quantity)));
}

}  // namespace ostrel::carton
