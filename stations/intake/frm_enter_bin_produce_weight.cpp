#include <utility>

#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/transaction.h"
#include "foundation/values/typed_figure.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/bin_entry.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"

namespace ostrel::intake {

namespace {

enum class Saved { Kept, NotKept, NotReadBack };

// The entry and the re-share of the whole bin stand together: a bin whose shares were only
// partly renewed would no longer add up to its weight. After a failure the bin is read again;
// a bin that could not be read back is no base for another entry.
Saved SaveBinWeight(clsPackedBin& objBin, const clsBatch& objBatch, clsPackedProduce& objEntry,
                    const std::string& typed) {
    DbTransaction work;
    if (!work.IsOpen()) return Saved::NotKept;
    bool saved = false;
    if (objEntry.DoesExist) {
        saved = objEntry.SaveProduce();
    } else {
        objEntry.PackWeightMode(3);  // "P"
        objEntry.SetLineNumberInfo(objBin.LineNumberDetails);
        saved = objEntry.CreateProduce(objBin, objBatch, kContainerBin);
    }
    if (saved && SaveWeightProportions(objBin, typed) && work.Commit()) return Saved::Kept;
    work.Rollback();
    const DbFailureWatch watch;
    objBin.LoadBin(objBin.BinNumber);  // what the bin holds after all
    return watch.SawFailure() ? Saved::NotReadBack : Saved::NotKept;
}

// One pass: true when the screen is to ask again.
bool EnterWeight(clsPackedBin& objBin, clsBatch& objBatch, BinRefusal& refusal) {
    rfterm::TerminalIO terminal;
    PrintBinEntryHeading("[Enter Bin Weight]", objBin, objBatch);
    PrintBinRefusal(std::exchange(refusal, nullptr));
    clsPackedProduce entry;
    if (!LoadBinEntry(objBin, objBatch, entry)) return false;
    const float lineWeight = entry.DoesExist ? entry.ProduceWeight : 0;
    const int16_t otherWeight = objBin.GetTotalWeight(entry.DoesExist ? SqlID(entry.ProduceID) : "");
    terminal.PrintAt(0, 10, "This Line Weight  : " + Variant(lineWeight).ToText(), 1);
    terminal.PrintAt(0, 11, "Total Other Weight: " + Variant(otherWeight + lineWeight).ToText(), 1);
    terminal.PrintAt(0, 12, "New Total Weight  : ", 17);
    const std::optional<std::string> typed = ReadBinValue(20, 12);
    if (!typed || *typed == "\r") return false;

    // Not a number, or a bin heavier than can be held, is refused like a weight of nothing.
    const std::optional<double> total = ReadDecimalFigure(*typed, 0, kLargestBinFigure);
    const float entryWeight = total ? static_cast<float>(*total - otherWeight) : 0;
    if (entryWeight <= 0) {
        refusal = "Batch weight must be > 0.";
        return true;
    }
    entry.ProduceWeight = entryWeight;
    entry.BinTotalWeight = static_cast<float>(*total);
    entry.ProduceQuantity = static_cast<float>(entryWeight / *total);
    switch (SaveBinWeight(objBin, objBatch, entry, *typed)) {
        case Saved::Kept: break;
        case Saved::NotKept: return true;
        case Saved::NotReadBack:
            terminal.PrintAt(0, 14, kServerNotReached, 17);
            PressAnyKeyRefused(15, 17);
            return false;
    }

    return AgainAfterValidation(frmValidateBinWeight(objBin, objBatch, entry));
}

}  // namespace

void frmEnterBinProduceWeight(clsPackedBin& objBin, clsBatch& objBatch) {
    RunBinEntry("frmEnterBinProduceWeight",
                [&](BinRefusal& refusal) { return EnterWeight(objBin, objBatch, refusal); });
}

}  // namespace ostrel::intake
