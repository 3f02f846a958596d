#pragma once
// What the statements of a SQL text do to the transaction around them, read from the first
// words of each statement (quotes, comments and dollar-quoted bodies skipped). The
// connection needs it to know which statements it may wrap in a savepoint of its own and
// when the caller's transaction ends.

#include <string_view>
#include <vector>

namespace ostrel {

enum class StatementKind {
    Other,       // any statement that leaves the transaction as it is
    Select,      // the same, begun by SELECT: it writes only through a function that it calls
    Begin,       // BEGIN, START TRANSACTION
    Commit,      // COMMIT, END
    Rollback,    // ROLLBACK, ABORT (the whole transaction)
    Savepoints,  // SAVEPOINT, RELEASE, ROLLBACK TO, SET TRANSACTION: must not run inside a savepoint of ours
    Chained,     // COMMIT AND CHAIN, ROLLBACK AND CHAIN: ends the transaction and opens the next at once
};

// One kind per statement, in order; empty statements are not counted.
std::vector<StatementKind> StatementKinds(std::string_view sql);

// True when one of the statements is neither Other nor Select.
bool ControlsTheTransaction(const std::vector<StatementKind>& kinds);
// True when one of the statements is Other or Select: work inside the transaction.
bool HoldsWork(const std::vector<StatementKind>& kinds);
// True when one of the statements is of the kind.
bool HoldsKind(const std::vector<StatementKind>& kinds, StatementKind kind);

}  // namespace ostrel
