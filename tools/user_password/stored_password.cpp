#include "tools/user_password/stored_password.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/session/password_cipher.h"

namespace ostrel::userpassword {
namespace {

// Where the password starts in the record: after the two seeds and the two check characters.
constexpr std::size_t kPasswordAt = 4;

// True when a character of the password stands in the stored text as itself, or as itself in
// the other letter case.
bool ShowsPassword(const std::string& stored, const std::string& password) {
    const std::string record = safe_decode_str(stored);
    const std::string plain = CodePageBytes(password);
    for (std::size_t i = 0; i < plain.size() && kPasswordAt + i < record.size(); ++i)
        if (CodePageUpper(record.substr(kPasswordAt + i, 1)) == CodePageUpper(plain.substr(i, 1))) return true;
    return false;
}

}  // namespace

Seeds RandomSeeds() {
    Seeds seeds{};
    ssize_t got;
    while ((got = ::getrandom(seeds.data(), seeds.size(), 0)) < 0 && errno == EINTR) {}
    if (got != static_cast<ssize_t>(seeds.size()))
        throw std::runtime_error(std::string("the system's random source failed: ") + std::strerror(errno));
    return seeds;
}

std::string NewStoredPassword(const std::string& userName, const std::string& password, const SeedDraw& draw) {
    InitArray();  // the cipher's table, as the programs fill it at start-up
    for (;;) {
        const Seeds seeds = draw();
        std::string stored = MakeStoredPassword(userName, password, seeds[0], seeds[1]);
        if (!ShowsPassword(stored, password)) return stored;
    }
}

}  // namespace ostrel::userpassword
