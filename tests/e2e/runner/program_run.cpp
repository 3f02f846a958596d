/*
 * Forks a child, runs the program in it and turns what waitpid reports into one number. The call
 * that first sees the child's end also reaps it, so asking again for the same id gives -1.
 */
#include "tests/e2e/runner/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ostrel::e2e {

pid_t StartProgram(const std::string& path, const ProgramEnv& env, const std::string& errorPath) {
    std::fflush(nullptr);  // nothing buffered twice after the fork
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Set after the fork, so the runner's own environment stays as it was. A value replaces an
        // inherited one, and of two pairs with one name the later wins.
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        if (!errorPath.empty()) {
            const int file = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || ::dup2(file, STDERR_FILENO) < 0) {
                std::perror(errorPath.c_str());
                ::_exit(127);
            }
            ::close(file);
        }
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        // execl returns only on failure; the caller then gets 127, while -1 tells of a failed
        // fork.
        std::perror(path.c_str());
        ::_exit(127);
    }
    return child;
}

namespace {

int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

int WaitProgram(pid_t child) {
    if (child < 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return StatusOf(status);
}

std::optional<int> ProgramEnded(pid_t child) {
    if (child < 0) return -1;
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(child, &status, WNOHANG)) < 0)
        if (errno != EINTR) return -1;
    // With WNOHANG, 0 means the child is still running.
    if (got == 0) return std::nullopt;
    return StatusOf(status);
}

int RunProgram(const std::string& path, const ProgramEnv& env, const std::string& errorPath) {
    return WaitProgram(StartProgram(path, env, errorPath));
}

}  // namespace ostrel::e2e
