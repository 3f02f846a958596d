#pragma once
// A whole file as text, for the SQL and transcripts the tests load and read back.
#include <filesystem>
#include <string>

namespace ostrel::testsupport {

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace ostrel::testsupport
