/*
 * Exercises the sleep hook, the event log identity, the message box and the TCP client. The client
 * tests use real loopback sockets: one talks to a server thread that takes a single connection,
 * receives once, answers and closes, the other tries a port just released. Test and server thread
 * share received_, which is read only after the thread is joined.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/os/event_log.h"
#include "platform/os/message_box.h"
#include "platform/os/sleep.h"
#include "platform/os/socket_client.h"

namespace ostrel::os {
namespace {

TEST(Sleep, GoesThroughTheInstalledHook) {
    std::vector<int> slept;
    const SleepHook previous = SetSleepHook([&](int ms) { slept.push_back(ms); });
    Sleep(2000);
    Sleep(5000);
    // The hook holds a reference to the local slept, so the previous one must be back before this
    // test returns.
    SetSleepHook(previous);
    EXPECT_EQ(slept, (std::vector<int>{2000, 5000}));
}

TEST(EventLog, TakesTheApplicationTagAsIdentity) {
    SetEventLogIdentity("OstrelIntake");
    EXPECT_EQ(EventLogIdentity(), "OstrelIntake");
    WriteEventLog("[main()] 5 - a test entry");  // reaches syslog or is dropped; never fails
}

TEST(MessageBox, GoesToStandardErrorAndCarriesOn) {
    ::testing::internal::CaptureStderr();
    ShowDesktopMessage("Design Error: Please use a unique name of 8 characters or less !");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Design Error: Please use a unique name of 8 characters or less !\n");
}

// A one-connection server on the loopback address that answers "OK" to what it receives.
class LoopbackServer {
public:
    // Bind and listen come before the thread starts, so a client can connect as soon as the
    // constructor returns; the connection waits in the backlog until accept runs.
    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        // The port was left at 0, which makes bind choose a free one; getsockname tells which.
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int peer = ::accept(listener_, nullptr, nullptr);
            char buffer[256];
            const ssize_t got = ::recv(peer, buffer, sizeof buffer, 0);
            if (got > 0) received_.assign(buffer, static_cast<std::size_t>(got));
            ::send(peer, "OK", 2, 0);
            ::close(peer);
        });
    }
    ~LoopbackServer() {
        // Received may have joined the thread already, and a second join would throw; destroying a
        // thread still joinable would end the program.
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    std::string Received() {
        // The join makes sure the thread has finished writing received_. It also limits this
        // method to one call per server.
        thread_.join();
        return received_;
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string received_;
};

TEST(SocketClient, SendsAPrintRequestAndReadsTheReply) {
    LoopbackServer server;
    SocketClient client;
    EXPECT_EQ(client.State(), SocketClient::kClosed);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port()));
    EXPECT_EQ(client.State(), SocketClient::kConnected);
    EXPECT_EQ(client.LocalIP(), "127.0.0.1");
    const std::string request = "OSTREL_UNIT|PrintLabel|Dock|PalletCard|PalletID=1234\x1a";
    EXPECT_TRUE(client.SendData(request));
    EXPECT_EQ(client.GetData(10000), "OK");
    EXPECT_EQ(server.Received(), request);
    // The call before used up the reply, so this one meets the peer's close: no value, and a
    // client in kClosed rather than kError.
    EXPECT_EQ(client.GetData(10000), std::nullopt);  // the server has closed
    EXPECT_EQ(client.State(), SocketClient::kClosed);
}

TEST(SocketClient, ARefusedConnectionEndsInTheErrorState) {
    int port = 0;
    {  // a port that was just free and has no listener now
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        ::close(probe);
    }
    SocketClient client;
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    EXPECT_EQ(client.State(), SocketClient::kError);
    EXPECT_FALSE(client.SendData("x"));
    client.CloseSck();
    EXPECT_EQ(client.State(), SocketClient::kClosed);
    // Without a connection the address is the host's own and differs by machine, so the test only
    // asks that there is one.
    EXPECT_FALSE(client.LocalIP().empty());
}

}  // namespace
}  // namespace ostrel::os
