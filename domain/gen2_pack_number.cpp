/*
 * Passes a later-generation label and its trace choice to the shared pack number formatter.
 */
#include "domain/gen2_pack_number.h"

#include "domain/pack_number.h"

namespace ostrel::gen2::QOR_SystemSubs {

std::string FormatPackNum(const clsBarcode& barcode, TraceRows trace) {
    return ostrel::QOR_SystemSubs::FormatPackNumOf(barcode, trace);
}

}  // namespace ostrel::gen2::QOR_SystemSubs
