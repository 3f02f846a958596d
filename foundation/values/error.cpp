#include "foundation/values/error.h"

#include <cmath>
#include <new>

namespace ostrel {

namespace {

constexpr const char* kSubscriptText = "Subscript out of range";

// A write the server refused because a sent record holds its pallet: the operator is told
// which record, in the words the record screens use. Any other failure has no words of its own.
std::vector<std::string> RecordSentLines(const DbError& e) {
    const std::string suffix = std::string(" ") + kRecordSentWords;
    const std::string& text = e.description();
    if (e.sqlState() != kRecordSentState || text.size() <= suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return {text.substr(0, text.size() - suffix.size()), kRecordSentWords};
}

}  // namespace

void RaiseInvalidCall() { throw AppError(kErrInvalidCall, "Invalid procedure call or argument"); }
void RaiseOverflow() { throw AppError(kErrOverflow, "Overflow"); }
void RaiseSubscriptOutOfRange() { throw AppError(kErrSubscript, kSubscriptText); }
void RaiseTypeMismatch() { throw AppError(kErrTypeMismatch, "Type mismatch"); }
void RaiseInvalidUseOfNull() { throw AppError(kErrInvalidUseOfNull, "Invalid use of Null"); }

int64_t RoundToInt64(double value) {
    const double rounded = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
    // 2^63 is exact as a double; every double below it converts without overflow.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) RaiseOverflow();
    return static_cast<int64_t>(rounded);
}

CaughtErrorInfo CaughtError() {
    try {
        throw;
    } catch (const OperatorError& e) {
        return {e.number(), e.description(), e.screenLines()};
    } catch (const DbError& e) {
        return {e.number(), e.description(), RecordSentLines(e)};
    } catch (const AppError& e) {
        return {e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return {kErrOutOfMemory, "Out of memory"};
    } catch (const std::out_of_range&) {
        return {kErrSubscript, kSubscriptText};
    } catch (const std::exception& e) {
        return {kErrInternal, e.what()};
    } catch (...) {
        return {kErrInternal, "Unknown error"};
    }
}

bool CaughtFollowsFailure() {
    try {
        throw;
    } catch (const DbError& e) {
        return e.FollowsFailure();
    } catch (...) {
        return false;
    }
}

}  // namespace ostrel
