#pragma once
// The mixed-batch packer: carton labels that carry their own line and block code, so one
// pallet may hold cartons of several batches, each packed on its labels' date.

#include "stations/packer/packer_program.h"
#include "stations/packer/rescan_move.h"
#include "stations/packer/write_path.h"

namespace ostrel::mixed_run {

extern const packer::PackingProfile kMixedRunPacking;
extern const packer::RescanProfile kMixedRunRescan;
extern const packer::MoveProfile kMixedRunMove;

// The screens the menu opens for the current pallet (NEW and ADD, RESCAN, MERGE).
void frm5_AddToPallet();
void frm6_RescanPallet();
void frm7_MergePallet();

inline constexpr const char* kMixedRunMenuRows =
    "KEY,   1,       NEW,          New Pallet,"
    "KEY,   2,       ADD,          Add To Pallet,"
    "KEY,   3,       RESCAN,       Rescan Pallet,"
    "KEY,   4,       MERGE,        Move Boxes,"
    "KEY,   5,       QC,           Query Box,"
    "KEY,   6,       PRINT,        Print Card,"
    "KEY,   .,       EXIT,         Exit";

// The program as the packer skeleton runs it; it never switches the trace log on, and its
// login goes on at any event.
inline const packer::PackerProgram kOstrelMixedRun{"OstrelMixedRun",
                                                   {frm5_AddToPallet, frm6_RescanPallet, frm7_MergePallet},
                                                   {"[QOR Ostrel Unit]", kMixedRunMenuRows, 2},
                                                   {.anyEventGoesOn = true},
                                                   false};

}  // namespace ostrel::mixed_run
