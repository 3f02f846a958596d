#pragma once
// A whole file as text, for the SQL and transcripts the tests load and read back.
#include <filesystem>
#include <string>

namespace ostrel::testsupport {

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

// A file of SQL as the server takes it over libpq: without psql's own commands (a line that
// starts with a backslash; the administrator's files run db/lock_wait.sql that way).
std::string WithoutPsqlCommands(const std::string& sql);

}  // namespace ostrel::testsupport
