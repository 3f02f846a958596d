/*
 * Stands between a PostgreSQL client and the test cluster and breaks the connection at a chosen
 * COMMIT or statement. It listens on a socket in a folder of its own; an accepting thread gives
 * each client a relay thread, which opens its own connection to the server and passes whole
 * protocol messages both ways. The relays share the counters and the list of endings, so COMMITs
 * and statements are counted over all connections together. A cut has to be set up before the
 * client sends the statement it is meant for.
 */
#include "tests/support/commit_cutter.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "tests/support/test_database.h"

namespace ostrel::testsupport {
namespace {

// PostgreSQL clients given a folder as host look for a socket of this name, with the port as its
// ending, so clients of the cutter and the cluster itself must both use port 5432.
constexpr const char* kSocketName = ".s.PGSQL.5432";

sockaddr_un SocketAddress(const std::string& dir) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir + "/" + kSocketName;
    // A path as long as sun_path is refused too, because the terminating zero copied below needs a
    // byte.
    if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed peer an
        // error return; without it SIGPIPE would end the whole test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // The caller must have checked that four bytes are there. Without the cast a byte above 127
    // could be negative and spoil the higher bits.
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Splits whole protocol messages off the front of a byte stream. The client's first message
// (start-up) has no type byte; every later one, and all of the server's, have one.
class Messages {
public:
    explicit Messages(bool typedFromStart) : typed_(typedFromStart) {}
    void Add(const char* data, size_t size) { buffer_.append(data, size); }
    // The next whole message, or false when it has not all come yet.
    bool Next(std::string& message) {
        const size_t head = typed_ ? 1 : 0;
        if (buffer_.size() < head + 4) return false;
        // The length on the wire counts its own four bytes but not the type byte: a ready message
        // says 5 and takes up 6 bytes.
        const size_t size = head + BigEndian(buffer_, head);
        if (buffer_.size() < size) return false;
        message = buffer_.substr(0, size);
        buffer_.erase(0, size);
        typed_ = true;
        return true;
    }

private:
    bool typed_;
    std::string buffer_;
};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string QueryText(const std::string& message) {
    // Skips the type byte and the four length bytes, then drops the zero that ends the query on
    // the wire.
    std::string text = message.substr(5);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

CommitCutter::CommitCutter() {
    char pattern[] = "/tmp/ostrel-cutter-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("no folder for the cutter's socket");
    dir_ = pattern;
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(dir_);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        throw std::runtime_error("the cutter cannot listen in " + dir_);
    }
    // Started last, when the socket already listens, so a client can connect as soon as the
    // constructor has returned.
    acceptor_ = std::thread([this] { Accept(); });
}

CommitCutter::~CommitCutter() {
    // Set before the listener is shut down, which wakes the thread waiting in accept. Relays
    // notice the flag within the 200 milliseconds of their poll.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Joined before the relays, since this thread is the one that adds to relays_.
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(relaysMutex_);
        for (std::thread& relay : relays_) relay.join();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void CommitCutter::LoseAnswerOfCommit(int nth, int refused) {
    refuseAfterCut_ = refused;
    cutReachesServer_ = true;
    // Counted from now: with 5 COMMITs seen, nth 2 cuts the seventh, and nth 0 cuts none. Set
    // last, so that a relay that matches it finds the other settings in place.
    cutAt_ = nth == 0 ? 0 : commits_ + nth;
}

void CommitCutter::LoseCommit(int nth, int refused) {
    LoseAnswerOfCommit(nth, refused);
    cutReachesServer_ = false;
}

void CommitCutter::Accept() {
    while (!stopping_) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) break;
        // A refused client is accepted and closed at once without a byte. With 2 to refuse, the
        // next two connections end this way and the third is relayed.
        if (toRefuse_ > 0) {
            --toRefuse_;
            ++refused_;
            ::close(client);
            continue;
        }
        std::lock_guard<std::mutex> lock(relaysMutex_);
        relays_.emplace_back([this, client] { Relay(client); });
    }
}

bool CommitCutter::CutsThisCommit(const std::string& query) {
    std::string text = query;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    while (!text.empty() && text.back() == ';') text.pop_back();
    // Only the last six characters count, so a query that ends in COMMIT after other statements is
    // a COMMIT too, in upper or lower case.
    const size_t start = text.size() < 6 ? 0 : text.size() - 6;
    if (Upper(text.substr(start)) != "COMMIT") return false;
    const int count = ++commits_;
    // The exchange lets a single relay make the cut; while cut_ is set, no further COMMIT is cut.
    if (cutAt_ == 0 || count != cutAt_ || cut_.exchange(true)) return false;
    // Before the COMMIT goes on, so that the client cannot connect again first.
    toRefuse_ = refuseAfterCut_.load();
    return true;
}

void CommitCutter::EndConnectionAtStatement(const std::string& text, int nth) {
    AddStatementEnd(text, nth, Ending::Before);
}

void CommitCutter::LoseAnswerOfStatement(const std::string& text, int nth) {
    AddStatementEnd(text, nth, Ending::AfterAnswer);
}

void CommitCutter::AddStatementEnd(const std::string& text, int nth, Ending ending) {
    std::lock_guard<std::mutex> lock(endsMutex_);
    // The seen count starts at 0 here, so nth 1 means the next statement that contains the text.
    ends_.push_back({Upper(text), nth, 0, ending});
}

// An ending before the statement wins over one after it.
CommitCutter::Ending CommitCutter::EndingAtThisStatement(const std::string& query) {
    std::lock_guard<std::mutex> lock(endsMutex_);
    const std::string text = Upper(query);
    Ending ending = Ending::None;
    // The test on Before comes last in the condition on purpose: every entry whose text matches
    // still counts this statement, even when the ending is already settled.
    for (StatementEnd& end : ends_)
        if (text.find(end.text) != std::string::npos && ++end.seen == end.nth && ending != Ending::Before)
            ending = end.ending;
    return ending;
}

namespace {

// Passes the server's whole messages on; false when the connection is to end (the answer of
// a cut COMMIT has come, or the client has gone).
bool PassServerMessages(Messages& fromServer, int client, bool cutting, const std::function<void()>& onIdle,
                        std::mutex& idleMutex, char& status) {
    std::string message;
    while (fromServer.Next(message)) {
        if (cutting) {
            // 'Z' is the server's ready message, which ends its answer to a query. By then the
            // statement has been carried out, and the client has been sent none of it.
            if (message[0] == 'Z') return false;
            continue;
        }
        if (message[0] == 'Z' && message.size() > 5) status = message[5];
        if (message[0] == 'Z' && message.size() > 5 && message[5] == 'I' && onIdle) {
            // Called before the message is passed on, so the client does not yet know that its
            // transaction is over. The mutex keeps relays from running the callback at the same
            // time.
            std::lock_guard<std::mutex> lock(idleMutex);
            onIdle();
        }
        if (!WriteAll(client, message.data(), message.size())) return false;
    }
    return true;
}

}  // namespace

// Passes messages both ways until either side closes. Once a COMMIT or statement whose answer
// is to be lost has gone to the server, the server's answers are held back up to its "ready"
// message, and both ends close.
void CommitCutter::Relay(int client) {
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(ClusterDir());
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0) ::close(server);
        return;
    }
    Messages fromClient(false);
    // The server's first message already has a type byte, unlike the client's.
    Messages fromServer(true);
    bool cutting = false;
    char status = 'I';  // the transaction state the server last reported
    char buffer[16384];
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (!stopping_) {
        if (::poll(fds, 2, 200) < 0) break;
        if (fds[0].revents != 0) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                // The client left while the server had last reported an open or failed
                // transaction.
                if (status != 'I') ++endedInTransaction_;
                break;
            }
            fromClient.Add(buffer, static_cast<size_t>(n));
            std::string message;
            bool ok = true;
            while (ok && fromClient.Next(message)) {
                // Only simple queries, type 'Q', are looked at; messages of the extended protocol
                // pass through uncounted.
                const Ending ending = message[0] == 'Q' ? EndingAtThisStatement(QueryText(message)) : Ending::None;
                if (ending == Ending::Before) {
                    // The statement is not passed on. The server only sees its client go, and
                    // rolls back a transaction that is still open.
                    ok = false;
                    break;
                }
                // No break here: the statement must still reach the server, and a COMMIT among
                // such statements must still be counted below.
                if (ending == Ending::AfterAnswer) cutting = true;
                if (message[0] == 'Q' && CutsThisCommit(QueryText(message))) {
                    if (!cutReachesServer_) {
                        ok = false;
                        break;
                    }
                    cutting = true;
                }
                ok = WriteAll(server, message.data(), message.size());
            }
            if (!ok) break;
        }
        if (fds[1].revents != 0) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            fromServer.Add(buffer, static_cast<size_t>(n));
            if (!PassServerMessages(fromServer, client, cutting, onIdle_, idleMutex_, status)) break;
        }
    }
    ::close(client);
    ::close(server);
}

}  // namespace ostrel::testsupport
