// The print request against a small listener of the test's own on the loopback address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "stations/intake/cls_print_request.h"

namespace ostrel::intake {
namespace {

// Accepts one connection, reads one request and answers with the reply (none when empty).
class Listener {
public:
    // The zeroed address asks for port 0, so the system picks a free port and tests need no fixed
    // number. The socket is already listening before the thread starts, so a client can connect as
    // soon as the constructor returns.
    explicit Listener(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int peer = ::accept(fd_, nullptr, nullptr);
            // With no client, accept fails once the destructor shuts the socket down, and the
            // thread ends without touching the received text.
            if (peer < 0) return;
            char buffer[512];
            const ssize_t n = ::read(peer, buffer, sizeof buffer);
            if (n > 0) received.assign(buffer, static_cast<size_t>(n));
            if (!reply_.empty()) (void)::write(peer, reply_.data(), reply_.size());
            char rest;
            (void)::read(peer, &rest, 1);  // holds the connection until the client closes it
            ::close(peer);
        });
    }
    // Shutting down first wakes a thread still waiting in accept. The join must come before the
    // thread member is destroyed, since destroying a joinable thread terminates the program.
    ~Listener() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port = 0;
    std::string received;

private:
    std::string reply_;
    int fd_ = -1;
    std::thread thread_;
};

class PrintRequest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("ostrel-print-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        ::setenv("OSTREL_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OSTREL_HOME");
        std::filesystem::remove_all(folder_);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a request can read it.
    void Settings(int port) {
        std::ofstream(folder_ / "Ostrel.ini")
            << "[Printing]\nServerIP=127.0.0.1\nServerPort=" << port << "\nPrinterName=Dock2\n";
    }
    std::filesystem::path folder_;
};

TEST(PrintRequestMessage, HasTheFixedHeadTheFieldsAndCharacter26) {
    EXPECT_EQ(PrintRequestMessage("Dock2", "PalletCard", 1234),
              "OSTREL_UNIT|PrintLabel|Dock2|PalletCard|PalletID=1234\x1a");
    // An empty printer name keeps its separators, so the later fields stay in their places.
    EXPECT_EQ(PrintRequestMessage("", "PalletCard", 7), "OSTREL_UNIT|PrintLabel||PalletCard|PalletID=7\x1a");
}

// What the server answers decides the result and whether the connection stays open.
TEST_F(PrintRequest, TheAnswerDecidesTheResult) {
    struct Case {
        const char* reply;
        bool result;
        int stateAfter;
    };
    // Only the exact "OK" succeeds. The lower-case answer fails and leaves the connection open,
    // while silence fails and closes it.
    for (const Case& c : {Case{"OK", true, os::SocketClient::kClosed}, Case{"ok", false, os::SocketClient::kConnected},
                          Case{"", false, os::SocketClient::kClosed}}) {
        Listener server(c.reply);
        Settings(server.port);
        clsPrintRequest request;
        // The silent listener holds the connection open, so this limit of 300 ms is what ends the
        // wait for an answer.
        request.TimeoutMs = 300;
        EXPECT_EQ(request.SendPrintRequest(1234, "PalletCard"), c.result) << c.reply;
        EXPECT_EQ(request.Client()->State(), c.stateAfter) << c.reply;
        if (c.stateAfter == os::SocketClient::kConnected) {
            EXPECT_FALSE(request.SendPrintRequest(1234, "PalletCard")) << "a request while connected sends nothing";
            request.Client()->CloseSck();
        }
        EXPECT_EQ(server.received, "OSTREL_UNIT|PrintLabel|Dock2|PalletCard|PalletID=1234\x1a") << c.reply;
    }
}

TEST_F(PrintRequest, ARefusedConnectionGivesFalseAndClosesTheSocket) {
    int port = 0;
    {
        // The listener lives only for this block. Its destructor closes the port, which leaves a
        // number that nothing listens on.
        Listener gone("");
        port = gone.port;
    }
    Settings(port);
    clsPrintRequest request;
    request.TimeoutMs = 300;
    EXPECT_FALSE(request.SendPrintRequest(1, "PalletCard"));
    EXPECT_EQ(request.Client()->State(), os::SocketClient::kClosed);
}

}  // namespace
}  // namespace ostrel::intake
