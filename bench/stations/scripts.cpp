#include "bench/stations/scripts.h"

namespace ostrel::bench {

namespace {

// Gala and Fuji of the demo batch: a new label shows its details, which the packer reads.
constexpr const char* kLabels[] = {"JGAQ1100C18BT00001", "JFUQ1100C18BT00001"};

// Signed in with the demo user; "1" a new pallet from the menu, "1" Create: the counting screen.
constexpr const char* kToCountingScreen = "text pack42\nkey 1\nkey 1\n";
// "." Cancel, Enter confirms, "." leaves the menu.
constexpr const char* kCancelAndLeave = "key .\nkey ENTER\nkey .\n";

std::string Scans(int scans, Labels labels) {
    std::string out;
    for (int i = 0; i < scans; ++i)
        out += std::string("scan CODE_128 ") + kLabels[labels == Labels::Alternating ? i % 2 : 0] + "\n";
    return out;
}

}  // namespace

std::string ScanScript(int scans, Labels labels) { return kToCountingScreen + Scans(scans, labels) + kCancelAndLeave; }

std::string FinaliseScript(int cartons, bool finalise) {
    const std::string counted = kToCountingScreen + Scans(cartons, Labels::Alternating);
    // "1" Finalise, Enter confirms, "2" no card: back at the menu, "." leaves it. Esc
    // confirms nothing and the count is cancelled instead.
    if (finalise) return counted + "key 1\nkey ENTER\nkey 2\nkey .\n";
    return counted + "key 1\nkey ESC\n" + kCancelAndLeave;
}

std::string SignInScript() { return "text pack42\nkey .\n"; }

}  // namespace ostrel::bench
