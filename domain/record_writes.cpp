/*
 * Runs SQL for domain objects and turns failures into exceptions, except in RunOnItsOwn, which
 * lets its caller carry on.
 */
#include "domain/record_writes.h"

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/error.h"

namespace ostrel {

void WriteRecord(const std::string& sql) {
    RecordSet rs;
    rs.Open(sql, ODBC_Connection());
}

double DrawFullAutoID(const std::string& tableName, const std::string& columnName) {
    const Variant id = GetNextFullAutoID(tableName, columnName);
    // Zero, a negative such as -1 and a non-number all throw here.
    if (!id.IsNumber() || id.ToDouble() <= 0)
        throw AppError(kErrInternal, "No new identifier for " + tableName + "." + columnName);
    return id.ToDouble();
}

// Rounds to a whole number first, so 1234567.0 is written as 1234567.
std::string SqlID(double id) { return sql::Number(RoundToInt64(id)); }

std::string SqlToday() {
    const DateValue::Parts now = DateValue::Now().ToParts();
    return sql::Date(DateValue::FromParts(now.year, now.month, now.day));
}

void ThrowNotKept(const DbTransaction& work, const std::string& what) {
    if (work.Outcome() == WorkOutcome::NotKnown)
        throw AppError(kErrConnection, "Whether the " + what + " was kept is not known");
    throw AppError(kErrTransactionLost, "The " + what + " could not be kept");
}

void RunOnItsOwn(const std::string& sql) {
    DbTransaction step;
    // A failed statement skips Commit, so step takes back that statement alone when it goes out of
    // scope.
    if (step.IsOpen() && ODBC_RunSQL(sql)) step.Commit();
}

}  // namespace ostrel
