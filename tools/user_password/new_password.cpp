#include "tools/user_password/new_password.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/os/shown_text.h"

namespace ostrel::userpassword {
namespace {

// The terminal's settings before echo went off, for a signal that ends the command meanwhile.
termios gSavedTerminal{};

void RestoreAndEnd(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// One line of standard input without its line end ("\n" or "\r\n").
std::string ReadLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Echo off while the lines are typed, and on again however the command ends. Off before the
// first prompt shows, so that nothing typed after it is echoed; what was typed before it goes.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &gSavedTerminal) != 0) return;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, RestoreAndEnd);
        termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        off_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (off_) ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, SIG_DFL);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool off_ = false;
};

std::string Ask(const std::string& prompt) {
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    return ReadLine();
}

}  // namespace

std::optional<std::string> ReadNewPassword(const std::string& userName) {
    if (!::isatty(STDIN_FILENO)) return ReadLine();
    const EchoOff quiet;
    const std::string first = Ask("New password for user " + os::ShownText(userName) + ": ");
    if (first.empty()) return first;  // refused as empty, without asking again
    if (Ask("Again: ") == first) return first;
    std::fputs("The two passwords differ: nothing changed.\n", stderr);
    return std::nullopt;
}

}  // namespace ostrel::userpassword
