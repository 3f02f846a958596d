#pragma once
// The station's screens and services, one file each.

#include <string>

namespace ostrel {
class clsPackedPallet;
class clsPackedBin;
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
// The first width characters of text, padded with spaces to exactly width.
std::string PadToWidth(const std::string& text, int width);

void frmScanSummary();
void frmPalletSummary(clsPackedPallet& objPallet);
void frmBinSummary(clsPackedBin& objBin);
void frmRawBinSummary(clsRawBin& objBin);
// The full bay reference of the item's cool-room bay, "-" when it has none.
std::string ContainerLocation(double itemID);

void frmPrintPalletLabel(clsPackedPallet& objPallet);

}  // namespace ostrel::intake
