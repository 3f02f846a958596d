/*
 * Passes the label to the shared formatter, with TraceRows::Never as the fixed choice.
 */
#include "stock/legacy/pack_number.h"

#include "domain/gen2_pack_number.h"

namespace ostrel::stockgen {

std::string FormatPackNum(const gen2::clsBarcode& barcode) {
    return gen2::QOR_SystemSubs::FormatPackNum(barcode, TraceRows::Never);
}

}  // namespace ostrel::stockgen
