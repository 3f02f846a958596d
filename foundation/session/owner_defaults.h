#pragma once
// Owner defaults: the settings of the owner entity that the operator works for, one column
// each in three tables. The login loads the entity's rows into three lists; the readers
// return one named setting; LoadAppDefaults copies the settings the programs use all the
// time into process-wide values.

#include <cstdint>
#include <string>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel {

// The three lists, filled by the login (empty until then).
inline clList OwnerDefaultsList;  // tblOwnerEntityDefaults
inline clList PkDefaultsList;     // tblOwnerEntityDefaultsPk
inline clList SysDefaultsList;    // tblOwnerEntitySysDefaults

// A setting of the first record of each list; Null when absent; Empty after a failure
// (reported with the source "vba Odds and Ends:QORDefault" and so on).
Variant QORDefault(const std::string& settingName);
Variant QORPkDefault(const std::string& settingName);
Variant QORSysDefault(const std::string& settingName);

// ---- application defaults (0, "" or false until LoadAppDefaults has run)

inline int32_t JAZPalletNSID = 0;        // number stream of pallet numbers
inline int32_t JAZPalletItemTypeID = 0;  // item type of pallets
inline int32_t JAZFloorLocationID = 0;   // floor location
inline std::string DefRemotePackerShedTag;
inline std::string JAZBarcodeFormatStr;
inline bool DefRemoteUseEmployeeStr = false;
// JAZ_LogAllSQL (SQL logging) lives with the other process values (process_values.h).
inline bool JAZ_LogScans = false;          // scan log of the barcode parser
inline bool JAZ_LogNumberStreams = false;  // pack-number trace
inline bool JAZ_LogGeneral = false;        // read and kept; nothing uses it

// Reads the application defaults from the owner defaults (a null takes its default) and
// shows "Defaults not loaded !" for 5 seconds when the pallet number stream, the pallet
// item type or the floor location is 0. Traps nothing: a setting that cannot be converted
// throws to the caller. The first generation reads the four log switches too; the later one
// reads none of them and keeps them off, so that nothing it runs logs a statement, a scan or a
// stream (gen2_owner_defaults.h).
enum class LogSwitches { Read, Off };
void LoadAppDefaults(LogSwitches switches = LogSwitches::Read);

}  // namespace ostrel
