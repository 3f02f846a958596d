#pragma once
// The end of a shift: what the screens confirmed set against what the database holds.
#include <string>
#include <vector>

#include "tests/shift/faults.h"
#include "tests/shift/ledger.h"
#include "tests/support/pg_connection.h"

namespace ostrel::shift {

struct Check {
    std::string name;
    int checked = 0;                    // confirmed records or rows looked at
    std::vector<std::string> failures;  // one line per record that breaks it
};

// terminals: the shift's size, which bounds its carton serials and bin numbers.
std::vector<Check> Reconcile(const testsupport::PgConnection& db, const Ledger& ledger, const FaultLog& faults,
                             int terminals);

}  // namespace ostrel::shift
