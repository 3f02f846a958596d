/*
 * Runs one stream connection at a time, with the state deciding what is allowed: SendData and
 * GetData do nothing unless connected. Connect drops any earlier connection, then tries the
 * addresses the host resolves to and keeps the first that accepts. A failed send or receive sets
 * the error state but leaves the descriptor open until CloseSck, which Connect, the destructor and
 * a close by the peer all go through.
 */
#include "platform/os/socket_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace ostrel::os {
namespace {

std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

// Takes the first IPv4 address outside 127.x.x.x in the order the system lists them, and falls
// back to loopback when there is none.
std::string FirstInterfaceAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "127.0.0.1";
    std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> guard(list, freeifaddrs);
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const std::string text = AddressText(entry->ifa_addr);
        if (text.rfind("127.", 0) != 0) return text;
    }
    return "127.0.0.1";
}

// Waits for the socket to become ready; true when it did within the time.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        // Errors and hang-ups also make poll return above zero, so true does not mean success:
        // Connect goes on to read SO_ERROR, and GetData learns the outcome from recv.
        return ready > 0;
    }
}

}  // namespace

SocketClient::~SocketClient() { CloseSck(); }

std::string SocketClient::LocalIP() const {
    if (fd_ >= 0 && state_ == kConnected) {
        sockaddr_storage local{};
        socklen_t size = sizeof local;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size) == 0) {
            return AddressText(reinterpret_cast<const sockaddr*>(&local));
        }
    }
    return FirstInterfaceAddress();
}

bool SocketClient::Connect(const std::string& host, int port, int timeoutMs) {
    CloseSck();
    // Set up front so that each failing return below leaves the error state instead of the closed
    // one CloseSck has just set.
    state_ = kError;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guard(found, freeaddrinfo);
    // The time limit applies to each address separately: three silent addresses at 2000 ms take
    // about 6 seconds.
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0) continue;
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int result = ::connect(fd, entry->ai_addr, entry->ai_addrlen);
        if (result != 0 && errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs)) {
            // A writable socket only shows that the attempt has ended; SO_ERROR tells whether it
            // succeeded.
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            result = error == 0 ? 0 : -1;
        } else if (result != 0) {
            result = -1;
        }
        if (result == 0) {
            ::fcntl(fd, F_SETFL, flags);
            fd_ = fd;
            state_ = kConnected;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool SocketClient::SendData(std::string_view data) {
    if (state_ != kConnected) return false;
    while (!data.empty()) {
        // The kernel may take only part of the data, so the loop sends the rest. Without
        // MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the process
        // by default.
        const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            state_ = kError;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::optional<std::string> SocketClient::GetData(int timeoutMs) {
    // Running out of time leaves the state connected, so a later call can still receive.
    if (state_ != kConnected || !WaitFor(fd_, POLLIN, timeoutMs)) return std::nullopt;
    char buffer[4096];
    ssize_t got;
    do {
        got = ::recv(fd_, buffer, sizeof buffer, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        state_ = kError;
        return std::nullopt;
    }
    if (got == 0) {  // the peer closed the connection
        CloseSck();
        return std::nullopt;
    }
    // One read returns at most 4096 bytes, and a stream keeps no message borders, so a longer
    // reply arrives over several calls.
    return std::string(buffer, static_cast<std::size_t>(got));
}

void SocketClient::CloseSck() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = kClosed;
}

}  // namespace ostrel::os
