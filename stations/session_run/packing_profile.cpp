/*
 * Runs the shared add-to-pallet screen with a profile built once, whose callbacks fill in from the
 * session's state what the box label does not give: line, block and pack date.
 */
#include "stations/session_run/packing_profile.h"

#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"

namespace ostrel::session_run {

// The values are positional: line, block, serial, worker. The session's codes are read at each
// call, so newly scanned codes apply to later rows.
std::vector<Variant> EmployeeBoxRow(const clsBarcode& label) {
    return {Variant(SessionLineCode), Variant(SessionBlockCode), Variant(label.GetPartValue("SerialNumber")),
            Variant(label.GetPartValue("WorkerCode"))};
}

bool LoadWithPrintedRefusals(const clList& boxes) {
    return packer::AddListToTempJAZTable(boxes, packer::RefusalStyle::Printed);
}

// Reads the date when called, so a day moved by NPD or LPD counts from the next grouping.
bool GroupOnSessionPackDate() { return packer::CreateTempProduceTableData(SessionPackDate); }

namespace {

packer::PackingProfile MakePacking() {
    packer::PackingProfile p{kEmployeeBoxLabel,
                             EmployeeBoxRow,
                             4,
                             2,
                             8,
                             true,
                             LoadWithPrintedRefusals,
                             packer::CheckCartonsOnPallet,
                             packer::CheckCartonsUnique,
                             packer::CheckPalletFull,
                             GroupOnSessionPackDate,
                             packer::CreatePalletData};
    // The session's line or block not on file: each carton is refused at its scan.
    p.refusedAtScan = packer::RefuseUnknownLineOrBlock;
    return p;
}

}  // namespace

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this source.
const packer::PackingProfile kSessionRunPacking = MakePacking();

void frm5_AddToPallet() { packer::frm5_AddToPallet(kSessionRunPacking); }

}  // namespace ostrel::session_run
