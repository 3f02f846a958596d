#pragma once
// Files "beside the program": barcode definitions, sounds, the settings file and the
// diagnostics log live in the program's own folder, which OSTREL_HOME can override.

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::os {

// OSTREL_HOME when set and not empty (read on every call, so a change is seen at once), else
// the folder of the running executable (looked up once a process).
std::string ProgramFolder();

// The path of a file in the program's folder. Only the last component of `name` is used,
// whether it is separated by '/' or '\' ("c:\Chimes.wav" is "Chimes.wav" there).
std::string BesideProgram(std::string_view name);

// True when the path names an existing regular file (a folder is not a file).
bool FileExists(const std::string& path);

// The lines of a text file, without their line ends (LF or CR LF). Throws
// std::runtime_error when the file cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

// Appends one line and a line end to a text file, creating it; the file is opened and
// closed on every call. Throws std::runtime_error when the file cannot be written.
void AppendTextLine(const std::string& path, std::string_view line);

}  // namespace ostrel::os
