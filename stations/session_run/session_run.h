#pragma once
// The session-batch packer: employee box labels, whose line and block code the operator
// gives on a screen of their own before every add, rescan and box move.

#include <string>

#include "foundation/values/variant.h"
#include "stations/packer/packer_program.h"

namespace ostrel::session_run {

// Shows the session's codes from startRow (five rows) and takes line-code and block-code
// labels, scanned or typed after "1", until "."; the codes may still be missing then.
void GetLineAndBlockCode(int startRow);
// Both codes are given; asks for them first (the menu's check before a packing screen).
bool LineAndBlockCodeReady(int startRow);

// Today, without the time of day.
DateValue Today();
// The menu's line under its title: "Pack Date: " and the session's pack date.
void PrintPackDate();
// The menu's own codes: NPD and LPD move the pack date a day forward or back.
bool PackDateAction(const std::string& code);

// The add-to-pallet screen for the current pallet (packing_profile.cpp).
void frm5_AddToPallet();
// The rescan of the current pallet and the box move onto it (rescan_move_profiles.cpp).
void frm6_RescanPallet();
void frm7_MergePallet();

// The employee label that another system prints on each box.
inline constexpr const char* kEmployeeBoxLabel = "Preprint_Raw_Employee";

inline constexpr const char* kSessionRunMenuRows =
    "KEY,   1,       NEW,          New Pallet,"
    "KEY,   2,       ADD,          Add To Pallet,"
    "KEY,   3,       RESCAN,       Rescan Pallet,"
    "KEY,   4,       MERGE,        Move Boxes,"
    "KEY,   5,       QC,           Query Box,"
    "KEY,   6,       PRINT,        Print Card,"
    "KEY,   7,       NPD,          Next Pack Date,"
    "KEY,   9,       LPD,          Last Pack Date,"
    "KEY,   .,       EXIT,         Exit";

// The program as the packer skeleton runs it. It logs under the mixed-batch packer's tag, so
// that the error rows of both packers read as one application. Its start-up traces only the
// connection's steps, and its login goes on at any event.
inline const packer::PackerProgram kOstrelSessionRun{
    "OstrelMixedRun",
    {frm5_AddToPallet,
     frm6_RescanPallet,
     frm7_MergePallet,
     LineAndBlockCodeReady,
     {nullptr, true, false, false, kEmployeeBoxLabel},
     {true, false, nullptr, kEmployeeBoxLabel, 9, 10, 10}},
    {"[Pallet Pack By Worker]", kSessionRunMenuRows, 2, PrintPackDate, PackDateAction},
    {"Pallet Packing", "(Employee box Label)", " Create applog.txt for diagnostics", true},
    true,
    false};

}  // namespace ostrel::session_run
