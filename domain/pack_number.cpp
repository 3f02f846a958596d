/*
 * Works out the pack number of a parsed pallet or bin label, and finds a receival's open batch. A
 * bare serial leads from the label's type to an owner default naming a number stream, whose
 * tblNumberStreams row supplies prefix, width and suffix. A label without a serial yields its
 * finished number directly. Nothing is kept between calls, and an error ends in the fallback value
 * given to Trapped.
 */
#include "domain/pack_number.h"

#include "domain/number_stream.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel::QOR_SystemSubs {

namespace {

// The owner-system default that names the stream of a preprinted serial's kind of label; "" for none.
const char* StreamSettingOf(const std::string& typeName) {
    if (typeName == "Pp_Pk_Bin_Old") return "DefBinPackedNS";
    if (typeName == "Pp_Pk_Pallet_Old") return "DefContainerNS";
    if (typeName == "Pp_Rw_Bin_Old") return "DefBinRcvNS";
    return "";
}

}  // namespace

std::string FormatPackNum(const clsBarcode& barcode) { return FormatPackNumOf(barcode, TraceRows::WhenSwitchedOn); }

std::string FormatPackNumOf(const BarcodeParser& barcode, TraceRows trace) {
    return Trapped("QOR_SystemSubs:FormatPackNum", std::string(), [&]() -> std::string {
        const std::string category = barcode.Table().CatText(barcode.BarcodeCategory);
        if (category != "Preprint_Packed_PalletBin" && category != "Packed_PalletBin" && category != "Preprint_Raw_Bin")
            return "";
        // The serial decides the route: PackNumber is read only when the label has none, and is
        // passed on without formatting.
        const std::string serial = barcode.GetPartValue("SerialNumber");
        if (serial.empty()) return barcode.GetPartValue("PackNumber");
        // A type without a setting leaves -1, and when no stream has that number the serial comes
        // back unchanged.
        int32_t stream = -1;
        const std::string setting = StreamSettingOf(barcode.Table().TypeText(barcode.BarcodeType));
        if (!setting.empty()) stream = QORSysDefault(setting).ToLong();
        if (TraceRowsOn(trace, JAZ_LogNumberStreams))
            LogString("FormatPackNum(): Formatting with NSID: " + std::to_string(stream));
        return FormatPackSerialUsingNS(serial, stream);
    });
}

std::string FormatPackSerialUsingNS(const std::string& serial, int32_t numberStreamID) {
    return Trapped("QOR_SystemSubs:FormatPackSerialUsingNS", std::string(), [&]() -> std::string {
        RecordSet rs;
        rs.Open("SELECT * FROM tblNumberStreams WHERE NumberStreamID = " + sql::Number(numberStreamID),
                ODBC_Connection());
        if (rs.RecordCount() == 0) return serial;
        rs.MoveFirst();
        const int16_t digits = rs.Field("DigitCount").ToInteger();
        // A Null prefix or suffix counts as empty text.
        const std::string prefix = nz(rs.Field("PrefixText"), Variant("")).ToText();
        const std::string suffix = nz(rs.Field("SuffixText"), Variant("")).ToText();
        // The serial is read as a number, so its own leading zeros are dropped before padding.
        // With prefix "B" and 5 digits, "0042" becomes "B00042"; a longer serial is not cut,
        // because the digit count is only a minimum.
        return prefix + FormatStreamNumber(Variant(serial).ToLong(), digits) + suffix;
    });
}

double GetReceivalOpenBatchXID(const std::string& receivalXID) {
    // Reported under GetPalletOrBinSiteID on purpose: the source text this lookup has always logged.
    return Trapped("QOR_SystemSubs:GetPalletOrBinSiteID", 0.0, [&]() -> double {
        // Parsed as a number before it goes into the statement.
        const int64_t receival = Variant(receivalXID).ToLongLong();
        Variant v = ReturnRec(
            "SELECT tblSummBatch.BatchXID " + std::string(" FROM tblBatches, tblSummBatch, tblSummReceivals ") +
            " WHERE tblBatches.BatchXID = tblSummBatch.BatchXID " +
            " AND tblSummBatch.SummaryXID = tblSummReceivals.SummaryXID " +
            " AND tblBatches.BatchPackStatusStr = 'P' " + " AND tblSummReceivals.ReceivalXID=" + sql::Number(receival));
        // Finding nothing gives -1, which callers can tell from the 0 of a trapped error.
        if (v.IsNull()) return -1;
        return v.ToDouble();
    });
}

}  // namespace ostrel::QOR_SystemSubs
