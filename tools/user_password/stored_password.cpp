#include "tools/user_password/stored_password.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/session/password_cipher.h"

namespace ostrel::userpassword {
namespace {

std::array<unsigned char, 2> RandomSeeds() {
    std::array<unsigned char, 2> seeds{};
    ssize_t got;
    while ((got = ::getrandom(seeds.data(), seeds.size(), 0)) < 0 && errno == EINTR) {}
    if (got != static_cast<ssize_t>(seeds.size()))
        throw std::runtime_error(std::string("the system's random source failed: ") + std::strerror(errno));
    return seeds;
}

}  // namespace

std::string NewStoredPassword(const std::string& userName, const std::string& password) {
    InitArray();  // the cipher's table, as the programs fill it at start-up
    const auto seeds = RandomSeeds();
    return MakeStoredPassword(userName, password, seeds[0], seeds[1]);
}

}  // namespace ostrel::userpassword
