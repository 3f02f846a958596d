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

}  // namespace ostrel::testsupport
