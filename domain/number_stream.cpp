#include "domain/number_stream.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// A statement that does no harm when it runs twice is sent this often: a failure is most
// often a lost connection, and the next statement runs on a new one.
constexpr int kTries = 5;

// The first failure of a statement and the last are reported; the ones between would only
// repeat them (each report holds the terminal for its error box).
bool Quiet(int attempt) { return attempt > 0 && attempt < kTries - 1; }

// Reports in the two styles of this class: "clNextStreamID:" op number " - " description,
// and op ":" number "-" description. Call inside a catch block.
// Neither reports an error that follows a failure of the same work, reported already.
void ReportPrefixed(const std::string& operation) {
    if (CaughtFollowsFailure()) return;
    LogError(CaughtErrorText("clNextStreamID:" + operation));
}

void ReportPlain(const std::string& operation) {
    if (CaughtFollowsFailure()) return;
    CaughtErrorInfo e = CaughtError();
    LogError(operation + ":" + std::to_string(e.number) + "-" + e.description);
}

const char* Boolean(bool b) { return b ? "true" : "false"; }

// The date of a committed code of a stream that is not strict (and of a typed code ahead of a
// strict stream).
std::string CommittedDate() { return sql::Date(DateValue::FromParts(9999, 12, 31)); }

bool RunRepeatable(const std::string& sql) {
    for (int i = 0; i < kTries; ++i)
        if (ODBC_RunSQL(sql, Quiet(i))) return true;
    return false;
}

// Frees a reservation by its date, and only that reservation: once it has aged out and another
// record has taken the code, the row is no longer the caller's. After a commit without an
// answer (uncertain) the code is first made the reservation again (never after a free has
// been sent: by then another record may hold the code).
void FreeReservation(int32_t streamID, const std::string& refCode, const std::string& stampText, bool uncertain) {
    const std::string stream = sql::Number(streamID);
    const std::string code = sql::Text(refCode);
    const std::string stamp = sql::Text(stampText);
    const bool reclaimed =
        !uncertain || RunRepeatable("SELECT sp_lib_ReclaimStreamCode(" + stream + "," + code + "," + stamp + ")");
    if (reclaimed)
        RunRepeatable("UPDATE tblNumberStreamAlloc SET AllocDateTime=" + std::string(sql::kNull) +
                      " WHERE NumberStreamID= " + stream + " AND AllocRef= " + code + " AND AllocDateTime=" + stamp);
}

// The code when the reservation (code and stamp) stands; Null when it does not; Empty when
// the read failed.
Variant ReservationOnFile(int32_t stream, const std::string& code, const std::string& stamp) {
    return ReturnRecVal("SELECT AllocRef FROM tblNumberStreamAlloc WHERE NumberStreamID= " + sql::Number(stream) +
                        " AND AllocRef= " + sql::Text(code) + " AND AllocDateTime=" + sql::Text(stamp));
}

// A commit made inside a transaction that has ended: its reservation, when still dated so,
// was not kept, and is freed. The code freed; Null when the commit was kept; Empty when the
// statement failed.
Variant FreeUnkeptCommit(int32_t stream, const std::string& code, const std::string& stamp, bool noReport = false) {
    return ReturnRecVal("UPDATE tblNumberStreamAlloc SET AllocDateTime=" + std::string(sql::kNull) +
                            " WHERE NumberStreamID= " + sql::Number(stream) + " AND AllocRef= " + sql::Text(code) +
                            " AND AllocDateTime=" + sql::Text(stamp) + " RETURNING AllocRef",
                        false, noReport);
}

// What the server's take answers: "stamp|first|last|kind|code" (see sp_lib_NextStreamCode).
struct Take {
    std::string stamp;  // empty: every number tried was held
    int64_t first = 0;  // first..last: the new numbers tried
    int64_t last = -1;
    bool reused = false;  // a free code handed out again, not a new number
    std::string code;
};

Take ParseTake(const std::string& text) {
    std::string field[4];
    size_t from = 0;
    for (std::string& f : field) {
        const size_t bar = text.find('|', from);
        if (bar == std::string::npos) throw AppError(kErrDatabase, "Unexpected answer of the number stream: " + text);
        f = text.substr(from, bar - from);
        from = bar + 1;
    }
    Take t;
    t.stamp = field[0];
    t.first = std::strtoll(field[1].c_str(), nullptr, 10);
    t.last = std::strtoll(field[2].c_str(), nullptr, 10);
    t.reused = field[3] == "R";
    t.code = text.substr(from);
    return t;
}

}  // namespace

std::string FormatStreamNumber(int64_t n, int digits) {
    std::string text = std::to_string(n < 0 ? -n : n);
    if (digits > 0 && text.size() < static_cast<size_t>(digits))
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return n < 0 ? "-" + text : text;
}

clNextStreamID::~clNextStreamID() {
    Trapped("clNextStreamID:Class_Terminate", [&] {
        DbConnection* connection = ODBC_Connection();
        if (connection && connection->InTransaction()) {
            SettleAfterTransaction();
            return;
        }
        SettleCommitsInTransaction();
        MarkRefCodeAsFree();
    });
}

void clNextStreamID::SetExternalSavedNumberStreamValsObject(const NumberStreamValsList* ExternalSavedNumberStreamVals) {
    externalVals_ = ExternalSavedNumberStreamVals;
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
            // An empty list counts as stream 0, so stream 0 is never read from the table. A read
            // that failed leaves the list empty, like a stream without a row; it is read again,
            // as the failure is most often a lost connection.
            for (int i = 0; i < kTries && streamOf(ownVals_) != stream; ++i)
                ownVals_.AddRecordSet(false,
                                      "SELECT * FROM tblNumberStreams WHERE NumberStreamID=" + sql::Number(stream));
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
        ReportPrefixed("SetDupCheckSQL");  // loading the definition reports under this name on purpose
        return false;
    }
}

std::string clNextStreamID::RefCodeOf(int64_t n) const {
    return def_.PrefixText + FormatStreamNumber(n, def_.DigitCount) + def_.SuffixText;
}

// The loaded definition's formatting as arguments of the server's stream functions: the
// server writes codes exactly as RefCodeOf does, also from a saved definition.
std::string clNextStreamID::FormattingArgs() const {
    return sql::Text(def_.PrefixText) + "," + sql::Number(def_.DigitCount) + "," + sql::Text(def_.SuffixText);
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

// One call of the server's take: the lowest free code at or below the next new code, else the
// next new code, passing over at most 100 numbers already held. A call that fails is sent
// again: a take whose answer was lost leaves at most a reservation, free again after a day.
std::string clNextStreamID::generateNextStreamID(int32_t stream) {
    std::string code;
    std::string stamp;
    try {
        if (LoadStreamDefinition(stream) && stream != kFreeEntryStreamID) {
            const std::string take = "SELECT sp_lib_NextStreamCode(" + sql::Number(stream) + "," + FormattingArgs() +
                                     "," + sql::Number(def_.StartNumber) + ")";
            Variant answer;
            for (int i = 0; i < kTries && answer.IsEmpty(); ++i) answer = ReturnRecVal(take, false, Quiet(i));
            if (!answer.IsEmpty() && !answer.IsNull()) {
                const Take t = ParseTake(answer.ToText());
                for (int64_t n = t.first; n <= t.last; ++n) ReportRangeWarnings(n);
                if (t.stamp.empty()) {
                    LogError(
                        "generateNextStreamID : Next Reference Code aborted after 100 existing values generated !");
                } else if (t.reused || t.last <= def_.RangeEnd) {
                    code = t.code;
                    stamp = t.stamp;
                }
                // A new number past the cutoff is withheld; its reservation stays and ages out.
            }
        }
    } catch (...) {
        ReportPlain("generateNextStreamID");
        code.clear();
        stamp.clear();
    }
    currentStream_ = stream;
    currentCode_ = code;
    currentStamp_ = stamp;
    commitUncertain_ = false;
    return code;
}

void clNextStreamID::ReportRangeWarnings(int64_t n) {
    const std::string name = def_.NumberStreamDesc;
    if (n > def_.RangeEnd)
        LogError("The Sequence number is outside the absolute cutoff range specified in the Sequence '" + name +
                 "' !  The next number has not been generated !");
    if (n > static_cast<int64_t>(def_.RangeEnd) - 20)
        LogError("The Sequence number is " + std::to_string(static_cast<int64_t>(def_.RangeEnd) - n) +
                 " number(s) from the end " + "of the absolute cutoff range specified in the Sequence '" + name +
                 "' !");
    if (n > static_cast<int64_t>(def_.EndNumber) - 20)
        LogError("The Sequence number is near or beyond the range specified in the Sequence '" + name +
                 "' !  Please adjust the sequence numbers for a new current range !");
}

// ---------------------------------------------------------------- the record's code

void clNextStreamID::SetInitialVals(int32_t NumberStreamID, const Variant& RefCode, bool InRangeAllowMan,
                                    bool InRangeUserQuery) {
    try {
        SettleCommitsInTransaction();
        std::string code = RefCode.ToText();
        cachedCode_ = code;
        currentCode_ = code;
        cachedStream_ = NumberStreamID;
        currentStream_ = NumberStreamID;
        currentStamp_.clear();
        commitUncertain_ = false;
        inRangeAllowMan_ = InRangeAllowMan;
        inRangeUserQuery_ = InRangeUserQuery;
        external_ = false;
        cachedIsExt_ = false;
    } catch (...) {
        ReportPrefixed("SetInitialVals");
    }
}

// Frees the working code that is about to be replaced, when this object reserved it.
void clNextStreamID::ProcessExistingCodes() {
    try {
        MarkRefCodeAsFree();
    } catch (...) {
        ReportPrefixed("ProcessExistingCodes");
    }
}

std::string clNextStreamID::UpdateRefAuto(int32_t NumberStreamID, const Variant& /*RefCode*/) {
    try {
        SettleCommitsInTransaction();
        ProcessExistingCodes();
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
        SettleCommitsInTransaction();
        const int32_t s = NumberStreamID;
        const std::string code = RefCode.IsNull() ? "" : RefCode.ToText();
        external_ = false;

        if (s == kFreeEntryStreamID || (!currentCode_.empty() && currentCode_ == code && s == currentStream_)) {
            result = s;
            if (currentCode_ == code && s == currentStream_) {
                external_ = previousExternal;  // the same code: nothing changes
            } else {
                ProcessExistingCodes();  // a free-entry code replaces a reserved one
            }
            currentCode_ = code;
            currentStream_ = s;
            return result;
        }
        if (!LoadStreamDefinition(s)) {
            external_ = previousExternal;
            return -1;
        }

        std::string stamp;
        if (code.empty()) {
            result = kFreeEntryStreamID;
        } else if (IsExtCached || (s == cachedStream_ && code == cachedCode_)) {
            result = s;
            external_ = IsExtCached;
        } else if (RefCodeInStream(s, code) != "R") {
            result = kFreeEntryStreamID;
        } else {
            result = TakeTypedCode(s, code, stamp);
        }

        if (result == -1) {
            external_ = previousExternal;  // the working code stays as it was
            return result;
        }
        ProcessExistingCodes();
        currentCode_ = code;
        currentStream_ = result;
        currentStamp_ = stamp;
        commitUncertain_ = false;
        return result;
    } catch (...) {
        external_ = previousExternal;  // the working code stays as it was
        ReportPrefixed("UpdateRefManual");
        return result;
    }
}

// A typed code of the stream's range: reserved (stamp: the reservation's date) when nobody
// holds it (a reservation older than a day holds it no more), else refused (-1). The take
// runs in a transaction of its own, so that its answer (the stamp) is in hand before the
// reservation is kept: a take whose answer was lost is taken back with its transaction, and
// the next take is not refused by a reservation of its own. When the COMMIT's outcome is not
// known, the stamp tells whether this take's reservation stands; when even that cannot be
// read, the reservation is given back by it, so that nothing stays reserved to nobody.
int32_t clNextStreamID::TakeTypedCode(int32_t stream, const std::string& code, std::string& stamp) {
    const std::string sql = "SELECT sp_lib_ReserveTypedStreamCode(" + sql::Number(stream) + "," + sql::Text(code) +
                            "," + Boolean(def_.StrictIncrease) + "," + FormattingArgs() + "," +
                            sql::Number(def_.StartNumber) + ")";
    const std::string failed = "The statement failed: " + sql;
    DbTransaction take(DbTransaction::StatementFailure::EndsTheWork);
    if (!take.IsOpen()) throw AppError(kErrDatabase, failed);
    const Variant answer = ReturnRecVal(sql);
    if (answer.IsEmpty()) throw AppError(kErrDatabase, failed);
    take.Commit();
    if (answer.IsNull()) return -1;
    const std::string taken = answer.ToText();
    WorkOutcome outcome = take.Outcome();
    if (outcome == WorkOutcome::NotKnown) outcome = OutcomeOnFile(ReservationOnFile(stream, code, taken));
    if (outcome == WorkOutcome::NotKnown) FreeReservation(stream, code, taken, false);
    if (outcome != WorkOutcome::Kept) throw AppError(kErrDatabase, failed);
    stamp = taken;
    return stream;
}

void clNextStreamID::abortNextStreamID() {
    Trapped("clNextStreamID:abortNextStreamID", [&] {
        if (currentStamp_.empty()) return;
        MarkRefCodeAsFree();
        // Forget the code once given back: it may be another record's by the next call.
        currentCode_ = cachedCode_;
        currentStream_ = cachedStream_;
    });
}

bool clNextStreamID::commitNextStreamID() {
    return Trapped("clNextStreamID:commitNextStreamID", false, [&] {
        if (currentCode_ == cachedCode_ && currentStream_ == cachedStream_) {
            const Reopened reopened = ReopenUnkeptCommit();
            if (reopened == Reopened::Unknown) return false;
            if (reopened == Reopened::No) return true;
        }
        // The saved code goes back only once the record can take the working one.
        if (!currentStamp_.empty() && !CommitReservation()) return false;
        DbConnection* connection = ODBC_Connection();
        if (!currentStamp_.empty() && connection && connection->InTransaction())
            commitsInTransaction_.push_back({currentCode_, currentStream_, currentStamp_, cachedCode_, cachedStream_,
                                             connection->TransactionNumber()});
        if (!cachedCode_.empty() && cachedStream_ != kFreeEntryStreamID && !external_) GiveBackSavedCode();
        cachedCode_ = currentCode_;
        cachedStream_ = currentStream_;
        currentStamp_.clear();
        return true;
    });
}

// Commits this object's reservation of the working code, by the rules of the code's own
// stream. A try whose answer was lost may have committed it already; the next try counts a
// code found committed as committed. When no try is answered, the commit may or may not have
// gone through: the record does not take the code, and giving it back reclaims it first.
bool clNextStreamID::CommitReservation() {
    if (def_.NumberStreamID != currentStream_ && !LoadStreamDefinition(currentStream_)) return false;
    const std::string call = "SELECT sp_lib_CommitStreamCode(" + sql::Number(currentStream_) + "," +
                             sql::Text(currentCode_) + "," + sql::Text(currentStamp_) + "," +
                             Boolean(def_.StrictIncrease) + "," + FormattingArgs() + ",";
    for (int i = 0; i < kTries; ++i) {
        const Variant answer = ReturnRecVal(call + Boolean(commitUncertain_ || i > 0) + ")", false, Quiet(i));
        if (answer.IsEmpty()) continue;
        commitUncertain_ = false;
        return !answer.IsNull() && answer.ToBool();
    }
    commitUncertain_ = true;
    return false;
}

// The working code was committed in a transaction that has ended since (a try again after a
// failure): when that transaction did not keep the commit, its reservation, still dated as
// this object's, is the object's working code again, to be committed anew with the code saved
// before it given back anew. Within the same transaction there is nothing to do again.
clNextStreamID::Reopened clNextStreamID::ReopenUnkeptCommit() {
    DbConnection* connection = ODBC_Connection();
    const uint64_t transaction = connection ? connection->TransactionNumber() : 0;
    const auto commit =
        std::find_if(commitsInTransaction_.begin(), commitsInTransaction_.end(), [&](const CommitInTransaction& c) {
            return c.code == currentCode_ && c.stream == currentStream_ && c.transaction != transaction;
        });
    if (commit == commitsInTransaction_.end()) return Reopened::No;
    const Variant held = ReservationOnFile(commit->stream, commit->code, commit->stamp);
    if (held.IsEmpty()) return Reopened::Unknown;
    const CommitInTransaction unkept = *commit;
    commitsInTransaction_.erase(commit);
    if (held.IsNull()) return Reopened::No;  // kept
    currentStamp_ = unkept.stamp;
    commitUncertain_ = false;
    cachedCode_ = unkept.formerCode;
    cachedStream_ = unkept.formerStream;
    return Reopened::Yes;
}

// Once the transaction that held a commit has ended: a reservation still dated as this
// object's means the transaction did not commit (rolled back, or its COMMIT failed). The code
// is given back, and the record keeps the code it had. A committed code is never matched.
void clNextStreamID::SettleCommitsInTransaction() {
    if (commitsInTransaction_.empty()) return;
    DbConnection* connection = ODBC_Connection();
    if (!connection || connection->InTransaction()) return;
    std::vector<CommitInTransaction> unsettled;  // the question failed: asked again next time
    for (const CommitInTransaction& commit : commitsInTransaction_) {
        const Variant freed = FreeUnkeptCommit(commit.stream, commit.code, commit.stamp);
        if (freed.IsEmpty()) unsettled.push_back(commit);
        if (freed.IsEmpty() || freed.IsNull() || cachedCode_ != commit.code || cachedStream_ != commit.stream) continue;
        if (currentCode_ == cachedCode_ && currentStream_ == cachedStream_) {
            currentCode_ = commit.formerCode;
            currentStream_ = commit.formerStream;
        }
        cachedCode_ = commit.formerCode;
        cachedStream_ = commit.formerStream;
    }
    commitsInTransaction_ = std::move(unsettled);
}

// ---------------------------------------------------------------- properties

std::string clNextStreamID::GetCachedRefCode() const { return cachedCode_; }
std::string clNextStreamID::GetCachedStreamID() const { return std::to_string(cachedStream_); }
std::string clNextStreamID::GetCurrentRefCode() const { return currentCode_; }
std::string clNextStreamID::GetCurrentStreamID() const { return std::to_string(currentStream_); }
std::string clNextStreamID::LastGeneratedRefCode() const { return currentCode_; }

void clNextStreamID::SetCachedIsExtCurrent(const Variant& value) {
    Trapped("clNextStreamID:SetCachedIsExtCurrent", [&] { cachedIsExt_ = value.ToBool(); });
}

// ---------------------------------------------------------------- allocation rows

// The record's saved code is free again: a strict stream (which forgets committed codes) gets
// a free row, or frees the committed row of a code that was typed ahead of it; otherwise the
// committed row is freed. Only a committed row is freed, never another record's reservation.
void clNextStreamID::GiveBackSavedCode() {
    try {
        const std::string stream = sql::Number(cachedStream_);
        const std::string code = sql::Text(cachedCode_);
        if (def_.StrictIncrease)
            RunRepeatable("INSERT INTO tblNumberStreamAlloc VALUES(" + stream + "," + code + "," + sql::kNull +
                          ") ON CONFLICT (NumberStreamID, AllocRef) DO UPDATE SET AllocDateTime=" + sql::kNull +
                          " WHERE tblNumberStreamAlloc.AllocDateTime=" + CommittedDate());
        else
            RunRepeatable("UPDATE tblNumberStreamAlloc SET AllocDateTime=" + std::string(sql::kNull) +
                          " WHERE NumberStreamID= " + stream + " AND AllocRef= " + code +
                          " AND AllocDateTime=" + CommittedDate());
    } catch (...) {
        ReportPlain("InsertRefCodeToAllocTable");
    }
}

// Frees this object's reservation of the working code (see FreeReservation).
void clNextStreamID::MarkRefCodeAsFree() {
    if (currentStamp_.empty()) return;
    try {
        const bool uncertain = std::exchange(commitUncertain_, false);
        FreeReservation(currentStream_, currentCode_, currentStamp_, uncertain);
    } catch (...) {
        ReportPlain("MarkRefCodeAsFree");
    }
    currentStamp_.clear();
    commitUncertain_ = false;
}

// The object ends inside a transaction, whose outcome is not known yet: the commits it made
// there and its working reservation are settled once the transaction has ended, whoever ends
// it. Settled now, a free would be taken back with the transaction, and a commit the
// transaction does not keep would hold its code for a day.
void clNextStreamID::SettleAfterTransaction() {
    struct Working {
        int32_t stream;
        std::string code;
        std::string stamp;
        bool uncertain;
    };
    std::vector<CommitInTransaction> commits = std::move(commitsInTransaction_);
    commitsInTransaction_.clear();
    std::optional<Working> working;
    if (!currentStamp_.empty()) working = Working{currentStream_, currentCode_, currentStamp_, commitUncertain_};
    currentStamp_.clear();
    commitUncertain_ = false;
    if (commits.empty() && !working) return;
    AfterTransactionEnds([commits = std::move(commits), working] {
        for (const CommitInTransaction& commit : commits) {
            Variant freed;
            for (int i = 0; i < kTries && freed.IsEmpty(); ++i)
                freed = FreeUnkeptCommit(commit.stream, commit.code, commit.stamp, Quiet(i));
        }
        if (working) {
            try {
                FreeReservation(working->stream, working->code, working->stamp, working->uncertain);
            } catch (...) {
                ReportPlain("MarkRefCodeAsFree");
            }
        }
    });
}

}  // namespace ostrel
