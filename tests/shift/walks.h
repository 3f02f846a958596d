#pragma once
// The work of each kind of terminal in a shift: a piece of work an operator finishes on one
// screen (a pallet packed and finalised, a receival's bins scanned and validated, a
// consignment loaded and sent), its events on the script backend, and what the screens said
// about it afterwards. The walks are those of the demo files and their scenarios, with carton
// serials and bin numbers of each terminal's own.
#include <string>
#include <vector>

namespace ostrel::shift {

enum class Station { SessionRun, MixedRun, ChosenRun, Precoded, Carton, Intake, Yardkeep };

// The program's name, which is also the name of its CMake target.
const char* ProgramName(Station station);
// The stations of a shift of n terminals, every one of them once n reaches seven.
std::vector<Station> StationsOfShift(int terminals);

// Each terminal's carton serials and bin numbers lie apart from every other's.
constexpr long kSerialsPerTerminal = 7000;
constexpr int kCartonsPerPallet = 4;
constexpr int kLabelsPerPallet = 3;
constexpr int kBinsPerReceival = 3;
constexpr int kPalletsPerConsignment = 2;
long FirstSerial(int terminal);
// How many pieces of work a terminal's serials last for.
int UnitsPerTerminal();

struct Unit {
    Station station;
    std::vector<std::string> events;   // from the main menu back to it
    std::vector<long> serials;         // cartons or bins, as the labels carry them
    std::vector<std::string> codes;    // the barcodes of those serials, in the same order
    std::vector<std::string> pallets;  // stock control: the pallets to load
    std::string resume;                // stock control: the consignment an earlier run made
};

// resume: stock control opens the consignment that an earlier run made, by its number, and
// carries on with it.
Unit MakeUnit(Station station, int terminal, int unit, const std::vector<std::string>& pallets = {},
              const std::string& resume = "");
std::vector<std::string> SignIn(Station station);
std::vector<std::string> Leave(Station station);

// What the screens of one run said about its unit.
struct Outcome {
    bool confirmed = false;            // the screen said the work was kept
    bool refusedAsTaken = false;       // the cartons or bins were kept by an earlier run already
    std::string record;                // the pallet, receival or consignment shown
    int shownCount = 0;                // the pallet's boxes or the receival's bins, as shown
    std::vector<long> accepted;        // cartons or bins that the screen took
    std::vector<std::string> numbers;  // new numbers shown (pallets, receivals, consignments)
};

Outcome ReadOutcome(const Unit& unit, const std::vector<std::string>& transcript);

// The cartons on file that the precoded packer's terminal packs (label data and cached label).
std::string PrecodedCartonsSql(int terminal);

}  // namespace ostrel::shift
