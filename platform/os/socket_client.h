#pragma once
// A TCP client: connect, state, send, receive with a time-out, close. It stands in for the
// event-driven socket class that the print request was written against: the caller waits
// for an answer with GetData and a time-out instead of a data-arrival event.

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::os {

class SocketClient {
public:
    // Socket states as the callers test them.
    static constexpr int kClosed = 0;
    static constexpr int kConnected = 7;
    static constexpr int kError = 9;

    SocketClient() = default;
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    int State() const { return state_; }

    // The local address: of this end of the connection when connected, else of the host's
    // first network interface (127.0.0.1 when it has none).
    std::string LocalIP() const;

    // Connects to host (name or address) and port, waiting at most timeoutMs. Ends in
    // kConnected (true) or kError (false); a client that is not closed is closed first.
    bool Connect(const std::string& host, int port, int timeoutMs = 10000);

    // Sends all of data; false (and kError) when the connection fails.
    bool SendData(std::string_view data);

    // Waits at most timeoutMs for data and returns what has arrived; nothing when the time
    // ran out or the peer closed the connection (the client is then kClosed).
    std::optional<std::string> GetData(int timeoutMs);

    void CloseSck();

private:
    int fd_ = -1;
    int state_ = kClosed;
};

}  // namespace ostrel::os
