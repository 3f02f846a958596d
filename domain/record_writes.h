#pragma once
// Rows that a domain object adds or changes as part of a larger piece of work: the statement
// runs on a record set of its own on the shared connection and throws on failure, so that
// the object's own trap reports it under the object's name and the DbTransaction around the
// piece of work takes back what was already written.

#include <cstdint>
#include <string>

#include "foundation/values/variant.h"

namespace ostrel {

class DbTransaction;

// After work whose commit failed: throws that it was not kept, or, when the answer to its
// COMMIT was lost and the server could not be asked, that whether it was kept is not known
// (it may be on file). `what` names the work after "the": "new raw bin".
[[noreturn]] void ThrowNotKept(const DbTransaction& work, const std::string& what);

// Runs the statement; throws AppError/DbError when it fails or there is no connection.
void WriteRecord(const std::string& sql);

// A new identifier of the table from the auto-number procedure; throws when none could be
// drawn (a failed call, or -1 for a table the procedure does not number), so that no row is
// written under a wrong identifier.
double DrawFullAutoID(const std::string& tableName, const std::string& columnName);

// An identifier held as a double, written as plain decimal digits.
std::string SqlID(double id);

// Today at midnight, as a date literal.
std::string SqlToday();

// Runs a statement that stands on its own inside the caller's work: a failure is reported
// (as ODBC_RunSQL reports it) and taken back alone, and the work goes on.
void RunOnItsOwn(const std::string& sql);

}  // namespace ostrel
