/*
 * Supplies the table of label kinds that drives barcode parsing. BarcodeParser matches a scan
 * against the rows' type letters first and against the length limits of the letterless rows
 * second, then cuts it by the matched row's parts. Row names also form the names of the definition
 * files, so renaming a row detaches its override file.
 */
#include "domain/barcode.h"

namespace ostrel {

// The table is built on the first call and shared by later ones, so the returned reference stays
// good while the program runs.
const BarcodeTable& clsBarcode::Types() {
    // A line number, a serial and a preprinted pack number hold numbers, and so does the
    // employee label's worker part: each runs up to a part of fixed length, so a second label
    // joined on shows as letters in it. Other parts are codes.
    constexpr bool kDigits = true;
    // Letters must be upper case and unique, since the scanned letter is upper-cased and the first
    // match wins. Length -1 takes what the fixed parts leave, so a layout can hold just one:
    // "P12345678" has 9 characters, less 1 for the letter and 6 for SerialNumber, giving
    // LineNumber "12" and SerialNumber "345678". The category is a 1-based index into the names at
    // the end, so their order matters.
    static const BarcodeTable table{
        {
            {1, "Pp_Pk_Pallet_Old", 'P', 0, 0, 1, {{"LineNumber", -1, kDigits}, {"SerialNumber", 6, kDigits}}},
            {2, "Pp_Pk_Bin_Old", 'M', 0, 0, 1, {{"LineNumber", -1, kDigits}, {"SerialNumber", 6, kDigits}}},
            {3, "Pp_Pk_Pallet", 'Z', 0, 0, 1, {{"LineNumber", -1, kDigits}, {"PackNumber", 6, kDigits}}},
            {4, "Pp_Pk_Bin", 'Y', 0, 0, 1, {{"LineNumber", -1, kDigits}, {"PackNumber", 6, kDigits}}},
            {5,
             "Pp_Rw_Bin_Old",
             'B',
             0,
             0,
             2,
             {{"BlockNumber", 1}, {"GrowerRef", 3}, {"LineNumber", -1, kDigits}, {"SerialNumber", 6, kDigits}}},
            {6,
             "Pp_Rw_Bin",
             'X',
             0,
             0,
             2,
             {{"BlockNumber", 1}, {"GrowerRef", 3}, {"LineNumber", -1, kDigits}, {"PackNumber", 6, kDigits}}},
            {7, "Pp_Rw_Employee", 'E', 0, 0, 3, {{"WorkerCode", -1, kDigits}, {"SerialNumber", 6, kDigits}}},
            {8,
             "Pp_Pk_Carton_Drom",
             'C',
             0,
             0,
             4,
             {{"LineNumber", -1, kDigits}, {"BlockCode", 2}, {"SerialNumber", 8, kDigits}}},
            {9,
             "Pp_Pk_Carton_DromPlus",
             'U',
             0,
             0,
             4,
             {{"LineNumber", -1, kDigits}, {"BlockCode", 2}, {"WorkerCode", 3}, {"SerialNumber", 8, kDigits}}},
            {10, "Pk_PalletBin_Old", '\0', 3, 7, 5, {{"PackNumber", -1}}},
            {11, "Pk_PalletBin", 'V', 0, 0, 5, {{"PackNumber", -1}}},
            {12, "Pk_Carton_Old", '\0', 11, 11, 6, {{"ShedCode", 4}, {"SerialNumber", 7, kDigits}}},
            {13, "Pk_Carton", 'W', 0, 0, 6, {{"ShedCode", 4}, {"SerialNumber", 7, kDigits}}},
            {14, "Pk_LineCode", 'L', 0, 0, 7, {{"LineNumber", -1, kDigits}}},
            {15, "Pk_BlockCode", 'K', 0, 0, 8, {{"Block", -1}}},
            {16,
             "Pk_BrackmereCode",
             'J',
             0,
             0,
             7,
             {{"VarietyCode", 2},
              {"BrandCode", 1},
              {"ClassCode", 1},
              {"GradeCode", 3},
              {"PackCode", 3},
              {"BatchNum", -1}}},
        },
        {"Preprint_Packed_PalletBin", "Preprint_Raw_Bin", "Preprint_Raw_Employee", "Preprint_Packed_Carton",
         "Packed_PalletBin", "Packed_Carton", "Packed_LineCode", "Raw_BlockCode"},
    };
    return table;
}

}  // namespace ostrel
