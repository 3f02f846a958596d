#pragma once
// Whether a statement failed while a step ran. A reader traps its failure and gives a neutral
// value (an empty text, 0, no row), which a screen must not take for a business answer ("not
// found", "empty"): the screen watches the step and, when a statement of it failed (refused,
// lost with its connection, or without a connection to run on), goes back to where it came
// from, after the error box that the reader has shown.

#include <cstdint>

namespace ostrel {

// Counts a failed statement of the process, on any connection. The connection and the
// connect routine call it; nothing else needs to.
void CountFailedStatement();

class DbFailureWatch {
public:
    DbFailureWatch();
    // True when a statement has failed since the watch began.
    bool SawFailure() const;
    // Ends the step when a statement has failed since the watch began: throws an error that
    // follows the failure already reported, so that the step's trap (Trapped) ends it
    // without a second report.
    void StopOnFailure() const;

private:
    uint64_t before_;
};

}  // namespace ostrel
