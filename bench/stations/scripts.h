#pragma once
// The scripts the packer is driven with: signed in, a new pallet opened on the counting
// screen, carton labels scanned, then the pallet left or finalised.
#include <string>

namespace ostrel::bench {

enum class Labels { Alternating, Same };

// Signs in, opens a new pallet, scans `scans` labels and cancels the count; with 0 scans,
// the same without the part a scan measures.
std::string ScanScript(int scans, Labels labels);
// Counts `cartons` and finalises the pallet without a card; or, with finalise false, confirms
// nothing and cancels, so that the two differ only by the finalising.
std::string FinaliseScript(int cartons, bool finalise);
// Signs in and leaves at the main menu.
std::string SignInScript();

}  // namespace ostrel::bench
