/*
 * Runs one background thread that brings faults upon a shift at set shares of its length and
 * samples shift_runs for sessions stuck idle in a transaction. ReadFaultPlan turns a list of names
 * into the switches that Watch obeys; Start launches Watch, and Stop asks it to end and joins it.
 * The log has no lock and Watch writes to it throughout, so read it after Stop has returned. The
 * start and end times must be on the clock of bench::MonotonicSeconds, which Watch compares them
 * with.
 */
#include "tests/shift/faults.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "bench/stations/station_run.h"
#include "tests/support/pg_connection.h"

namespace ostrel::shift {

namespace {

using testsupport::PgConnection;

// Longer than any transaction of a program, on however loaded a machine.
constexpr const char* kIdleTooLong = "interval '15 seconds'";
// When each fault strikes, as a share of the shift.
constexpr double kRestartAt = 0.4;
constexpr double kRefuseAt = 0.65;
// In a shift of 600 seconds the kills fall due at 150, 330 and 510 seconds, the restart at 240 and
// the refusal at 390.
const double kKillsAt[] = {0.25, 0.55, 0.85};
constexpr double kKillWindow = 15;  // seconds to find a run in its commit

std::optional<std::string> FirstValue(const PgConnection& db, const std::string& sql) {
    const auto rows = db.Rows(sql);
    if (rows.empty() || !rows[0][0]) return std::nullopt;
    return rows[0][0];
}

}  // namespace

FaultPlan ReadFaultPlan(const std::string& list) {
    if (list == "all") return {};
    // Names switch faults on from all off. "all" and "none" count only as the whole list:
    // "all,kill" throws, and so does the empty name in "kill,,restart".
    FaultPlan plan{false, false, false, false};
    if (list == "none") return plan;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');) {
        if (name == "backends")
            plan.endBackends = true;
        else if (name == "restart")
            plan.restart = true;
        else if (name == "kill")
            plan.killAtCommit = true;
        else if (name == "refuse")
            plan.refuseWrites = true;
        else
            throw std::invalid_argument("no fault is called '" + name + "' (backends, restart, kill, refuse)");
    }
    return plan;
}

std::string RefuseWritesSql() {
    // Watch's CREATE TRIGGER names this function, so it must exist before the refusal falls due.
    return "CREATE FUNCTION shift_refuse_writes() RETURNS trigger LANGUAGE plpgsql AS "
           "$$BEGIN RAISE EXCEPTION 'items refuse writes for a while'; END$$";
}

// The cluster and the terminals are held by reference and must outlive the thread, which reads the
// vector without a lock.
Faults::Faults(FaultPlan plan, const ShiftCluster& cluster, std::string conninfo,
               std::vector<std::unique_ptr<Terminal>>& terminals, double startsAt, double endsAt)
    : plan_(plan),
      cluster_(cluster),
      conninfo_(std::move(conninfo)),
      terminals_(terminals),
      startsAt_(startsAt),
      endsAt_(endsAt) {}

Faults::~Faults() { Stop(); }

void Faults::Start() {
    thread_ = std::thread([this] { Watch(); });
}

void Faults::Stop() {
    // Nothing clears stop_ again, so a Faults object serves one run. A second Stop, as from the
    // destructor, finds no thread to join.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void Faults::Watch() {
    // A shift of 60 seconds ends a backend every 6 seconds; one of 600 would give 60, held to 20.
    const double interval = std::clamp((endsAt_ - startsAt_) / 10, 3.0, 20.0);
    const double refuseFor = std::clamp((endsAt_ - startsAt_) / 12, 3.0, 5.0);
    double nextBackend = startsAt_ + interval, nextIdleCheck = startsAt_;
    // A fault left out of the plan starts as already done, and the kill index starts past the last
    // entry.
    bool restarted = !plan_.restart, refusing = false, refused = !plan_.refuseWrites;
    double refuseEnds = 0;
    std::size_t kill = plan_.killAtCommit ? 0 : std::size(kKillsAt);
    std::unique_ptr<PgConnection> db;
    while (!stop_) {
        const double now = bench::MonotonicSeconds();
        try {
            if (!db) db = std::make_unique<PgConnection>(conninfo_ + " application_name=shift-watch");
            if (plan_.endBackends && now >= nextBackend && now < endsAt_) {
                nextBackend = now + interval;
                log_.backendsEnded += static_cast<int>(
                    db->Rows("SELECT pg_terminate_backend(pid) FROM shift_runs ORDER BY random() LIMIT 1").size());
            }
            if (!restarted && now >= At(kRestartAt)) {
                // Set before the attempt, so a failed restart is not tried again. The connection
                // goes first because the restart would end it anyway.
                restarted = true;
                db.reset();
                if (cluster_.Restart()) ++log_.restarts;
                continue;
            }
            if (!refused && !refusing && now >= At(kRefuseAt)) {
                db->Run(
                    "CREATE TRIGGER shift_refuse_writes BEFORE INSERT OR UPDATE ON tblItems FOR EACH ROW EXECUTE "
                    "FUNCTION shift_refuse_writes()");
                // Reached only if the trigger was made; when Run throws, the flag stays false and
                // the next round tries again. The drop below works the same way.
                refusing = true;
                refuseEnds = now + refuseFor;
            }
            if (refusing && now >= refuseEnds) {
                db->Run("DROP TRIGGER IF EXISTS shift_refuse_writes ON tblItems");
                refusing = false;
                refused = true;
                ++log_.refusals;
            }
            if (kill < std::size(kKillsAt) && now >= At(kKillsAt[kill])) {
                // A run whose transaction has written: it is inside a commit.
                const auto name = FirstValue(*db, "SELECT run FROM shift_runs WHERE backend_xid IS NOT NULL LIMIT 1");
                // "shift-t3-r12" gives terminal 3 and run 12. If the name does not fit or Kill
                // returns false, the same kill stays due until its 15 seconds are over, with
                // rounds 1 ms apart instead of 20 so that a short commit is not missed.
                int terminal = -1, run = -1;
                if (name && std::sscanf(name->c_str(), "shift-t%d-r%d", &terminal, &run) == 2 && terminal >= 0 &&
                    terminal < static_cast<int>(terminals_.size()) && terminals_[terminal]->Kill(run)) {
                    ++log_.killedAtCommit;
                    ++kill;
                } else if (now >= At(kKillsAt[kill]) + kKillWindow) {
                    ++kill;  // no commit came by in time
                }
            }
            if (now >= nextIdleCheck) {
                nextIdleCheck = now + 0.5;
                for (const std::string& run :
                     db->Column(std::string("SELECT run FROM shift_runs WHERE state = 'idle in "
                                            "transaction' AND now() - state_change > ") +
                                kIdleTooLong))
                    log_.idleInTransaction.insert(run);
            }
        } catch (const std::exception&) {
            db.reset();  // the server is away (restarting): try again shortly
            ::usleep(200000);
            continue;
        }
        ::usleep(kill < std::size(kKillsAt) && now >= At(kKillsAt[kill]) ? 1000 : 20000);
    }
    // The table takes writes again, whatever happened meanwhile.
    for (int tries = 0; refusing && tries < 50; ++tries) {
        try {
            // A connection of its own, since the watcher's may be gone. Fifty tries with 200 ms
            // between them give a restarting server about ten seconds.
            PgConnection(conninfo_).Run("DROP TRIGGER IF EXISTS shift_refuse_writes ON tblItems");
            refusing = false;
        } catch (const std::exception&) {
            ::usleep(200000);
        }
    }
}

}  // namespace ostrel::shift
