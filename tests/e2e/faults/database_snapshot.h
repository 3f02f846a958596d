#pragma once
// What a database holds, table by table, in a form two runs of one scenario can compare: rows
// as sorted text, with clock times masked (a run never writes the same instant twice).
// Bookkeeping that differs between runs by design is left out: sessions, the error log, the id
// counters and the number streams' allocation rows (their outcome is compared on its own).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pg_connection.h"

namespace ostrel::e2e {

using DatabaseSnapshot = std::map<std::string, std::vector<std::string>>;  // table -> rows

DatabaseSnapshot TakeSnapshot(const testsupport::PgConnection& db);

// The tables whose rows differ between the two.
std::vector<std::string> DifferingTables(const DatabaseSnapshot& a, const DatabaseSnapshot& b);

// Number-stream codes reserved and not yet committed or given back, as "stream:code".
std::set<std::string> ReservedCodes(const testsupport::PgConnection& db);

}  // namespace ostrel::e2e
