#include <utility>

#include "foundation/values/error.h"
#include "foundation/values/typed_figure.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/bin_entry.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

namespace {

// The entry's new percentage in whole percent (halves to even); none when it does not fit
// the 16 bits it is held in.
std::optional<int16_t> WholePercent(double percentage) {
    try {
        return Variant(percentage).ToInteger();
    } catch (const AppError&) {
        return std::nullopt;
    }
}

bool SaveEntry(clsPackedBin& objBin, const clsBatch& objBatch, clsPackedProduce& objEntry) {
    if (objEntry.DoesExist) return objEntry.SaveProduce();
    objEntry.SetLineNumberInfo(objBin.LineNumberDetails);
    return objEntry.CreateProduce(objBin, objBatch, kContainerBin);
}

// One pass: true when the screen is to ask again.
bool EnterPercentage(clsPackedBin& objBin, clsBatch& objBatch, BinRefusal& refusal) {
    rfterm::TerminalIO terminal;
    PrintBinEntryHeading("[Enter % Full]", objBin, objBatch);
    PrintBinRefusal(std::exchange(refusal, nullptr));
    clsPackedProduce entry;
    if (!LoadBinEntry(objBin, objBatch, entry)) return false;
    const int16_t current = objBin.GetLineProduceCount(objBin.LineNumberDetails);
    terminal.PrintAt(0, 10, "Current % Full: " + Variant(current).ToText(), 1);
    terminal.PrintAt(0, 11, "New % Full: ", 17);
    const std::optional<std::string> typed = ReadBinValue(16, 11);
    if (!typed || *typed == "\r") return false;

    // The line's new percentage over all batches; this batch's entry takes the difference.
    const std::optional<int64_t> percentage = ReadWholeFigure(*typed, 0, static_cast<int64_t>(kLargestBinFigure));
    if (!entry.DoesExist) entry.PackWeightMode(2);  // "F"
    const std::optional<int16_t> entryPercentage =
        percentage
            ? WholePercent(static_cast<double>(*percentage) - current + (entry.DoesExist ? entry.PercentageFull() : 0))
            : std::nullopt;
    if (!entryPercentage || *entryPercentage <= 0) {
        refusal = "Batch % must be > 0.";
        return true;
    }
    entry.PercentageFull(*entryPercentage);
    if (!SaveEntry(objBin, objBatch, entry)) return true;
    objBin.LoadPackedProduceCount();

    return AgainAfterValidation(frmValidateBinPctFull(objBin, objBatch));
}

}  // namespace

void frmEnterBinPctFull(clsPackedBin& objBin, clsBatch& objBatch) {
    RunBinEntry("frmEnterBinPctFull", [&](BinRefusal& refusal) { return EnterPercentage(objBin, objBatch, refusal); });
}

}  // namespace ostrel::intake
