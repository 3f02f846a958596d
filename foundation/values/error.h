#pragma once
// Run-time errors of the system: a number and a description, as every trapping
// procedure hands them to the error logger.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ostrel {

// Error numbers raised by our own code. The database layer uses kErrDatabase for
// a statement the server refused, kErrConnection for a connection that failed or was lost,
// and kErrTransactionLost for a transaction that can no longer commit.
inline constexpr int32_t kErrInvalidCall = 5;  // invalid procedure call or argument
inline constexpr int32_t kErrOverflow = 6;     // value outside the target range
inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrSubscript = 9;      // index outside an array or grid
inline constexpr int32_t kErrTypeMismatch = 13;  // value cannot be converted
inline constexpr int32_t kErrInternal = 51;      // any other failure inside our code
inline constexpr int32_t kErrInvalidUseOfNull = 94;
inline constexpr int32_t kErrDatabase = 3001;         // statement failed on the server
inline constexpr int32_t kErrConnection = 3002;       // no connection to the server
inline constexpr int32_t kErrRecordSet = 3003;        // record set misuse (closed, no current row, unknown field)
inline constexpr int32_t kErrTransactionLost = 3004;  // the open transaction was rolled back as a whole

class AppError : public std::runtime_error {
public:
    AppError(int32_t number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int32_t number() const { return number_; }
    std::string description() const { return what(); }

private:
    int32_t number_;
};

// A failure that is no fault of the server and that the operator must act on (work let go
// while the screen waited, say): the trap's report logs its number and description as any
// error's, and the error box tells the operator in these words, instead of the logger's
// "Server Error Occurred". Each line fits the narrowest screen (20 columns).
class OperatorError : public AppError {
public:
    OperatorError(int32_t number, const std::string& description, std::vector<std::string> screenLines)
        : AppError(number, description), screenLines_(std::move(screenLines)) {}
    const std::vector<std::string>& screenLines() const { return screenLines_; }

private:
    std::vector<std::string> screenLines_;
};

// The standard run-time errors, each with its one description.
[[noreturn]] void RaiseInvalidCall();          // 5 "Invalid procedure call or argument"
[[noreturn]] void RaiseOverflow();             // 6 "Overflow"
[[noreturn]] void RaiseSubscriptOutOfRange();  // 9 "Subscript out of range"
[[noreturn]] void RaiseTypeMismatch();         // 13 "Type mismatch"
[[noreturn]] void RaiseInvalidUseOfNull();     // 94 "Invalid use of Null"

// A whole number narrowed to a smaller type; Overflow when it does not fit.
template <class To, class From>
To NarrowOrOverflow(From value) {
    static_assert(std::numeric_limits<To>::is_integer && std::numeric_limits<From>::is_integer);
    if (std::cmp_less(value, std::numeric_limits<To>::min()) || std::cmp_greater(value, std::numeric_limits<To>::max()))
        RaiseOverflow();
    return static_cast<To>(value);
}

// A real number rounded half to even, as whole-number conversions of the system do, and
// checked against the 64-bit range first (NaN and infinities included): Overflow when it
// has no whole-number value.
int64_t RoundToInt64(double value);

// The server state of a write that a unique index refused (unique_violation).
inline constexpr const char* kKeyTakenState = "23505";
// The server state of a write refused because a sent consignment or transfer holds the pallet
// it touches (db/19_sent_pallets.sql); the message names the record and ends in this.
inline constexpr const char* kRecordSentState = "OS001";
inline constexpr const char* kRecordSentWords = "was sent !";

// A failure of the database layer. Beside the number and description that reports show, it
// keeps the server's SQLSTATE (five characters; empty when the server gave none) and the
// statement, so that callers can tell a lost connection from a unique violation or a
// serialization failure.
//
// A statement of a transaction whose work had already failed (a refused statement of work
// that ends at its first failure, a lost connection) is not sent; its error follows that
// failure, which was reported where it happened, and is not reported again.
class DbError : public AppError {
public:
    DbError(int32_t number, const std::string& description, std::string sqlState, std::string statement,
            bool followsFailure = false)
        : AppError(number, description),
          sqlState_(std::move(sqlState)),
          statement_(std::move(statement)),
          followsFailure_(followsFailure) {}
    const std::string& sqlState() const { return sqlState_; }
    const std::string& statement() const { return statement_; }
    bool IsConnectionLost() const { return number() == kErrConnection; }
    // A unique index refused the write: another record holds its key already (a number that
    // another terminal took meanwhile).
    bool KeyTaken() const { return sqlState_ == kKeyTakenState; }
    bool FollowsFailure() const { return followsFailure_; }

private:
    std::string sqlState_;
    std::string statement_;
    bool followsFailure_;
};

// Number and description of the exception being handled; call only inside a catch block.
struct CaughtErrorInfo {
    int32_t number;
    std::string description;
    // An OperatorError's words, or a sent record's refusal ("Consignment C00076" / "was sent !");
    // empty for the others.
    std::vector<std::string> screenLines = {};
};
CaughtErrorInfo CaughtError();
// True when the exception being handled is a DbError that follows a failure already reported
// (DbError::FollowsFailure): the report routines stay silent for it. Call inside a catch block.
bool CaughtFollowsFailure();

}  // namespace ostrel
