// The display settings of stock control's widget terminals, read one column at a time from
// tblSharedGlobal. Null (or no row) gives the setting's default; a failed read gives Empty,
// which converts to 0, False or the empty text rather than the default.

#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"
#include "stock/legacy/startup.h"
#include "terminal/widgets/display_settings.h"

namespace ostrel::stockgen {
namespace {

Variant Setting(const std::string& column, const Variant& defaultValue, bool report = true) {
    return nz(ReturnRec("SELECT " + column + " FROM tblSharedGlobal", false, !report), defaultValue);
}

}  // namespace

void ReadDisplaySettings() {
    widgets::DisplaySettings& d = widgets::Display;
    d.JAZ_HScaleLabel = static_cast<float>(Setting("JAZ_HScaleLabel", Variant(1)).ToDouble());
    d.JAZ_HScaleOther = static_cast<float>(Setting("JAZ_HScaleOther", Variant(1)).ToDouble());
    d.JAZ_VScale = Setting("JAZ_VScale", Variant(1)).ToInteger();
    d.JAZ_HOffset = Setting("JAZ_HOffset", Variant(0)).ToInteger();
    d.JAZ_VOffset = Setting("JAZ_VOffset", Variant(0)).ToInteger();
    d.JAZ_CapitaliseAll = Setting("JAZ_CapitaliseAll", Variant(false)).ToBool();
    d.JAZ_RestrictToTermWidth = Setting("JAZ_RestrictToTermWidth", Variant(1)).ToBool();
    d.JAZ_RestrictToAbsWidth = Setting("JAZ_RestrictToAbsWidth", Variant(0)).ToInteger();
    d.JAZ_SetFontName = Setting("JAZ_SetFontName", Variant("")).ToText();
    d.JAZ_SetFontSize = Setting("JAZ_SetFontSize", Variant(10)).ToInteger();
    widgets::CaptionBlankReplacement.clear();
    d.JAZ_ClearWidgetCollectionMode = Setting("JAZ_ClearWidgetCollectionMode", Variant("S"), false).ToText();
}

}  // namespace ostrel::stockgen
