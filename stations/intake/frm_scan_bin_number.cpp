#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "domain/barcode.h"
#include "domain/batch.h"
#include "domain/grower.h"
#include "domain/line_number.h"
#include "domain/raw_bin.h"
#include "domain/raw_produce.h"
#include "domain/raw_receival.h"
#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/transaction.h"
#include "foundation/session/error_box.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"
#include "foundation/values/typed_figure.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/bin_added_to_open.h"
#include "stations/intake/bin_entry.h"
#include "stations/intake/raw_bin_scan.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "stations/intake/station_state.h"
#include "stations/intake/terminal_session.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

void ShowMessage(rfterm::TerminalIO& terminal, int16_t row, const std::string& text, int attribute) {
    terminal.PrintAt(0, row, text, attribute);
    PressAnyKeyRefused(static_cast<int16_t>(row + 1), 17);
}

// The receival and its batch as the screen holds them. After a write that failed they are
// read again; until that reading succeeds they are stale, and nothing is written from them.
struct ScanState {
    clsRawReceival& receival;
    clsBatch& batch;
    bool stale = false;

    // Reads the receival and the batch again; false, said at the row given, when either
    // could not be read (a receival whose produce was not read back is no base to count on).
    bool ReadAgain(rfterm::TerminalIO& terminal, int16_t row) {
        const DbFailureWatch watch;
        receival.LoadReceival(receival.ReceivalID);
        if (batch.DoesExist) batch.LoadBatch(Variant(batch.BatchID).ToDouble());
        stale = watch.SawFailure();
        if (stale) ShowMessage(terminal, row, kServerNotReached, 17);
        return !stale;
    }
    // True when the state may be written from: read back, now or before.
    bool ReadBack(rfterm::TerminalIO& terminal, int16_t row) { return !stale || ReadAgain(terminal, row); }
};

// A raw bin's typed weight: no sign, and no heavier than a bin's weight can be held; none for
// anything else, so that nothing is written for it.
std::optional<float> ParseBinWeight(const std::string& text) {
    const std::optional<double> weight = ReadDecimalFigure(text, 0, kLargestBinFigure);
    if (!weight) return std::nullopt;
    return static_cast<float>(*weight);
}

// One raw-bin scan into the receival, and the writes it leads to.
class BinScan {
public:
    BinScan(rfterm::TerminalIO& terminal, ScanState& state, const clsBarcode& barcode, std::string binNumber)
        : terminal_(terminal),
          state_(state),
          receival_(state.receival),
          batch_(state.batch),
          barcode_(barcode),
          binNumber_(std::move(binNumber)) {}

    void Run() {
        terminal_.PrintAt(0, 4, "", 8);
        terminal_.PrintAt(0, 5, "Bin Number: " + binNumber_, 17);
        if (!state_.ReadBack(terminal_, 7)) return;
        // A line or grower that could not be looked up (reported) is neither found nor missing.
        if (!line_.LoadLineNumber(barcode_.GetPartValue("LineNumber", ""))) return;
        if (!grower_.LoadFromAnonymousReference(barcode_.GetPartValue("GrowerRef", ""))) return;
        if (!LineAndGrowerHold()) return;
        if (!receival_.ReceivalProduce.empty() && !MatchesReceivalProduce()) return;
        // A bin that cannot be looked up might be on file: nothing is written for it.
        clsRawBin bin;
        if (TerminalSessionLost() || !bin.LoadBin(binNumber_)) return;
        if (bin.DoesExist && bin.ReceivalID != receival_.ReceivalID) return RefuseBinOfAnotherReceival(bin);
        const std::optional<std::string> text = ReadWeight(bin);
        if (!text) return;
        if (bin.DoesExist && *text == "\r") {
            KeepTogether([&] { return SaveAll(); });
            return;
        }
        const std::optional<float> weight = *text == "\r" ? std::optional<float>(0.0f) : ParseBinWeight(*text);
        if (!weight) return ShowMessage(terminal_, 12, "Invalid entry! Try again.", 17);
        RecordBin(bin, *weight);
    }

private:
    // Checks 1 to 3, each shown when it fails.
    bool LineAndGrowerHold() {
        bool accepted = true;
        if (!line_.DoesExist) {
            ShowMessage(terminal_, 7, "Line code not found !", 17);
            accepted = false;
        }
        if (!grower_.DoesExist) {
            ShowMessage(terminal_, 7, "Grower not found !", 17);
            accepted = false;
        }
        // 1 is the place-holder sender of a receival without bins.
        const int32_t sender = receival_.FromEntityID;
        if (sender != 0 && sender != 1 && sender != grower_.GrowerEntityID) {
            ShowMessage(terminal_, 7, "Grower mismatch", 17);
            accepted = false;
        }
        return accepted;
    }

    // Checks 4 and 5 against the receival's produce.
    bool MatchesReceivalProduce() {
        const clsRawProduce& produce = receival_.ReceivalProduce.First();
        if (!produce.MatchesLineNumber(line_)) {
            ShowMessage(terminal_, 7, "Line details mismatch", 1);
            return false;
        }
        if (!TextEquals(barcode_.GetPartValue("BlockNumber", produce.BlockNumber), produce.BlockNumber)) {
            ShowMessage(terminal_, 7, "Block number mismatch", 1);
            return false;
        }
        return true;
    }

    // A bin weighed into another receival keeps its weight there and is not counted here.
    void RefuseBinOfAnotherReceival(const clsRawBin& bin) {
        terminal_.PrintAt(0, 7, "Bin already in ", 17);
        ShowMessage(terminal_, 8, "receival " + bin.ReceivalNum, 17);
    }

    // The weight text typed for the bin; none when the terminal was lost.
    std::optional<std::string> ReadWeight(const clsRawBin& bin) {
        terminal_.PrintAt(0, 7, bin.DoesExist ? "Bin found - updating." : "Bin not found - adding.", 17);
        terminal_.PrintAt(0, 9, "Current Bin Weight: " + Variant(bin.DoesExist ? bin.BinWeight : 0.0f).ToText(), 17);
        terminal_.PrintAt(0, 10, "New Bin Weight:", 17);
        // A scan is refused here aloud: the weight typed so far stays for Enter.
        std::string text = terminal_.PromptInput("", 6, 20, 10, "", 0, 257 | rfterm::kPromptNoScan);
        if (TerminalSessionLost()) {
            RFSessionOK = false;
            return std::nullopt;
        }
        return text;
    }

    void RecordBin(clsRawBin& bin, float weight) {
        // A count the produce cannot hold stops the scan before anything is written.
        if (!bin.DoesExist && !receival_.ReceivalProduce.empty() &&
            receival_.ReceivalProduce.First().ProduceQuantity == INT16_MAX)
            throw AppError(kErrOverflow, "Overflow");
        const bool added = !bin.DoesExist;
        const bool kept = KeepTogether([&] {
            if (receival_.ReceivalProduce.empty() && !CreateFirstProduce()) return false;
            clsRawProduce& produce = receival_.ReceivalProduce.begin()->second;
            const bool recorded = bin.DoesExist ? ReweighBin(bin, produce, weight) : AddBin(bin, produce, weight);
            return recorded && SaveAll();
        });
        if (kept && added) SayWhenInBatch();
    }

    // A new bin joins the batch that holds its receival's produce: the operator is told so.
    void SayWhenInBatch() {
        if (!batch_.DoesExist) return;
        clsRawBin joined;
        if (joined.LoadBin(binNumber_) && joined.DoesExist && TextEquals(SqlID(joined.BatchID), batch_.BatchID))
            ShowBinAddedToOpen(batch_, 12);
    }

    // A scan's rows are kept together or not at all. After a failure (reported where it
    // happened) the receival and the batch are read again, so that the next scan counts
    // from what is on file; what could not be read is read again before the next write.
    bool KeepTogether(const std::function<bool()>& write) {
        DbTransaction work;
        if (work.IsOpen() && write() && work.NoneFailed() && work.Commit()) return true;
        work.Rollback();
        state_.ReadAgain(terminal_, 12);
        return false;
    }

    // The first bin names the receival's grower and produce.
    bool CreateFirstProduce() {
        grower_.LoadDefaults();
        receival_.SetDefaultGrowerInfo(grower_);
        receival_.SetDefaultPackerInfo();
        receival_.SaveReceival();
        receival_.FlagUpdateDenormalisedData();
        clsRawProduce produce;
        produce.SetLineNumberInfo(line_);
        produce.BlockNumber = barcode_.GetPartValue("BlockNumber", produce.BlockNumber);
        // Bins are counted only into produce that was written.
        if (!produce.CreateProduce(receival_, grower_)) return false;
        clsRawProduce& added = receival_.ReceivalProduce.Add("P" + SqlID(produce.summaryID), produce);
        if (batch_.DoesExist) {
            added.AddToBatch(batch_);
            batch_.FlagUpdateDenormalisedData();
            batch_.UpdateBatchWeightFromBins();
        }
        return true;
    }

    bool AddBin(clsRawBin& bin, clsRawProduce& produce, float weight) {
        bin.BinNumber = binNumber_;
        bin.BinWeight = weight;
        if (!bin.CreateBin(produce)) return false;
        produce.ProduceWeight += bin.BinWeight;
        produce.ProduceQuantity = static_cast<int16_t>(produce.ProduceQuantity + 1);
        produce.ProduceBins.Add("B" + SqlID(bin.BinItemID), bin);
        if (batch_.DoesExist) {
            batch_.RawBatchWeight += bin.BinWeight;
            batch_.SetGrowerInfo(receival_);
            batch_.UpdateBatchWeightFromBins();
        }
        return true;
    }

    bool ReweighBin(clsRawBin& bin, clsRawProduce& produce, float weight) {
        const float oldWeight = bin.BinWeight;
        bin.BinWeight = weight;
        if (!bin.SaveBin()) return false;
        produce.ProduceWeight = produce.ProduceWeight - oldWeight + weight;
        if (batch_.DoesExist) {
            batch_.RawBatchWeight = batch_.RawBatchWeight - oldWeight + weight;
            batch_.UpdateBatchWeightFromBins();
        }
        return true;
    }

    // The produce, the receival and the batch as they now stand; false when a save failed.
    bool SaveAll() {
        clsRawProduce& produce = receival_.ReceivalProduce.begin()->second;
        if (!produce.SaveProduce()) return false;
        receival_.SetProduceInfo();
        if (!receival_.SaveReceival()) return false;
        receival_.FlagUpdateDenormalisedData();
        if (!batch_.DoesExist) return true;
        batch_.SetProduceInfo(receival_);
        batch_.SetReceivalInfo(receival_);
        if (!batch_.SaveBatch()) return false;
        batch_.FlagUpdateDenormalisedData();
        batch_.UpdateBatchWeightFromBins();
        return true;
    }

    rfterm::TerminalIO& terminal_;
    ScanState& state_;
    clsRawReceival& receival_;
    clsBatch& batch_;
    const clsBarcode& barcode_;
    std::string binNumber_;
    clsLineNumber line_;
    clsGrower grower_;
};

void ScanBarcode(rfterm::TerminalIO& terminal, ScanState& state, clsBarcode& barcode, const std::string& scanned) {
    const std::optional<std::string> binNumber = RawBinNumberOf(scanned);
    if (!binNumber) return ShowMessage(terminal, 5, "Invalid barcode", 1);
    barcode.ParseBarcode(scanned);
    BinScan(terminal, state, barcode, *binNumber).Run();
}

// "." ends the scanning; "1" shows the validation of the receival as read back, and ends it
// when that ran.
bool Finish(rfterm::TerminalIO& terminal, ScanState& state) {
    terminal.PrintAt(0, 12, "1 - Validate Receival", 17);
    terminal.PrintAt(0, 13, ". - Main Menu", 17);
    const std::string answer = terminal.PromptInput("", 1, 20, 15, "", 0, 17);
    if (TerminalSessionLost()) {
        RFSessionOK = false;
        return true;
    }
    if (answer == ".") return true;
    return answer == "1" && state.ReadBack(terminal, 7) && frmValidateReceival(state.receival);
}

}  // namespace

void frmScanBinNumber(clsRawReceival& objReceival) {
    Trapped("frmScanBinNumber", [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Scan Bins - " + objReceival.ReceivalNumber + "]", 5);
        // The batch the receival was linked to when scanning began.
        clsBatch batch;
        batch.LoadBatchFromRelatedReceival(objReceival);
        ScanState state{objReceival, batch};
        clsBarcode barcode;
        clRFW_Global& rfw = clRFW_Global::Instance();
        bool keepGoing = true;
        while (RFSessionOK && keepGoing) {
            terminal.PrintAt(0, 2, "1 - Manual Entry", 1);
            terminal.PrintAt(0, 3, ". - Finish", 17);
            RFSessionOK = rfw.GetEventDetails("", 0, 0, 0, "", 0);
            if (!RFSessionOK) break;
            RefuseUnoffered("1.");
            if (KeyWas("1")) {
                terminal.PrintAt(0, 3, "", 9);
                if (!ReadTypedScan(2)) {
                    RFSessionOK = false;
                    break;
                }
            }
            if (BarcodeWasRead())
                ScanBarcode(terminal, state, barcode, rfw.LastInput);
            else if (KeyWas("."))
                keepGoing = !Finish(terminal, state);
            // A message's wait that the loss answered ends the screen too.
            if (TerminalSessionLost()) RFSessionOK = false;
            ClearRows(2, 15);
        }
    });
}

}  // namespace ostrel::intake
