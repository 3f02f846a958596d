#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"

namespace ostrel::intake {

void Initialise_Device() {
    Trapped("Initialise_Device", [] {
        if (RFSessionOK) {
            rfterm::BarcodeSetup barcodes;
            barcodes.ConfigureSymbology(7, false, 1, 1, 5);
            barcodes.ConfigureSymbology(12, false, 1, 1, 5);
            RFSessionOK = barcodes.LoadBarcodeSet("QORBarcodes", 1);
        }
        if (RFSessionOK) {
            rfterm::TerminalInfo info;
            RFSessionOK = info.Ready();
            ScreenColCount = static_cast<int16_t>(info.Columns());
            ScreenRowCount = static_cast<int16_t>(info.Rows());
        }
        CEWaveFileTranfer();
    });
}

}  // namespace ostrel::intake
