#pragma once

#include "testbed/server/game/Wire.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qel::testbed {

class Hostile;
class StandInServer;

/// One client connection of a stand-in server. Its methods run on the server's thread, inside handlers.
class Peer {
public:
    virtual ~Peer() = default;

    /// Queues bytes; with StandInServer::SplitReplies they go out in pieces, each its own write.
    virtual void Send(ByteSpan bytes) = 0;
    /// Runs `then` on the server's thread after `seconds` of the servers' time (StandInServer::Now), unless the
    /// peer has gone.
    virtual void After(float seconds, std::function<void(Peer&)> then) = 0;
    /// Closes the connection at once, after whatever was queued.
    virtual void Drop() = 0;

    /// What the server remembers of this connection (an account name, for instance).
    std::string Account;
};

using Handler = std::function<void(Peer&, const wire::Request&)>;

/// A game server on a free loopback port, serving on its own thread until it is destroyed.
///
/// Each subclass answers its requests; a test may replace the answer to any type (On), split every reply into
/// small pieces, stay silent, or drop the links. Requests are recorded for the test to look at.
class StandInServer {
public:
    StandInServer(std::string name, wire::Secrets secrets, bool padded);
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;
    // A stop that fails leaves the server's thread running; the process ends then, as it should.
    virtual ~StandInServer(); // NOLINT(bugprone-exception-escape)

    /// Listens on 127.0.0.1; port 0 takes a free one.
    void Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return _port; }
    const std::string& Name() const { return _name; }

    /// Answers `type` with `handler` instead of the server's own answer. An owner that goes before the server gives
    /// its answers through an Answering, which takes them back.
    void On(int32_t type, Handler handler);
    /// The answer that On gave `type`; empty when it has none, and the server answers it itself.
    Handler Answer(int32_t type) const;
    /// Whether a request of `type` is answered: by what On gave it or by the server's own answer.
    bool Answers(int32_t type) const { return Answer(type) || AnswersItself(type); }
    /// Cuts each reply into pieces of `bytes` bytes (0: whole).
    void SplitReplies(size_t bytes);
    /// Damages every message sent from now on, while `hostile` is active; null: none.
    void Damage(std::shared_ptr<Hostile> hostile);
    /// Reads everything and answers nothing.
    void Silence(bool silent);
    /// Stops taking bytes off the sockets, as a stalled server would, until called with false.
    void PauseReading(bool paused);
    /// Closes every open connection.
    void DropAll();
    /// Sends `message` to every open connection, from the server's thread: for a test that decides when the
    /// server speaks, rather than a timer that runs whether or not the client has kept up.
    void SendToAll(Bytes message);

    /// Nothing waits for this server: no connection to take, no bytes to read (unless it has stopped reading),
    /// no timer that has come due (it runs now) and no reply still being written. Asked on the server's thread.
    bool Quiet();
    /// Every server that runs now is quiet.
    static bool AllQuiet();

    /// The servers' time, in seconds: a test's clock while one runs (testbed::ManualClock), so that a server's
    /// timers keep the same time as the client under test, else the wall clock's, as for a client played by hand.
    /// On the test clock a timer runs when the clock steps past it, before the step returns.
    static double Now();

    std::vector<wire::Request> Requests() const;
    int Count(int32_t type) const;
    int Connections() const;

protected:
    /// The server's own answer, on its thread.
    virtual void Handle(Peer& peer, const wire::Request& request) = 0;
    /// The types that Handle answers.
    virtual bool AnswersItself(int32_t /*type*/) const { return false; }
    const wire::Secrets& Secrets() const { return _secrets; }

private:
    class Connection;
    struct Core;

    friend class Connection;
    friend class Answering;
    /// An answer, and who gave it through an Answering (null: the server's user, for the server's life).
    struct Given {
        Handler Run;
        const void* Owner = nullptr;
    };

    void On(int32_t type, Handler handler, const void* owner);
    /// Takes back every answer that `owner` gave and still holds, and returns once none of them runs: on the
    /// server's thread, where they run, the one that may be running now is its caller.
    void Withdraw(const void* owner);
    /// On the test's thread, after each step of its clock: every running server runs what has come due.
    static void RunAllDue();
    void Accept();
    void Dispatch(Peer& peer, const wire::Request& request);

    std::string _name;
    wire::Secrets _secrets;
    bool _padded;
    uint16_t _port = 0;
    std::unique_ptr<Core> _core;

    mutable std::mutex _mutex;
    std::map<int32_t, Given> _handlers;
    std::vector<wire::Request> _requests;
    size_t _split = 0;
    std::shared_ptr<Hostile> _hostile;
    bool _silent = false;
    bool _paused = false;
    int _connections = 0;
};

/// The answers that one owner gives stand-in servers, taken back when it goes: once it is destroyed, none of them
/// runs or will run, though a request that a client sent just before may still arrive. An owner holds it as its
/// last member, so that it goes before whatever the answers use; the servers may go before or after it.
class Answering {
public:
    Answering() = default;
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
    // Taking the answers back throws only when a lock cannot be taken; the process ends then, as it should.
    ~Answering(); // NOLINT(bugprone-exception-escape)

    /// Answers `type` on `server` with `handler`, until this goes or another answer replaces it.
    void On(StandInServer& server, int32_t type, Handler handler);
};

} // namespace qel::testbed
