/*
 * Collects the reports of a shift behind one mutex, so that several threads may add to it while it
 * runs. Finished pallets also form a queue, filled by Confirm and emptied by TakePallets. The
 * readers return copies made under the lock, which later reports do not change.
 */
#include "tests/shift/ledger.h"

namespace ostrel::shift {

void Ledger::Confirm(Confirmed work) {
    const std::lock_guard lock(mutex_);
    // Stock control loads the finished pallets of one line each: the line-label packer's hold
    // two grades, whose adding asks which line (a walk of its own).
    const bool oneLine =
        work.station != Station::Carton && work.station != Station::Yardkeep && work.station != Station::Intake;
    // The record is copied here before the next line moves the work away.
    if (oneLine && work.shownCount > 0) finished_.push_back(work.record);
    confirmed_.push_back(std::move(work));
}

void Ledger::Shown(const std::string& number, const std::string& run) {
    const std::lock_guard lock(mutex_);
    shown_[number].push_back(run);
}

std::optional<std::vector<std::string>> Ledger::TakePallets(int count) {
    const std::lock_guard lock(mutex_);
    // All or nothing: with 3 pallets waiting, a request for 4 takes none. Otherwise the oldest go
    // first, and they are removed under the same lock, so no two callers get the same entry.
    if (static_cast<int>(finished_.size()) < count) return std::nullopt;
    std::vector<std::string> taken(finished_.begin(), finished_.begin() + count);
    finished_.erase(finished_.begin(), finished_.begin() + count);
    return taken;
}

void Ledger::Count(const Tally& t) {
    const std::lock_guard lock(mutex_);
    tally_.units += t.units;
    tally_.runs += t.runs;
    tally_.abandoned += t.abandoned;
    tally_.refusedAsTaken += t.refusedAsTaken;
}

void Ledger::Times(const std::string& kind, const std::vector<double>& ms) {
    const std::lock_guard lock(mutex_);
    auto& all = times_[kind];
    all.insert(all.end(), ms.begin(), ms.end());
}

std::vector<Confirmed> Ledger::confirmed() const {
    const std::lock_guard lock(mutex_);
    return confirmed_;
}
std::map<std::string, std::vector<std::string>> Ledger::shown() const {
    const std::lock_guard lock(mutex_);
    return shown_;
}
std::map<std::string, std::vector<double>> Ledger::times() const {
    const std::lock_guard lock(mutex_);
    return times_;
}
Tally Ledger::tally() const {
    const std::lock_guard lock(mutex_);
    return tally_;
}

}  // namespace ostrel::shift
