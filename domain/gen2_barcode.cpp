#include "domain/gen2_barcode.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "domain/barcode.h"

namespace ostrel::gen2 {
namespace {

// This generation's number and category of a type of the first generation, named.
struct Renumbered {
    int32_t type;
    const char* name;
    int32_t category;
};

// Every type here is one of the first generation's, with the same letter or length and the
// same built-in layout (which is why one definition file serves both); only the numbers differ.
constexpr Renumbered kTypes[] = {
    {1, "Pp_Pk_Pallet_Old", 1}, {2, "Pp_Pk_Bin_Old", 1}, {3, "Pp_Pk_Pallet", 1},      {4, "Pp_Pk_Bin", 1},
    {5, "Pp_Rw_Bin_Old", 2},    {6, "Pp_Rw_Bin", 2},     {7, "Pp_Pk_Carton_Drom", 3}, {8, "Pp_Pk_Carton_DromPlus", 3},
    {9, "Pk_PalletBin_Old", 4}, {10, "Pk_PalletBin", 4}, {11, "Pk_Carton_Old", 5},    {12, "Pk_Carton", 5},
    {13, "Pk_LineCode", 6},
};

BarcodeTypeDef FirstGenerationType(std::string_view name) {
    for (const BarcodeTypeDef& row : ostrel::clsBarcode::Types().types)
        if (row.name == name) return row;
    throw std::logic_error("barcode type not in the first generation's table");
}

BarcodeTable MakeTable() {
    BarcodeTable table;
    for (const Renumbered& r : kTypes) {
        BarcodeTypeDef row = FirstGenerationType(r.name);
        row.type = r.type;
        row.category = r.category;
        table.types.push_back(std::move(row));
    }
    table.categories = {"Preprint_Packed_PalletBin", "Preprint_Raw_Bin", "Preprint_Packed_Carton",
                        "Packed_PalletBin",          "Packed_Carton",    "Packed_LineCode"};
    return table;
}

}  // namespace

const BarcodeTable& clsBarcode::Types() {
    static const BarcodeTable table = MakeTable();
    return table;
}

}  // namespace ostrel::gen2
