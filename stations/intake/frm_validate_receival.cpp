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

// The numbers of the bins weighing exactly 0, joined by ", ".
std::string BinsWithoutWeight(const clsRawProduce& produce) {
    std::string list;
    for (const auto& [key, bin] : produce.ProduceBins) {
        if (bin.BinWeight != 0) continue;
        if (!list.empty()) list += ", ";
        list += bin.BinNumber;
    }
    return list;
}

void ShowProduce(rfterm::TerminalIO& terminal, const clsRawReceival& objReceival) {
    // The counts shown are those the scanning screen holds; only the bins are read again.
    clsRawProduce produce = objReceival.ReceivalProduce.First();
    produce.LoadProduceBins();
    terminal.PrintAt(0, 2, "Total Bin Count:  " + std::to_string(produce.ProduceQuantity), 1);
    terminal.PrintAt(0, 3, "Total Bin Weight: " + Variant(produce.ProduceWeight).ToText(), 1);
    const std::string missing = BinsWithoutWeight(produce);
    if (missing.empty()) {
        terminal.PrintAt(0, 5, "All bins have valid weights.", 1);
    } else {
        terminal.PrintAt(0, 5, "Bins without weights: ", 1);
        terminal.PrintAt(0, 6, missing, 1);
    }
    PressAnyKey(8, 1);
}

}  // namespace

bool frmValidateReceival(const clsRawReceival& objReceival) {
    return Trapped("frmValidateReceival", false, [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Validate Receival - " + objReceival.ReceivalNumber + "]", 5);
        if (objReceival.ReceivalProduce.empty()) {
            terminal.PrintAt(0, 2, "No produce is packed", 1);
            terminal.PrintAt(0, 3, "against this receival!", 1);
            PressAnyKey(5, 1);
        } else {
            ShowProduce(terminal, objReceival);
        }
        return true;
    });
}

}  // namespace ostrel::intake
