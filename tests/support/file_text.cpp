/*
 * Reads files into strings and filters SQL text line by line.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

namespace ostrel::testsupport {

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithoutPsqlCommands(const std::string& sql) {
    std::istringstream in(sql);
    std::string kept, line;
    // A last line without a newline gains one here, and blank lines stay.
    while (std::getline(in, line))
        if (line.empty() || line[0] != '\\') kept += line + "\n";
    return kept;
}

}  // namespace ostrel::testsupport
