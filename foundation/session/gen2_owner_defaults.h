#pragma once
// The application defaults of the later generation: the six settings of the foundation's
// LoadAppDefaults (the same process-wide values, owner_defaults.h), without the log switches.

namespace ostrel::gen2 {

// Reads JAZPalletNSID, JAZPalletItemTypeID, JAZFloorLocationID, DefRemotePackerShedTag,
// JAZBarcodeFormatStr and DefRemoteUseEmployeeStr as the foundation's does ("Defaults not
// loaded !" for 5 seconds when an identifier is 0); reads no log switch and keeps them off.
// Traps nothing.
void LoadAppDefaults();

}  // namespace ostrel::gen2
