// The packer generation's small routines: file test, null-or-empty default, whole number.

#include "domain/barcode.h"
#include "foundation/values/helpers.h"
#include "platform/os/files.h"
#include "stations/packer/packer_generation.h"

namespace ostrel::packer {

bool FileExists(const std::string& path) { return os::FileExists(path); }

void UsePackerBarcodeDefinitions() { clsBarcode::SetDefinitionFileTest(FileExists); }

Variant nze(const Variant& value, const Variant& defaultValue) {
    if (!mt(value)) return value;
    if (!defaultValue.IsNull()) return defaultValue;
    return value.IsNull() ? Variant() : value;
}

int16_t SafeCInt(const std::string& text) {
    try {
        return Variant(text).ToInteger();
    } catch (...) {
        return -1;  // not a number, or outside the 16-bit range
    }
}

}  // namespace ostrel::packer
