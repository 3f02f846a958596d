#pragma once
// The station's screens and services, one file each.

#include <optional>
#include <string>

#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/location.h"
#include "domain/packed_bin.h"
#include "domain/packed_pallet.h"
#include "domain/raw_receival.h"

namespace ostrel {
class clsRawBin;
}  // namespace ostrel

namespace ostrel::intake {

// The program's entry: device, database session, login, menu, exit.
void Main();
// Barcode set-up, terminal size and the sound upload; every packer runs it unchanged.
void Initialise_Device();
// Uploads the station's sounds the terminal does not hold yet.
bool CEWaveFileTranfer();
// Leaves the login's success in RFSessionOK.
void Login_Screen();
void frmMainMenu();

void frmScanSummary();
void frmPalletSummary(clsPackedPallet& objPallet);
void frmBinSummary(clsPackedBin& objBin);
void frmRawBinSummary(clsRawBin& objBin);
// The full bay reference of the item's cool-room bay, "-" when it has none.
std::string ContainerLocation(double itemID);

void frmPrintPalletLabel(clsPackedPallet& objPallet);

// Receiving: a screen that "returns none" gives an empty optional.
std::optional<clsLocation> frmSelectSite();
std::optional<clsRawReceival> frmSelectReceival(int32_t filter);
std::optional<clsRawReceival> frmNewReceival(clsLocation& objSite);
void frmScanBinNumber(clsRawReceival& objReceival);
bool frmValidateReceival(const clsRawReceival& objReceival);

// Batches.
std::optional<clsBatch> frmNewBatch();
std::optional<clsBatch> frmSelectBatch();
void frmScanBatchBin(clsBatch& objBatch);
bool frmValidateBatch(clsBatch& objBatch);
void frmUnfinaliseBatch();

// Packing pallets; the batch may be switched or dropped by the packing screen.
std::optional<clsPackedPallet> frmScanPackedPallet(std::optional<clsBatch>& objBatch);
std::optional<clsLineNumber> frmScanLineNumber();
void frmEnterCartonQuantity(clsPackedPallet& objPallet, clsBatch& objBatch);
bool frmValidatePallet(clsPackedPallet& objPallet, clsBatch& objBatch);

// Packing bins.
std::optional<clsPackedBin> frmScanPackedBin(clsBatch& objBatch);
void frmEnterBinProduceWeight(clsPackedBin& objBin, clsBatch& objBatch);
// Shares the typed total weight over every entry of the bin; false when nothing was written.
bool SaveWeightProportions(clsPackedBin& objBin, const std::string& total);
void frmEnterBinPctFull(clsPackedBin& objBin, clsBatch& objBatch);
bool frmValidateBinWeight(clsPackedBin& objBin, clsBatch& objBatch, clsPackedProduce& objEntry);
bool frmValidateBinPctFull(clsPackedBin& objBin, clsBatch& objBatch);

}  // namespace ostrel::intake
