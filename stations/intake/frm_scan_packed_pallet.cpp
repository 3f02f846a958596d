#include "domain/barcode.h"
#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/pack_number.h"
#include "domain/packed_pallet.h"
#include "domain/raw_bin.h"
#include "domain/raw_receival.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/batch_header.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

using rfterm::kPrintRow;
using rfterm::kPrintRowEndUpdate;
using rfterm::kPrintText;
using rfterm::kPrintTextEndUpdate;

// The batch's receival (a text) names the bin's receival.
bool SameReceival(const clsBatch& batch, const clsRawBin& bin) {
    double receival = 0;
    return ParseNumberText(batch.ReceivalID, receival) && receival == bin.ReceivalID;
}

// One call of the packing screen: the caller's batch, switched or dropped by raw-bin scans,
// and the pallet that the screen returns.
class PalletPacking {
public:
    explicit PalletPacking(std::optional<clsBatch>& batch) : batch_(batch) {}

    std::optional<clsPackedPallet> Run() {
        while (keepGoing_ && terminalOk_) {
            PrintScreen();
            terminalOk_ = rfw_.GetEventDetails("", 0, 0, 0, "", 0);
            if (!terminalOk_) break;
            RefuseUnoffered(batch_ ? "12." : "1.");
            HandleKey();
            if (terminalOk_ && BarcodeWasRead()) HandleBarcode();
            ClearRows(4, 15);
        }
        return result_;
    }

private:
    void PrintScreen() {
        terminal_.PrintAt(0, 0, "[Scan Pallet]", rfterm::kPrintTitle);
        terminal_.PrintAt(0, 2, "Scan pallet to pack or ", kPrintText);
        terminal_.PrintAt(0, 3, "raw bin to select batch", kPrintText);
        terminal_.PrintAt(0, 4, "1 - Manual Entry", kPrintText);
        if (batch_) {
            terminal_.PrintAt(0, 5, "2 - Finalise Batch Now", kPrintText);
            PrintBatchHeader(terminal_, *batch_, GrowerNamed::ByReference);
        }
        terminal_.PrintAt(0, batch_ ? 6 : 5, ". - Cancel", kPrintTextEndUpdate);
    }

    // A typed line at the row, as the toolkit's input; false when the terminal was lost.
    bool TypeEntry(int16_t row) {
        rfw_.LastInput = terminal_.PromptInput("", 18, 3, row, "", 0, 17);
        terminalOk_ = terminal_.ReadLastError() == rfterm::kNoError;
        return terminalOk_;
    }

    void HandleKey() {
        if (KeyWas("1")) {
            terminal_.PrintAt(0, 4, "->", kPrintRow);
            terminal_.PrintAt(0, 5, "", kPrintRow);
            terminal_.PrintAt(0, 6, "", kPrintRowEndUpdate);
            // Typed text stands for a scan of the same text, Enter alone for nothing.
            if (TypeEntry(4) && rfw_.LastInput != "\r") rfw_.LastInputTypeStr = "BARCODE";
        } else if (KeyWas("2") && batch_) {
            FinaliseBatchNow(*batch_);
        } else if (KeyWas(".")) {
            keepGoing_ = false;
        }
    }

    // The typed text only chooses between going on and leaving the batch open.
    void FinaliseBatchNow(clsBatch& batch) {
        terminal_.PrintAt(0, 4, "enter reject", kPrintRow);
        terminal_.PrintAt(0, 5, "->", kPrintRow);
        terminal_.PrintAt(0, 6, "", kPrintRowEndUpdate);
        if (!TypeEntry(5) || rfw_.LastInput == "\r") return;
        if (batch.FinaliseBatch()) keepGoing_ = false;
    }

    void HandleBarcode() {
        // The screen's keys are not offered while a scan is handled: what follows asks its own
        // question or waits for any key.
        ClearRows(4, 6);
        clsBarcode barcode;
        barcode.ParseBarcode(rfw_.LastInput);
        const int32_t type = barcode.BarcodeType;
        if (barcode.IsValid && (type == kBcPpPkPalletOld || type == kBcPpPkPallet)) return PalletLabel(barcode);
        if (barcode.IsValid && (type == kBcPpRwBinOld || type == kBcPpRwBin)) return RawBinLabel(barcode);
        Message(8, "Invalid barcode");
    }

    void Message(int16_t row, const char* text) {
        terminal_.PrintAt(0, row, text, kPrintRow);
        PressAnyKeyRefused(static_cast<int16_t>(row + 1), kPrintRowEndUpdate);
    }

    void PalletLabel(const clsBarcode& barcode) {
        const std::string packNumber = QOR_SystemSubs::FormatPackNum(barcode);
        // A pallet or line that could not be looked up (reported) is neither found nor new:
        // nothing is created for it, and the screen waits for a scan again.
        const DbFailureWatch watch;
        clsLineNumber line;
        line.LoadLineNumber(barcode.GetPartValue("LineNumber", ""));
        clsPackedPallet pallet;
        pallet.LoadPallet(packNumber, false);
        if (watch.SawFailure()) return;
        pallet.LineNumberDetails = line;
        terminal_.PrintAt(0, 4, "Pallet Number: " + packNumber, kPrintRow);
        terminal_.PrintAt(0, 5, "Line Number:   " + line.LineNumber, kPrintRow);
        terminal_.PrintAt(0, 6, "", kPrintRowEndUpdate);
        if (!batch_) return PalletForCard(pallet);
        if (!pallet.DoesExist) {
            pallet.PalletNumber = packNumber;
            // A pallet that could not be written is no pallet to pack: the failure was shown.
            if (pallet.CreatePallet(line)) {
                PalletPrompt(pallet, *batch_, true);
            } else if (pallet.NumberTaken) {
                // Another terminal's pallet took the number since the look-up: its cartons
                // are not this label's to add to.
                RefuseCartons();
            }
        } else if (pallet.IsFinalised) {
            RefuseCartons();
        } else {
            PalletPrompt(pallet, *batch_, false);
        }
    }

    void RefuseCartons() {
        terminal_.PrintAt(0, 7, "You cannot add cartons to", kPrintRow);
        terminal_.PrintAt(0, 8, "a finalised pallet!", kPrintRow);
        PressAnyKeyRefused(10, kPrintRowEndUpdate);
    }

    // Without a batch any pallet on file is returned as it is, for its card.
    void PalletForCard(clsPackedPallet& pallet) {
        if (pallet.DoesExist) {
            result_ = std::move(pallet);
            keepGoing_ = false;
            return;
        }
        terminal_.PrintAt(0, 6, "", rfterm::kPrintClearRow);
        terminal_.PrintAt(0, 9, "Pallet details not found!", kPrintRow);
        PressAnyKeyRefused(10, kPrintRowEndUpdate);
    }

    // Until the pallet's line matches the batch, or another pallet is chosen. Every key but
    // "1" and "2" stands for Enter.
    void PalletPrompt(clsPackedPallet& pallet, const clsBatch& batch, bool created) {
        while (true) {
            const bool matches = batch.MatchesLineNumber(pallet.LineNumberDetails);
            if (!matches) {
                terminal_.PrintAt(0, 7, "Line details mismatch", kPrintRow);
                PressAnyKeyRefused(8, kPrintRowEndUpdate);
            }
            if (created) terminal_.PrintAt(0, 6, "Pallet has been created.", kPrintRow);
            terminal_.PrintAt(0, 7, "1 - Use alt. line number...", kPrintRow);
            terminal_.PrintAt(0, 8, "2 - Choose another pallet", kPrintRow);
            terminal_.PrintAt(0, 9, "ENTER - Continue", kPrintRowEndUpdate);
            // A lost terminal ends the prompt and the screen: no pallet.
            terminalOk_ = rfw_.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
            if (!terminalOk_) return;
            if (KeyWas("1")) {
                if (std::optional<clsLineNumber> alternative = frmScanLineNumber())
                    pallet.LineNumberDetails = *alternative;
            } else if (KeyWas("2")) {
                return;
            } else if (batch.MatchesLineNumber(pallet.LineNumberDetails)) {
                result_ = std::move(pallet);
                keepGoing_ = false;
                return;
            }
        }
    }

    void RawBinLabel(const clsBarcode& barcode) {
        clsRawBin bin;
        if (!bin.LoadBin(QOR_SystemSubs::FormatPackNum(barcode))) return;
        if (!bin.DoesExist) {
            terminal_.PrintAt(0, 11, "Bin not found", kPrintTextEndUpdate);
            PressAnyKeyRefused(12, kPrintTextEndUpdate);
        } else if (bin.BatchID > 0) {
            SwitchToBinsBatch(bin);
        } else if (batch_ && SameReceival(*batch_, bin)) {
            // Nothing is printed either way: a failure has been shown, and the header's bin
            // count reads what is on file.
            batch_->AddRawBin(bin);
        } else {
            BinOfAnotherReceival(bin);
        }
    }

    // A batch that could not be read (reported) is not switched to.
    void SwitchToBinsBatch(const clsRawBin& bin) {
        clsBatch batch;
        if (!batch.LoadBatch(bin.BatchID)) return;
        batch_ = std::move(batch);
        if (!batch_->IsFinalised) return;
        terminal_.PrintAt(0, 12, "Bin in finalised batch!", kPrintRow);
        PressAnyKeyRefused(13, kPrintRowEndUpdate);
        batch_.reset();
    }

    // The receival's open batch takes the bin when the operator says so; otherwise a new batch.
    // A receival or open batch that could not be looked up (reported) decides nothing.
    void BinOfAnotherReceival(clsRawBin& bin) {
        const DbFailureWatch watch;
        clsRawReceival receival;
        receival.LoadReceival(bin.ReceivalID);
        const double openBatch = QOR_SystemSubs::GetReceivalOpenBatchXID(Variant(bin.ReceivalID).ToText());
        if (watch.SawFailure()) return;
        bool createNew = openBatch <= 0;
        if (!createNew) createNew = OfferOpenBatch(bin, receival, openBatch);
        if (createNew) CreateBatchForBin(bin, receival);
    }

    // True when the operator asks for a new batch.
    bool OfferOpenBatch(clsRawBin& bin, const clsRawReceival& receival, double openBatch) {
        clsBatch offered;
        if (!offered.LoadBatch(openBatch)) return false;
        batch_ = std::move(offered);
        bool binAdded = false;
        bool createNew = false;
        terminal_.PrintAt(0, 11, "Receival " + receival.ReceivalNumber, kPrintRow);
        terminal_.PrintAt(0, 12, "has open batch " + batch_->BatchRef, kPrintRow);
        terminal_.PrintAt(0, 13, "1 - Add to " + batch_->BatchRef, kPrintRow);
        terminal_.PrintAt(0, 14, "2 - Create new batch", kPrintRowEndUpdate);
        terminalOk_ = rfw_.GetEventDetails("", 0, 0, 0, "", 0);
        // A bin that could not be added (the failure has been shown) leaves no batch chosen.
        if (terminalOk_ && KeyWas("1") && batch_->AddRawBin(bin)) {
            terminal_.PrintAt(0, 11, "Bin " + bin.BinNumber + "added to", kPrintRow);
            terminal_.PrintAt(0, 12, "batch " + batch_->BatchRef, kPrintRow);
            terminal_.PrintAt(0, 13, "", kPrintRow);
            PressAnyKey(14, kPrintRowEndUpdate);
            binAdded = true;
        } else if (terminalOk_ && KeyWas("2")) {
            createNew = true;
        }
        terminal_.PrintAt(0, 14, "", kPrintRowEndUpdate);
        if (!binAdded) batch_.reset();
        return createNew;
    }

    // A failed creation (reported by the batch) ends the screen without a pallet.
    void CreateBatchForBin(clsRawBin& bin, const clsRawReceival& receival) {
        batch_.emplace();
        batch_->SetReceivalInfo(receival);
        terminalOk_ = batch_->CreateBatch(&receival, &bin);
        if (!terminalOk_) return;
        terminal_.PrintAt(0, 11, "Created batch " + batch_->BatchRef, kPrintRow);
        terminal_.PrintAt(0, 12, "and added bin", kPrintRow);
        terminal_.PrintAt(0, 13, "", kPrintRow);
        PressAnyKey(14, kPrintRowEndUpdate);
    }

    std::optional<clsBatch>& batch_;
    std::optional<clsPackedPallet> result_;
    bool keepGoing_ = true;
    bool terminalOk_ = true;
    rfterm::TerminalIO terminal_;
    clRFW_Global& rfw_ = clRFW_Global::Instance();
};

}  // namespace

std::optional<clsPackedPallet> frmScanPackedPallet(std::optional<clsBatch>& objBatch) {
    return Trapped("frmScanPackedPallet", std::optional<clsPackedPallet>(),
                   [&] { return PalletPacking(objBatch).Run(); });
}

}  // namespace ostrel::intake
