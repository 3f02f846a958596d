#pragma once
// The flows of the main menu's entries, one file each: each runs its screens in turn and
// ends when one of them gives no object.

namespace ostrel::intake {

void RunNewReceival();       // 1
void RunAddToReceival();     // 2
void RunNewBatch();          // 3
void RunEditBatch();         // 4
void RunPalletPacking();     // 5
void RunBinPacking();        // 6
void RunUnfinaliseBatch();   // 8
void RunPrintPalletLabel();  // 9

}  // namespace ostrel::intake
