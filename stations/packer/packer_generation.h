#pragma once
// The packer generation of the start-up, trace-log and connection routines, and the small
// value routines the packers share. A packer program calls these in place of the
// foundation's routines of the same names; they live in their own namespace so that no
// program ever holds two definitions of one name.

#include <string>

#include "foundation/db/db_connection.h"
#include "foundation/values/variant.h"

namespace ostrel::packer {

// Opens the database, checks its version, prepares the cipher and creates the session and
// its objects, tracing each step. False when a step failed: no connection (shown by
// ODBC_Connection), or any other step; another database version, another role, no session or
// not all of its objects (a session made is ended again) are reported and end the process as a
// refused start-up (foundation/session/startup.h).
bool App_Startup(const std::string& connectionString, const std::string& applicationName);

// Appends "yyyy-mm-dd hh-nn-ss <tag> - <text>" to "applog.txt" in the program's folder, only
// when that file exists; secrets are blanked. A failed append is reported as "LogToFile()".
void LogToFile(const std::string& text);
// LogToFile when the trace-log switch is on.
void Trace(const std::string& text);

// The shared connection; a failed connect is traced, shown in a box for 2 seconds (not
// written to the error log) and gives nullptr. Every database routine reaches the
// connection this way once App_Startup has run.
DbConnection* ODBC_Connection(const std::string& connectionString, bool reset);

// True when the path names an existing file (not a folder).
bool FileExists(const std::string& path);

// The barcode parser tests for definition files with this generation's FileExists.
void UsePackerBarcodeDefinitions();

// The default when the value is Null or empty; with no (Null) default, Null becomes Empty and
// an empty value stays as it is.
Variant nze(const Variant& value, const Variant& defaultValue = Variant::Null());

// The text as a 16-bit whole number (halves to the even neighbour); -1 when it is none.
int16_t SafeCInt(const std::string& text);

}  // namespace ostrel::packer
