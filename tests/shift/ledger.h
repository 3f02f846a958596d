#pragma once
// What the terminals of a shift saw, kept for the reconciliation at its end: every piece of
// work a screen confirmed, every new number a screen showed and to which terminal, the
// finished pallets waiting for stock control, and the cost of every event.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/shift/walks.h"

namespace ostrel::shift {

struct Confirmed {
    int terminal = 0;
    Station station{};
    std::string record;                // pallet, receival or consignment
    int shownCount = 0;                // boxes or bins the screen showed
    std::vector<long> serials;         // the cartons or bins the screen took
    std::vector<std::string> pallets;  // a consignment's pallets
};

struct Tally {
    int units = 0;      // pieces of work begun
    int runs = 0;       // program runs, signing in again included
    int abandoned = 0;  // pieces of work given up after their runs
    int refusedAsTaken = 0;
};

class Ledger {
public:
    void Confirm(Confirmed work);
    // A number a screen showed as new, with the terminal and run that saw it.
    void Shown(const std::string& number, const std::string& run);
    // Finished pallets wait here until a stock-control terminal takes them.
    std::optional<std::vector<std::string>> TakePallets(int count);
    void Count(const Tally& tally);
    void Times(const std::string& kind, const std::vector<double>& ms);

    std::vector<Confirmed> confirmed() const;
    std::map<std::string, std::vector<std::string>> shown() const;
    std::map<std::string, std::vector<double>> times() const;
    Tally tally() const;

private:
    mutable std::mutex mutex_;
    std::vector<Confirmed> confirmed_;
    std::map<std::string, std::vector<std::string>> shown_;
    std::vector<std::string> finished_;
    std::map<std::string, std::vector<double>> times_;
    Tally tally_;
};

}  // namespace ostrel::shift
