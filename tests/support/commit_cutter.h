#pragma once
// A stand-in for the network between a program and the test cluster: it passes every byte on,
// but can lose the answer to one COMMIT. The server has then committed, and the program's
// connection ends before it hears so — the case a program must not take for "not committed".
// Or it loses one COMMIT on its way: the server takes the transaction back, and a program that
// cannot ask must not take it for "committed" either.
// It can also end a connection at a chosen statement, before the server runs it, as when the
// server process ends at that moment; or after the server has run it (and, outside a
// transaction, committed it), so that only its answer is lost.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ostrel::testsupport {

class CommitCutter {
public:
    // Listens on a socket folder of its own and passes on to the cluster's socket.
    CommitCutter();
    ~CommitCutter();
    CommitCutter(const CommitCutter&) = delete;
    CommitCutter& operator=(const CommitCutter&) = delete;

    // The folder to give as libpq's host (the port stays the cluster's).
    const std::string& host() const { return dir_; }
    // The nth COMMIT from now on (counted over every connection, from 1) goes through, and its
    // answer is lost with the connection. 0: none. The next refused connections after it are
    // closed as soon as they come: with one, the client's question of what became of the
    // COMMIT cannot reach the server, as in a network outage, and its later connects can.
    void LoseAnswerOfCommit(int nth, int refused = 0);
    // The same, but the nth COMMIT never reaches the server: the connection ends as it is
    // sent, and the server takes the transaction back, while the client cannot tell.
    void LoseCommit(int nth, int refused = 0);
    // The connection that sends the nth statement holding text (in any letter case; counted
    // over every connection, from 1) ends before the server runs it. Several may be set.
    void EndConnectionAtStatement(const std::string& text, int nth);
    // The same, but the server runs the statement first: its answer is held back and lost as
    // the connection ends, as with a COMMIT's answer.
    void LoseAnswerOfStatement(const std::string& text, int nth);
    // COMMITs passed on so far.
    int Commits() const { return commits_; }
    // Whether the answer of a COMMIT was lost.
    bool Cut() const { return cut_; }
    // Connections refused after it so far.
    int Refused() const { return refused_; }
    // Clients that went while inside a transaction (a transaction left open to the end).
    int EndedInTransaction() const { return endedInTransaction_; }
    // Called each time the server tells a client it is outside any transaction, before the
    // client hears it: everything that client committed is there to be looked at. Set it
    // before any client connects.
    void OnIdle(std::function<void()> call) { onIdle_ = std::move(call); }

private:
    void Accept();
    void Relay(int client);
    bool CutsThisCommit(const std::string& query);
    // Where the connection of this statement ends: not at it, before it reaches the server, or
    // once the server has answered it.
    enum class Ending { None, Before, AfterAnswer };
    Ending EndingAtThisStatement(const std::string& query);
    void AddStatementEnd(const std::string& text, int nth, Ending ending);

    struct StatementEnd {
        std::string text;  // upper case
        int nth = 0;
        int seen = 0;
        Ending ending = Ending::Before;
    };

    std::string dir_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> commits_{0};
    std::atomic<int> cutAt_{0};
    std::atomic<bool> cutReachesServer_{true};
    std::atomic<bool> cut_{false};
    std::atomic<int> refuseAfterCut_{0};
    std::atomic<int> toRefuse_{0};
    std::atomic<int> refused_{0};
    std::atomic<int> endedInTransaction_{0};
    std::mutex endsMutex_;
    std::vector<StatementEnd> ends_;
    std::function<void()> onIdle_;
    std::mutex idleMutex_;
    std::thread acceptor_;
    std::mutex relaysMutex_;
    std::vector<std::thread> relays_;
};

}  // namespace ostrel::testsupport
