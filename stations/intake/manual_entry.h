#pragma once
// Manual barcode entry of the station's scanning screens: key "1", then the barcode typed.

namespace ostrel::intake {

// Prints "->" at column 0 of the row and reads up to 18 characters at column 3. A line that
// is not Enter alone becomes the last input as a barcode, to be handled as a scan of the same
// text. False when the terminal session was lost (RFSessionOK is then false too).
bool ReadManualBarcode(int row);

}  // namespace ostrel::intake
