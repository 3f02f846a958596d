#pragma once
// Number streams: receival numbers, batch references, pallet, bin and consignment numbers are
// drawn from numbered sequences defined in tblNumberStreams (prefix, zero-padded number,
// suffix). Every terminal process draws from the same streams; tblNumberStreamAlloc records
// which codes are reserved (dated now), committed (no row in a strict stream, dated
// 31 Dec 9999 otherwise) or free again (no date). A reservation older than one day counts
// as free, for generation and for a typed code alike.
//
// One clNextStreamID serves one record: SetInitialVals with the record's stream and present
// code, then UpdateRefAuto or UpdateRefManual, then commitNextStreamID when the record keeps
// the code or abortNextStreamID when it is abandoned. An object that ends uncommitted gives
// its working code back.
//
// An object that ends inside a transaction settles what it did there once the transaction has
// ended, whoever ends it; a commit sent again after its transaction ended without keeping it
// is made anew.
//
// Two processes never obtain the same code: every take is one call of a server function
// (db/21_number_streams.sql) that runs whole or not at all, under a lock of the stream's row.
// The object remembers the date of its own reservation and commits or frees only that
// reservation, so a code is freed only while no record can hold it, and a commit or a give
// back whose answer was lost with the connection can safely be sent again. A typed code's
// take commits in a round trip of its own, after its answer came, so that one whose answer
// was lost leaves no reservation behind that the object does not know of.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel {

// The in-memory table that holds a saved tblNumberStreams row.
using NumberStreamValsList = clList;

// The free-entry stream: never generated, never recorded in the allocation table.
inline constexpr int32_t kFreeEntryStreamID = 10;

// n written with at least `digits` digits, zeros in front (0 digits: the plain number).
std::string FormatStreamNumber(int64_t n, int digits);

class clNextStreamID {
public:
    clNextStreamID() = default;
    ~clNextStreamID();  // gives back an uncommitted working code
    clNextStreamID(const clNextStreamID&) = delete;
    clNextStreamID& operator=(const clNextStreamID&) = delete;

    // A list holding a saved tblNumberStreams row, read instead of the table when it holds
    // the stream asked for. The caller keeps the list alive while this object uses it.
    void SetExternalSavedNumberStreamValsObject(const NumberStreamValsList* ExternalSavedNumberStreamVals);

    // The record's stream and present code (empty for a new record) become both the saved
    // (cached) and the working (current) ones. A Null code is reported and changes nothing.
    void SetInitialVals(int32_t NumberStreamID, const Variant& RefCode, bool InRangeAllowMan = false,
                        bool InRangeUserQuery = false);

    // Takes a typed code: returns the stream it now belongs to, 10 for a free-entry code,
    // -1 when refused, 0 when the stream could not be asked (reported). After 0 the code is
    // not this object's, and the failed take left no reservation of it behind (unless even
    // giving it back failed: it then lapses after a day), so it may be asked for again.
    int32_t UpdateRefManual(int32_t NumberStreamID, const Variant& RefCode, bool IsExtCached = false);

    // The record's code in the stream: the saved code when it belongs to the stream, else a
    // newly reserved one; empty when none could be given. RefCode is not used.
    std::string UpdateRefAuto(int32_t NumberStreamID, const Variant& RefCode = Variant());

    // "R" in the stream's current range, "S" of the stream's pattern but outside the range,
    // "X" not of the pattern (or empty), "E" no such stream or the free-entry stream.
    std::string RefCodeInStream(int32_t NumberStreamID, const std::string& RefCode);

    // Gives the working code back and forgets it (the working code becomes the saved one).
    void abortNextStreamID();
    // Makes the working code permanent and gives the previously saved code back. False when
    // the working code could not be committed: the record must not take it, and keeps its
    // saved code (which is then not given back).
    bool commitNextStreamID();

    std::string GetCachedRefCode() const;
    std::string GetCachedStreamID() const;
    std::string GetCurrentRefCode() const;
    std::string GetCurrentStreamID() const;
    void SetCachedIsExtCurrent(const Variant& value);
    std::string LastGeneratedRefCode() const;

private:
    struct Definition {
        int32_t NumberStreamID = 0;
        std::string NumberStreamDesc;
        std::string PrefixText;
        std::string SuffixText;
        int16_t DigitCount = 0;
        int32_t StartNumber = 0;
        int32_t EndNumber = 9999;
        int32_t RangeStart = 0;
        int32_t RangeEnd = 9999;
        bool StrictIncrease = false;
    };

    bool LoadStreamDefinition(int32_t stream);
    std::string FormattingArgs() const;
    void ProcessExistingCodes();
    std::string generateNextStreamID(int32_t stream);
    void ReportRangeWarnings(int64_t n);

    std::string RefCodeOf(int64_t n) const;
    int32_t TakeTypedCode(int32_t stream, const std::string& code, std::string& stamp);

    bool CommitReservation();
    void GiveBackSavedCode();
    void MarkRefCodeAsFree();

    NumberStreamValsList ownVals_;
    const NumberStreamValsList* externalVals_ = nullptr;
    Definition def_;

    bool inRangeAllowMan_ = false;
    bool inRangeUserQuery_ = false;

    std::string cachedCode_;
    int32_t cachedStream_ = 0;
    bool cachedIsExt_ = false;

    std::string currentCode_;
    int32_t currentStream_ = 0;
    bool external_ = false;
    // The date of this object's reservation of the working code, as the server wrote it;
    // empty when the object holds none (a saved, free-entry or outside code, or none).
    std::string currentStamp_;
    // A commit of that reservation was sent and never answered: it may have gone through.
    bool commitUncertain_ = false;

    // A code committed inside the caller's transaction, which keeps it only if that
    // transaction commits. Until it is known, the reservation and the code saved before stay.
    struct CommitInTransaction {
        std::string code;
        int32_t stream = 0;
        std::string stamp;
        std::string formerCode;
        int32_t formerStream = 0;
        uint64_t transaction = 0;  // the connection's number of it
    };
    std::vector<CommitInTransaction> commitsInTransaction_;
    void SettleCommitsInTransaction();
    void SettleAfterTransaction();
    enum class Reopened { No, Yes, Unknown };
    Reopened ReopenUnkeptCommit();
};

}  // namespace ostrel
