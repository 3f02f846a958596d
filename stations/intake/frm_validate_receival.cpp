#include <string>

#include "domain/raw_bin.h"
#include "domain/raw_produce.h"
#include "domain/raw_receival.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"

namespace ostrel::intake {

namespace {

// Adds the numbers of the produce's bins weighing exactly 0 to the list, joined by ", ".
void AddBinsWithoutWeight(const clsRawProduce& produce, std::string& list) {
    for (const auto& [key, bin] : produce.ProduceBins) {
        if (bin.BinWeight != 0) continue;
        if (!list.empty()) list += ", ";
        list += bin.BinNumber;
    }
}

// The counts of every produce of the receival, as the scanning screen holds them; only the
// bins are read again. False, said on the screen, when they could not be read: no "all
// weighed" from bins not read.
bool ShowProduce(rfterm::TerminalIO& terminal, const clsRawReceival& objReceival) {
    int bins = 0;
    float weight = 0;
    std::string missing;
    for (const auto& [key, held] : objReceival.ReceivalProduce) {
        clsRawProduce produce = held;
        if (!produce.LoadProduceBins()) {
            terminal.PrintAt(0, 2, kServerNotReached, 1);
            PressAnyKeyRefused(4, 1);
            return false;
        }
        bins += produce.ProduceQuantity;
        weight += produce.ProduceWeight;
        AddBinsWithoutWeight(produce, missing);
    }
    terminal.PrintAt(0, 2, "Total Bin Count:  " + std::to_string(bins), 1);
    terminal.PrintAt(0, 3, "Total Bin Weight: " + Variant(weight).ToText(), 1);
    if (missing.empty()) {
        terminal.PrintAt(0, 5, "All bins have valid weights.", 1);
    } else {
        terminal.PrintAt(0, 5, "Bins without weights: ", 1);
        terminal.PrintAt(0, 6, missing, 1);
    }
    PressAnyKey(8, 1);
    return true;
}

}  // namespace

bool frmValidateReceival(const clsRawReceival& objReceival) {
    return Trapped("frmValidateReceival", false, [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Validate Receival - " + objReceival.ReceivalNumber + "]", 5);
        if (objReceival.ReceivalProduce.empty()) {
            terminal.PrintAt(0, 2, "No produce is packed", 1);
            terminal.PrintAt(0, 3, "against this receival!", 1);
            PressAnyKeyRefused(5, 1);
            return true;
        }
        return ShowProduce(terminal, objReceival);
    });
}

}  // namespace ostrel::intake
