/*
 * Reads two owner defaults as entity numbers and compares them.
 */
#include "stock/legacy/owner_flags.h"

#include <string>

#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {
namespace {

int32_t RegisteredEntity(const char* settingName, const char* source) {
    // An unset default becomes 0 through nz and a failed read through the fallback, so callers
    // cannot tell them apart.
    return Trapped(source, int32_t{0}, [&] { return nz(QORSysDefault(settingName), Variant(0)).ToLong(); });
}

}  // namespace

int32_t QORPackerEntityID() { return RegisteredEntity("PackerRegEntityID", "vba Odds and Ends:QORPackerEntityID()"); }

int32_t QORSalesManagerEntityID() {
    return RegisteredEntity("SalesManagerRegEntityID", "vba Odds and Ends:QORSalesManagerEntityID()");
}

bool QORLinked_SM_PK() {
    // Packer 50 with no sales manager compares 50 with 0: true. Neither registered compares 0 with
    // 0: false.
    return Trapped("vba Odds and Ends:QORLinked_SM_PK()", false,
                   [] { return QORPackerEntityID() != QORSalesManagerEntityID(); });
}

}  // namespace ostrel::stockgen
