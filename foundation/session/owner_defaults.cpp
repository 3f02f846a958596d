/*
 * Reads the owner entity's settings from the three lists that the login fills, and copies the
 * frequently used ones into process-wide values. The three QOR readers differ only in their list
 * and in the source named in a report; all go through ReadSetting. LoadAppDefaults builds on
 * QORDefault, so it gives useful values only after a login has loaded OwnerDefaultsList.
 */
#include "foundation/session/owner_defaults.h"

#include "foundation/session/error_box.h"
#include "foundation/values/error.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// Reports under its caller's name on purpose: the read is the caller's.
Variant ReadSetting(const clList& list, const std::string& name, const char* source) {
    // Record 0 is the entity's row; the empty Variant is what a trapped failure returns.
    return Trapped(source, Variant(), [&] { return list.ReadValByFieldName(0, name, false); });
}

// Replaces Null only: the Empty of a failed read passes through to the caller's conversion.
Variant OrDefault(const Variant& value, const Variant& fallback) { return value.IsNull() ? fallback : value; }

}  // namespace

Variant QORDefault(const std::string& settingName) {
    return ReadSetting(OwnerDefaultsList, settingName, "vba Odds and Ends:QORDefault");
}

Variant QORPkDefault(const std::string& settingName) {
    return ReadSetting(PkDefaultsList, settingName, "vba Odds and Ends:QORPkDefault");
}

Variant QORSysDefault(const std::string& settingName) {
    return ReadSetting(SysDefaultsList, settingName, "vba Odds and Ends:QORSysDefault");
}

// Values are assigned one at a time, so a conversion that throws leaves the earlier settings new
// and the later ones as they were.
void LoadAppDefaults(LogSwitches switches) {
    JAZPalletNSID = OrDefault(QORDefault("JAZPalletNSID"), Variant(0)).ToLong();
    JAZPalletItemTypeID = OrDefault(QORDefault("JAZPalletItemTypeID"), Variant(0)).ToLong();
    JAZFloorLocationID = OrDefault(QORDefault("JAZFloorLocationID"), Variant(0)).ToLong();
    DefRemotePackerShedTag = OrDefault(QORDefault("DefRemotePackerShedTag"), Variant("")).ToText();
    JAZBarcodeFormatStr = OrDefault(QORDefault("JAZBarcodeFormatStr"), Variant("AUT")).ToText();
    // Anything but a capital N switches it on (a failed read too).
    DefRemoteUseEmployeeStr = OrDefault(QORDefault("DefRemoteUseEmployeeStr"), Variant("N")).ToText() != "N";
    if (switches == LogSwitches::Read) {
        JAZ_LogAllSQL = OrDefault(QORDefault("JAZ_LogAllSQL"), Variant(false)).ToBool();
        JAZ_LogScans = OrDefault(QORDefault("JAZ_LogScans"), Variant(false)).ToBool();
        JAZ_LogNumberStreams = OrDefault(QORDefault("JAZ_LogNumberStreams"), Variant(false)).ToBool();
        JAZ_LogGeneral = OrDefault(QORDefault("JAZ_LogGeneral"), Variant(false)).ToBool();
    } else {
        // Assigned and not just skipped, so that switches set by an earlier load with
        // LogSwitches::Read are cleared.
        JAZ_LogAllSQL = JAZ_LogScans = JAZ_LogNumberStreams = JAZ_LogGeneral = false;
    }

    // An absent identifier has become 0 by now. The box is only a notice: the values loaded above
    // stay in force.
    if (JAZPalletNSID == 0 || JAZPalletItemTypeID == 0 || JAZFloorLocationID == 0)
        ShowErrorBox(5, {Variant("Defaults not loaded !")});
}

}  // namespace ostrel
