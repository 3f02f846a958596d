#pragma once
// The walks of the memory figure: for each program, the events that bring it from its start
// to its main menu and on to its busiest screen, written as in the scenarios and typed on a
// terminal as an operator (or a scanner) would.
#include <string>
#include <vector>

namespace ostrel::bench {

struct MemoryWalk {
    std::string program;  // its name, as the table shows it
    std::string path;     // the executable
    std::vector<std::string> env;
    std::vector<std::string> toMenu;     // "text pack42", "key 1", "scan CODE_128 ...", "fkey 24"
    std::vector<std::string> toBusiest;  // from the main menu on
    std::string busiest;                 // what the busiest screen holds, for the table
};

struct BenchSettings;

std::vector<MemoryWalk> MemoryWalks(const BenchSettings& settings);

// One event as the keys the tty backend reads for it.
std::string TtyKeys(const std::string& event);

}  // namespace ostrel::bench
