#include "domain/number_stream.h"

#include <cstdlib>

#include "foundation/db/gendb.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

constexpr int kMaxAttempts = 100;

// A reservation older than this counts as free for generation.
constexpr const char* kFreeOrStale =
    "(AllocDateTime IS NULL Or coalesce(AllocDateTime,'1 Jan 1970')<getdate() - interval '1 day')";

std::string Num(int64_t n) { return std::to_string(n); }

// Reports in the two styles of this class: "clNextStreamID:" op number " - " description,
// and op ":" number "-" description. Call inside a catch block.
void ReportPrefixed(const std::string& operation) {
    CaughtErrorInfo e = CaughtError();
    LogError("clNextStreamID:" + operation + std::to_string(e.number) + " - " + e.description);
}

void ReportPlain(const std::string& operation) {
    CaughtErrorInfo e = CaughtError();
    LogError(operation + ":" + std::to_string(e.number) + "-" + e.description);
}

// A read that failed comes back Empty (the runner has reported it); it ends the operation.
Variant RequireRead(const std::string& sql) {
    Variant v = ReturnRecVal(sql);
    if (v.IsEmpty()) throw AppError(kErrDatabase, "The statement failed: " + sql);
    return v;
}

// True when a RETURNING statement handed back a row.
bool Returned(const std::string& sql) {
    Variant v = ReturnRecVal(sql);
    return !v.IsNull() && !v.IsEmpty();
}

}  // namespace

std::string FormatStreamNumber(int64_t n, int digits) {
    std::string text = std::to_string(n < 0 ? -n : n);
    if (digits > 0 && text.size() < static_cast<size_t>(digits))
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return n < 0 ? "-" + text : text;
}

clNextStreamID::~clNextStreamID() {
    try {
        if (HoldsReservation(external_)) MarkRefCodeAsFree(currentStream_, currentCode_, "NULL");
    } catch (...) {
        ReportCaughtDetails("clNextStreamID:Class_Terminate");
    }
}

void clNextStreamID::SetExternalSavedNumberStreamValsObject(const NumberStreamValsList* ExternalSavedNumberStreamVals) {
    externalVals_ = ExternalSavedNumberStreamVals;
}

// The working code is a reservation of this object: not the record's saved code, not a
// free-entry code, and not managed elsewhere (externalFlag: the flag of that code).
bool clNextStreamID::HoldsReservation(bool externalFlag) const {
    return (currentCode_ != cachedCode_ || currentStream_ != cachedStream_) && !currentCode_.empty() &&
           currentStream_ != kFreeEntryStreamID && !externalFlag;
}

// ---------------------------------------------------------------- definition

bool clNextStreamID::LoadStreamDefinition(int32_t stream) {
    try {
        auto streamOf = [](const NumberStreamValsList& list) {
            if (list.GetTotalCount() < 1) return int32_t{0};
            return nz(list.ReadValByFieldName(0, "NumberStreamID"), Variant(0)).ToLong();
        };
        const NumberStreamValsList* list = nullptr;
        if (externalVals_ != nullptr && externalVals_->GetTotalCount() >= 1 && streamOf(*externalVals_) == stream) {
            list = externalVals_;
        } else {
            // An empty list counts as stream 0, so stream 0 is never read from the table.
            if (streamOf(ownVals_) != stream)
                ownVals_.AddRecordSet(false, "SELECT * FROM tblNumberStreams WHERE NumberStreamID=" + Num(stream));
            // A stream without a row cannot be loaded (nor one whose query failed).
            if (ownVals_.GetTotalCount() < 1 || streamOf(ownVals_) != stream) return false;
            list = &ownVals_;
        }
        auto val = [list](const char* name, const Variant& whenNull) {
            return nz(list->ReadValByFieldName(0, name), whenNull);
        };
        Definition d;
        d.NumberStreamID = stream;
        d.NumberStreamDesc = val("NumberStreamDesc", Variant("")).ToText();
        d.PrefixText = val("PrefixText", Variant("")).ToText();
        d.SuffixText = val("SuffixText", Variant("")).ToText();
        d.DigitCount = val("DigitCount", Variant(0)).ToInteger();
        d.StartNumber = val("StartNumber", Variant(0)).ToLong();
        d.EndNumber = val("EndNumber", Variant(9999)).ToLong();
        d.RangeStart = val("RangeStart", Variant(0)).ToLong();
        d.RangeEnd = val("RangeEnd", Variant(9999)).ToLong();
        d.StrictIncrease = val("StrictIncrease", Variant(true)).ToDouble() != 0.0;
        def_ = d;
        return true;
    } catch (...) {
        ReportPrefixed("SetDupCheckSQL");
        return false;
    }
}

std::string clNextStreamID::RefCodeOf(int64_t n) const {
    return def_.PrefixText + FormatStreamNumber(n, def_.DigitCount) + def_.SuffixText;
}

// The stream's next number, raised to its start number (and stored) when below it. The
// stored number only ever grows, whoever else is drawing at the same time.
int64_t clNextStreamID::ReadNextNumber(int32_t stream) {
    int64_t n = nz(RequireRead("SELECT _NextNum FROM tblNumberStreams WHERE NumberStreamID=" + Num(stream)), Variant(0))
                    .ToLongLong();
    if (n < def_.StartNumber) {
        n = def_.StartNumber;
        ODBC_RunSQL("UPDATE tblNumberStreams SET _NextNum = " + Num(n) + " WHERE NumberStreamID= " + Num(stream) +
                    " AND (_NextNum IS NULL OR _NextNum < " + Num(n) + ")");
    }
    return n;
}

// True when the code sorts below the code of the stream's next number, so that generation
// will never reach it again.
bool clNextStreamID::IsBelowNextCode(int32_t stream, const std::string& code) {
    if (def_.NumberStreamID != stream) return true;
    int64_t next =
        nz(RequireRead("SELECT _NextNum FROM tblNumberStreams WHERE NumberStreamID=" + Num(stream)), Variant(0))
            .ToLongLong();
    return code < RefCodeOf(next);
}

// ---------------------------------------------------------------- classifying

std::string clNextStreamID::RefCodeInStream(int32_t NumberStreamID, const std::string& RefCode) {
    try {
        if (!LoadStreamDefinition(NumberStreamID) || NumberStreamID == kFreeEntryStreamID) return "E";
        if (RefCode.empty()) return "X";
        const std::string& prefix = def_.PrefixText;
        const std::string& suffix = def_.SuffixText;
        const size_t digits = def_.DigitCount > 0 ? static_cast<size_t>(def_.DigitCount) : 0;
        bool matches = RefCode.size() == prefix.size() + digits + suffix.size() &&
                       RefCode.compare(0, prefix.size(), prefix) == 0 &&
                       RefCode.compare(prefix.size() + digits, suffix.size(), suffix) == 0;
        for (size_t i = 0; matches && i < digits; ++i) {
            char c = RefCode[prefix.size() + i];
            matches = c >= '0' && c <= '9';
        }
        if (!matches) return "X";
        const std::string lowest = RefCodeOf(def_.StartNumber);
        const std::string highest = RefCodeOf(def_.EndNumber);
        return (lowest <= RefCode && RefCode <= highest) ? "R" : "S";
    } catch (...) {
        ReportPlain("RefCodeInStream");
        return "E";
    }
}

// ---------------------------------------------------------------- generation

std::string clNextStreamID::generateNextStreamID(int32_t stream) {
    std::string code;
    try {
        if (LoadStreamDefinition(stream) && stream != kFreeEntryStreamID) {
            bool good = false;
            for (int attempt = 0; attempt < kMaxAttempts && !good; ++attempt) {
                code.clear();
                good = GenerationAttempt(stream, code);
            }
            if (!good) {
                code.clear();
                LogError("generateNextStreamID : Next Reference Code aborted after 100 existing values generated !");
            }
        }
    } catch (...) {
        ReportPlain("generateNextStreamID");
        code.clear();
    }
    currentStream_ = stream;
    currentCode_ = code;
    return code;
}

// One attempt: the lowest free code at or below the next new code, else the next new code.
// False when the code is taken (by an earlier record or by a process drawing at the same
// moment): the caller tries again.
bool clNextStreamID::GenerationAttempt(int32_t stream, std::string& code) {
    const int64_t n = ReadNextNumber(stream);
    const std::string newCode = RefCodeOf(n);

    Variant freeCode = RequireRead("SELECT AllocRef FROM tblNumberStreamAlloc  WHERE NumberStreamID=" + Num(stream) +
                                   " AND AllocRef<=" + q(Variant(newCode)) + " AND " + kFreeOrStale +
                                   " ORDER BY AllocRef ASC LIMIT 1");
    std::string reuse = nz(freeCode, Variant("")).ToText();
    if (!reuse.empty()) {
        if (!ReserveFreeRefCode(stream, reuse, true)) return false;
        code = reuse;
        return true;
    }

    // Claim number n: the stream moves on past it for exactly one process.
    const bool claimed = Returned(
        "UPDATE tblNumberStreams SET _NextNum = coalesce(_NextNum,0) + 1 WHERE NumberStreamID= " + Num(stream) +
        " AND coalesce(_NextNum,0) = " + Num(n) + " RETURNING _NextNum");
    if (!claimed) return false;
    const bool good = InsertRefCodeToAllocTable(stream, newCode, "GetDate()");
    code = good ? newCode : "";
    if (n > def_.RangeEnd) code.clear();
    ReportRangeWarnings(n);
    return good;
}

void clNextStreamID::ReportRangeWarnings(int64_t n) {
    const std::string name = def_.NumberStreamDesc;
    if (n > def_.RangeEnd)
        LogError("The Sequence number is outside the absolute cutoff range specified in the Sequence '" + name +
                 "' !  The next number has not been generated !");
    if (n > static_cast<int64_t>(def_.RangeEnd) - 20)
        LogError("The Sequence number is " + Num(static_cast<int64_t>(def_.RangeEnd) - n) + " number(s) from the end " +
                 "of the absolute cutoff range specified in the Sequence '" + name + "' !");
    if (n > static_cast<int64_t>(def_.EndNumber) - 20)
        LogError("The Sequence number is near or beyond the range specified in the Sequence '" + name +
                 "' !  Please adjust the sequence numbers for a new current range !");
}

// ---------------------------------------------------------------- the record's code

void clNextStreamID::SetInitialVals(int32_t NumberStreamID, const Variant& RefCode, bool InRangeAllowMan,
                                    bool InRangeUserQuery) {
    try {
        std::string code = RefCode.ToText();
        cachedCode_ = code;
        currentCode_ = code;
        cachedStream_ = NumberStreamID;
        currentStream_ = NumberStreamID;
        inRangeAllowMan_ = InRangeAllowMan;
        inRangeUserQuery_ = InRangeUserQuery;
        external_ = false;
        cachedIsExt_ = false;
    } catch (...) {
        ReportPrefixed("SetInitialVals");
    }
}

// Frees the working code that is about to be replaced, when this object reserved it.
// externalFlag is the flag that belongs to that working code.
void clNextStreamID::ProcessExistingCodes(bool externalFlag) {
    try {
        if (HoldsReservation(externalFlag)) MarkRefCodeAsFree(currentStream_, currentCode_, "NULL");
    } catch (...) {
        ReportPrefixed("ProcessExistingCodes");
    }
}

std::string clNextStreamID::UpdateRefAuto(int32_t NumberStreamID, const Variant& /*RefCode*/) {
    try {
        ProcessExistingCodes(external_);
        external_ = false;
        if (cachedCode_.empty() || NumberStreamID != cachedStream_) return generateNextStreamID(NumberStreamID);
        currentStream_ = cachedStream_;
        currentCode_ = cachedCode_;
        return cachedCode_;
    } catch (...) {
        ReportPrefixed("UpdateRefAuto");
        return "";
    }
}

int32_t clNextStreamID::UpdateRefManual(int32_t NumberStreamID, const Variant& RefCode, bool IsExtCached) {
    int32_t result = 0;
    const bool previousExternal = external_;
    try {
        const int32_t s = NumberStreamID;
        const std::string code = RefCode.IsNull() ? "" : RefCode.ToText();
        external_ = false;

        if (s == kFreeEntryStreamID || (!currentCode_.empty() && currentCode_ == code && s == currentStream_)) {
            result = s;
            if (currentCode_ == code && s == currentStream_) {
                external_ = previousExternal;  // the same code: nothing changes
            } else {
                ProcessExistingCodes(previousExternal);  // a free-entry code replaces a reserved one
            }
            currentCode_ = code;
            currentStream_ = s;
            return result;
        }
        if (!LoadStreamDefinition(s)) {
            external_ = previousExternal;
            return -1;
        }

        if (code.empty()) {
            result = kFreeEntryStreamID;
        } else if (IsExtCached || (s == cachedStream_ && code == cachedCode_)) {
            result = s;
            external_ = IsExtCached;
        } else if (RefCodeInStream(s, code) != "R") {
            result = kFreeEntryStreamID;
        } else {
            result = TakeTypedCode(s, code);
        }

        if (result == -1) {
            external_ = previousExternal;  // the working code stays as it was
            return result;
        }
        ProcessExistingCodes(previousExternal);
        currentCode_ = code;
        currentStream_ = result;
        return result;
    } catch (...) {
        ReportPrefixed("UpdateRefManual");
        return result;
    }
}

// A typed code of the stream's range: reserved when nobody holds it, else refused (-1).
int32_t clNextStreamID::TakeTypedCode(int32_t stream, const std::string& code) {
    Variant date = RequireRead(
        "SELECT coalesce(AllocDateTime,'1 Jan 1970') FROM tblNumberStreamAlloc  WHERE NumberStreamID=" + Num(stream) +
        " AND AllocRef=" + q(Variant(code)));
    if (date.IsNull()) {
        if (def_.StrictIncrease) {
            const int64_t next = ReadNextNumber(stream);
            if (code < RefCodeOf(next)) return -1;
            return ReserveTypedNewCode(stream, code) ? stream : -1;
        }
        return InsertRefCodeToAllocTable(stream, code, "GetDate()") ? stream : -1;
    }
    if (date.ToDate() == DateValue::FromParts(1970, 1, 1)) return ReserveFreeRefCode(stream, code, false) ? stream : -1;
    return -1;
}

void clNextStreamID::abortNextStreamID() {
    try {
        if (HoldsReservation(external_)) {
            MarkRefCodeAsFree(currentStream_, currentCode_, "NULL");
            // Forget the code once given back: it may be another record's by the next call.
            currentCode_ = cachedCode_;
            currentStream_ = cachedStream_;
        }
    } catch (...) {
        ReportCaughtDetails("clNextStreamID:abortNextStreamID");
    }
}

void clNextStreamID::commitNextStreamID() {
    try {
        if (currentCode_ == cachedCode_ && currentStream_ == cachedStream_) return;
        const bool strict = def_.StrictIncrease;
        const bool commitCurrent = !currentCode_.empty() && currentStream_ != kFreeEntryStreamID && !external_;
        // A strict stream forgets committed codes, which is safe only for codes that
        // generation has passed; a typed code ahead of the stream keeps a committed row.
        const bool forgetCurrent = commitCurrent && strict && IsBelowNextCode(currentStream_, currentCode_);
        if (!cachedCode_.empty() && cachedStream_ != kFreeEntryStreamID && !external_) {
            if (strict)
                InsertRefCodeToAllocTable(cachedStream_, cachedCode_, "NULL");
            else
                MarkRefCodeAsFree(cachedStream_, cachedCode_, "NULL");
        }
        if (commitCurrent) {
            if (forgetCurrent)
                DeleteRefCodeFromAllocTable(currentStream_, currentCode_);
            else
                MarkRefCodeAsFree(currentStream_, currentCode_, "'31 Dec 9999'");
        }
        cachedCode_ = currentCode_;
        cachedStream_ = currentStream_;
    } catch (...) {
        ReportCaughtDetails("clNextStreamID:commitNextStreamID");
    }
}

// ---------------------------------------------------------------- properties

std::string clNextStreamID::GetCachedRefCode() const { return cachedCode_; }
std::string clNextStreamID::GetCachedStreamID() const { return Num(cachedStream_); }
std::string clNextStreamID::GetCurrentRefCode() const { return currentCode_; }
std::string clNextStreamID::GetCurrentStreamID() const { return Num(currentStream_); }
std::string clNextStreamID::LastGeneratedRefCode() const { return currentCode_; }

void clNextStreamID::SetCachedIsExtCurrent(const Variant& value) {
    try {
        cachedIsExt_ = value.ToBool();
    } catch (...) {
        ReportCaughtDetails("clNextStreamID:SetCachedIsExtCurrent");
    }
}

// ---------------------------------------------------------------- allocation rows

// Inserts the row unless the code already has one; true when this call inserted it.
bool clNextStreamID::InsertRefCodeToAllocTable(int32_t stream, const std::string& code, const std::string& dateExpr) {
    try {
        return Returned("INSERT INTO tblNumberStreamAlloc VALUES(" + Num(stream) + "," + q(Variant(code)) + "," +
                        dateExpr + ") ON CONFLICT DO NOTHING RETURNING AllocRef");
    } catch (...) {
        ReportPlain("InsertRefCodeToAllocTable");
        return false;
    }
}

// A typed code ahead of a strict stream: reserved only while the stream's next number has
// not passed it (the stream row is locked for the check, so generation cannot slip by).
bool clNextStreamID::ReserveTypedNewCode(int32_t stream, const std::string& code) {
    try {
        const size_t digits = def_.DigitCount > 0 ? static_cast<size_t>(def_.DigitCount) : 0;
        if (digits == 0) return InsertRefCodeToAllocTable(stream, code, "GetDate()");
        const std::string number = code.substr(def_.PrefixText.size(), digits);
        return Returned("INSERT INTO tblNumberStreamAlloc SELECT NumberStreamID," + q(Variant(code)) +
                        ",GetDate() FROM tblNumberStreams WHERE NumberStreamID=" + Num(stream) +
                        " AND coalesce(_NextNum,0)<=" + Num(std::strtoll(number.c_str(), nullptr, 10)) +
                        " FOR UPDATE ON CONFLICT DO NOTHING RETURNING AllocRef");
    } catch (...) {
        ReportPlain("InsertRefCodeToAllocTable");
        return false;
    }
}

// Reserves a free code (no date; with staleCountsAsFree also a reservation a day old);
// true when this call took it.
bool clNextStreamID::ReserveFreeRefCode(int32_t stream, const std::string& code, bool staleCountsAsFree) {
    try {
        return Returned("UPDATE tblNumberStreamAlloc SET AllocDateTime=GetDate() WHERE NumberStreamID= " + Num(stream) +
                        " AND AllocRef= " + q(Variant(code)) + " AND " +
                        (staleCountsAsFree ? std::string(kFreeOrStale) : std::string("AllocDateTime IS NULL")) +
                        " RETURNING AllocRef");
    } catch (...) {
        ReportPlain("MarkRefCodeAsFree");
        return false;
    }
}

void clNextStreamID::MarkRefCodeAsFree(int32_t stream, const std::string& code, const std::string& dateExpr) {
    try {
        ODBC_RunSQL("UPDATE tblNumberStreamAlloc SET AllocDateTime=" + dateExpr +
                    " WHERE NumberStreamID= " + Num(stream) + " AND AllocRef= " + q(Variant(code)));
    } catch (...) {
        ReportPlain("MarkRefCodeAsFree");
    }
}

void clNextStreamID::DeleteRefCodeFromAllocTable(int32_t stream, const std::string& code) {
    try {
        ODBC_RunSQL("DELETE FROM tblNumberStreamAlloc  WHERE NumberStreamID= " + Num(stream) +
                    " AND AllocRef= " + q(Variant(code)));
    } catch (...) {
        ReportPlain("DeleteRefCodeFromAllocTable");
    }
}

}  // namespace ostrel
