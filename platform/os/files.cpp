#include "platform/os/files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ostrel::os {

namespace {

// The executable's folder does not change while the process runs: looked up once (it costs
// system calls, and a scan reads a file beside the program).
const std::string& ExecutableFolder() {
    static const std::string folder = [] {
        std::error_code error;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return std::filesystem::current_path(error).string();
        return exe.parent_path().string();
    }();
    return folder;
}

}  // namespace

std::string ProgramFolder() {
    // The setting is read every time (no system call), so a change to it is seen at once.
    const char* home = std::getenv("OSTREL_HOME");
    if (home != nullptr && *home != '\0') return home;
    return ExecutableFolder();
}

std::string BesideProgram(std::string_view name) {
    const std::size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    // Joined as text: a scan's barcode parse asks for its definition file's path every time.
    std::string path = ProgramFolder();
    if (!path.empty() && path.back() != '/') path += '/';
    return path.append(name);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the file " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

void AppendTextLine(const std::string& path, std::string_view line) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error("Cannot write the file " + path);
    out << line << '\n';
    if (!out) throw std::runtime_error("Cannot write the file " + path);
}

}  // namespace ostrel::os
