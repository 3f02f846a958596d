/*
 * Runs the terminal's set-up as a chain: each step starts only if the session flag still stands,
 * and its result becomes the flag. The sound upload comes last and ignores the flag.
 */
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::stations {

void Initialise_Device(bool& sessionOK, void (*soundUpload)()) {
    Trapped("Initialise_Device", [&] {
        if (sessionOK) {
            rfterm::BarcodeSetup barcodes;
            barcodes.ConfigureSymbology(7, false, 1, 1, 5);
            barcodes.ConfigureSymbology(12, false, 1, 1, 5);
            sessionOK = barcodes.LoadBarcodeSet("QORBarcodes", 1);
        }
        if (sessionOK) {
            rfterm::TerminalInfo info;
            // The size is stored even when the terminal is not ready.
            sessionOK = info.Ready();
            ScreenColCount = static_cast<int16_t>(info.Columns());
            ScreenRowCount = static_cast<int16_t>(info.Rows());
        }
        soundUpload();
    });
}

}  // namespace ostrel::stations
