/*
 * Runs a TCP server on loopback, on a thread of its own, that cuts a client's byte stream into
 * requests and answers them from a replaceable table of handlers or from the subclass. Start opens
 * the port and begins a chain of accepts; a connection then reads, passes what it cuts to Dispatch
 * and reads again. Calls from other threads reach the connections by posting to the io_context,
 * while the settings and records that both sides touch sit behind _mutex. Timers follow the test's
 * clock while one runs, and the test's thread waits for the server's thread to work through them.
 */
#include "testbed/server/game/StandInServer.h"

#include "base/Log.h"
#include "testbed/server/game/Hostile.h"
#include "testbed/support/ManualClock.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <limits>
#include <optional>
#include <poll.h>
#include <set>
#include <thread>

namespace qel::testbed {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

/// Bytes to read, a connection to take or an end to see.
bool Readable(int handle)
{
    pollfd probe{.fd = handle, .events = POLLIN, .revents = 0};
    // The zero timeout makes this a look that never blocks. poll also reports a hang-up or an
    // error unasked, so a broken connection counts as readable; a failed poll gives -1 and counts
    // as nothing.
    return ::poll(&probe, 1, 0) > 0;
}

// Held for the whole of a walk over the running servers, so that Stop, which takes it to leave the
// list, cannot destroy a Core that the walk still uses.
std::mutex runningMutex;
std::set<StandInServer*> running;

} // namespace

struct StandInServer::Core {
    /// Something the server does later on a connection, on the test's clock.
    struct Timer {
        // Weak, so that a timer still waiting does not keep a connection alive that is otherwise
        // done.
        std::weak_ptr<Connection> On;
        std::function<void(Peer&)> Then;
    };

    /// On the server's thread: runs each timer the test's clock has passed, in the order they fall due. A timer
    /// that one of them sets waits for the next look, however soon it falls due. Whether any ran.
    bool RunDue();

    // Declared first and so destroyed last: the acceptor and whatever handlers are still queued
    // need it until then.
    asio::io_context Io;
    tcp::acceptor Acceptor{Io};
    // Weak, because a connection is owned by its own pending operations. Expired entries stay
    // until the next accept sweeps them out.
    std::vector<std::weak_ptr<Connection>> Open;
    /// By the test clock's time they fall due; those of one time in the order they were set.
    std::multimap<double, Timer> Timers;
    /// When the first of them falls due, for the test's thread to see whether a step of its clock reaches it.
    std::atomic<double> FirstDue = std::numeric_limits<double>::infinity();
    std::thread Thread;
    // Keeps Io.run() from returning when no operation is pending, so that posted work still finds
    // a thread to run it.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> Work;
};

// Each read, write and pause holds a shared_ptr to the connection, which lives as long as one of
// them is pending and goes with the last. Its own members need no lock, since they are used on the
// server's thread.
class StandInServer::Connection : public Peer, public std::enable_shared_from_this<Connection> {
public:
    Connection(StandInServer& server, tcp::socket socket)
        : _server(server),
          _socket(std::move(socket)),
          _timer(_socket.get_executor()),
          _readTimer(_socket.get_executor())
    {
    }

    void Begin() { Read(); }

    void Send(ByteSpan bytes) override
    {
        size_t piece;
        std::shared_ptr<Hostile> hostile;
        {
            // Copies are taken under the lock, as the test's thread may change either setting at
            // any time. The shared_ptr keeps the Hostile alive even if Damage replaces it
            // meanwhile.
            const std::lock_guard lock(_server._mutex);
            piece = _server._split;
            hostile = _server._hostile;
        }
        // Declared outside the branch because `bytes` may come to view it, and must stay valid
        // until the pieces are copied below.
        Bytes damaged;
        if (hostile && hostile->Active) {
            damaged = hostile->Damage(bytes);
            bytes = damaged;
        }
        // With a split of 4, a message of 10 bytes is queued as 4, 4 and 2. An empty message
        // queues nothing, as the loop ends before its first step.
        if (piece == 0)
            piece = bytes.size();
        for (size_t at = 0; at < bytes.size(); at += piece)
            _outgoing.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + piece));
        // While a write runs, its own chain picks up what was queued here. Starting a second one
        // could mix the bytes of two writes on the socket.
        if (!_writing)
            WriteNext();
    }

    void After(float seconds, std::function<void(Peer&)> then) override
    {
        if (const std::optional<double> now = ManualClock::RunningNow()) {
            Core& core = *_server._core;
            core.Timers.emplace(*now + seconds, Core::Timer{weak_from_this(), std::move(then)});
            // The new timer may be the earliest, and RunAllDue decides from this value alone
            // whether to visit the server.
            core.FirstDue.store(core.Timers.begin()->first);
            return;
        }
        auto timer = std::make_shared<asio::steady_timer>(_socket.get_executor());
        timer->expires_after(std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6)));
        // The handler holds the timer itself, since destroying it would cancel the wait. The
        // connection is held weakly: if it has gone or closed by then, `then` is not called.
        timer->async_wait([timer, weak = weak_from_this(), then = std::move(then)](auto error) {
            if (const auto self = weak.lock(); self && !error && self->_socket.is_open())
                then(*self);
        });
    }

    /// On the server's thread: nothing that reached this connection waits to be read or answered.
    bool Quiet(bool reading)
    {
        if (!_socket.is_open())
            return true;
        // _writing stays true through the pauses between pieces, so a half-sent reply is not
        // quiet. With reading paused, unread bytes do not count, or the server would never become
        // quiet.
        return !_writing && !(reading && Readable(_socket.native_handle()));
    }

    bool IsOpen() const { return _socket.is_open(); }

    void Drop() override
    {
        // With a write under way the flag leaves the closing to WriteNext, which does it once the
        // queue is empty.
        _dropAfterWrites = true;
        if (!_writing)
            Close();
    }

    void Close()
    {
        // Errors are ignored because closing twice is normal: closing cancels a pending read or
        // write, whose handler then calls Close again.
        boost::system::error_code ignored;
        _socket.shutdown(tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
    }

private:
    void Read()
    {
        bool paused;
        {
            const std::lock_guard lock(_server._mutex);
            paused = _server._paused;
        }
        // The pause is looked at before each new read, and again every 10 ms, until reading goes
        // on.
        if (paused) {
            _readTimer.expires_after(std::chrono::milliseconds(10));
            _readTimer.async_wait([self = shared_from_this()](auto) {
                if (self->_socket.is_open())
                    self->Read();
            });
            return;
        }
        _socket.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](auto error, size_t count) {
            if (error)
                return self->Close();
            self->_stream.insert(self->_stream.end(), self->_chunk.begin(), self->_chunk.begin() + count);
            // An exception that left this handler would leave Io.run() too and end the process.
            // Caught here, it costs only this connection.
            try {
                // One read may bring several requests or only part of one, so Cut is asked until
                // it yields none; the rest waits in _stream for more bytes.
                while (auto request = wire::Cut(self->_stream, self->_server._padded, self->_server._secrets.Paddings))
                    self->_server.Dispatch(*self, *request);
            } catch (const std::exception& problem) {
                Log::Warning("[TESTBED] {}: {}", self->_server._name, problem.what());
                return self->Close();
            }
            if (self->_socket.is_open())
                self->Read();
        });
    }

    void WriteNext()
    {
        if (_outgoing.empty()) {
            _writing = false;
            if (_dropAfterWrites)
                Close();
            return;
        }
        _writing = true;
        // asio does not copy the buffer, so the piece stays at the front until its write has
        // ended. Adding to the back of a deque leaves it where it is.
        asio::async_write(_socket, asio::buffer(_outgoing.front()), [self = shared_from_this()](auto error, size_t) {
            if (error)
                return self->Close();
            self->_outgoing.pop_front();
            // A short pause between pieces, so that they arrive in separate reads.
            if (self->_outgoing.empty())
                return self->WriteNext();
            self->_timer.expires_after(std::chrono::microseconds(200));
            self->_timer.async_wait([self](auto) { self->WriteNext(); });
        });
    }

    StandInServer& _server;
    tcp::socket _socket;
    asio::steady_timer _timer;
    asio::steady_timer _readTimer;
    std::array<uint8_t, 4096> _chunk{};
    Bytes _stream;
    std::deque<Bytes> _outgoing;
    bool _writing = false;
    bool _dropAfterWrites = false;
};

bool StandInServer::Core::RunDue()
{
    const std::optional<double> now = ManualClock::RunningNow();
    if (!now)
        return false;
    // The due timers are moved out before any runs, as a callback may call After and so change
    // Timers.
    std::vector<Timer> due;
    // upper_bound takes in a timer due exactly now: with timers at 1.0, 2.0 and 2.5 and the clock
    // at 2.0, the first two run.
    const auto end = Timers.upper_bound(*now);
    for (auto timer = Timers.begin(); timer != end; timer = Timers.erase(timer))
        due.push_back(std::move(timer->second));
    FirstDue.store(Timers.empty() ? std::numeric_limits<double>::infinity() : Timers.begin()->first);
    for (Timer& timer : due) {
        if (const auto connection = timer.On.lock(); connection && connection->IsOpen())
            timer.Then(*connection);
    }
    return !due.empty();
}

StandInServer::StandInServer(std::string name, wire::Secrets secrets, bool padded)
    : _name(std::move(name)), _secrets(std::move(secrets)), _padded(padded)
{
}

// NOLINTNEXTLINE(bugprone-exception-escape): a stop that fails leaves the thread running; the process ends then.
StandInServer::~StandInServer()
{
    // Stop throws only when the lock on the list of running servers cannot be taken.
    try {
        Stop();
    } catch (...) {
    }
}

void StandInServer::Start(uint16_t port)
{
    // Stop must come before a second Start: replacing a Core whose thread is still joinable ends
    // the process.
    _core = std::make_unique<Core>();
    Core& core = *_core;
    const tcp::endpoint where(asio::ip::make_address("127.0.0.1"), port);
    core.Acceptor.open(where.protocol());
    core.Acceptor.set_option(tcp::acceptor::reuse_address(true));
    core.Acceptor.bind(where);
    core.Acceptor.listen();
    // Read back from the socket, because for port 0 the system has chosen the number.
    _port = core.Acceptor.local_endpoint().port();
    core.Work.emplace(core.Io.get_executor());
    Accept();
    core.Thread = std::thread([&core] { core.Io.run(); });
    ManualClock::OnStep(&StandInServer::RunAllDue);
    // Listed last, once the Core and its thread exist, since those who walk the list post to the
    // server and wait for it.
    const std::lock_guard lock(runningMutex);
    running.insert(this);
}

double StandInServer::Now()
{
    if (const std::optional<double> now = ManualClock::RunningNow())
        return *now;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void StandInServer::RunAllDue()
{
    const std::optional<double> now = ManualClock::RunningNow();
    if (!now)
        return;
    const std::lock_guard lock(runningMutex);
    for (StandInServer* server : running) {
        if (server->_core->FirstDue.load() > *now)
            continue;
        std::promise<void> ran;
        asio::post(server->_core->Io, [&] {
            server->_core->RunDue();
            ran.set_value();
        });
        ran.get_future().get();
    }
}

// Must be called from a thread other than the server's, which has to be free to run the posted
// look while the caller waits.
bool StandInServer::Quiet()
{
    if (!_core)
        return true;
    bool reading;
    {
        const std::lock_guard lock(_mutex);
        reading = !_paused;
    }
    std::promise<bool> answer;
    asio::post(_core->Io, [&] {
        // A timer that has come due is work still to do, as much as a request that waits.
        bool quiet = !_core->RunDue() && !Readable(_core->Acceptor.native_handle());
        for (const auto& weak : _core->Open) {
            if (const auto connection = weak.lock())
                quiet = quiet && connection->Quiet(reading);
        }
        answer.set_value(quiet);
    });
    return answer.get_future().get();
}

bool StandInServer::AllQuiet()
{
    const std::lock_guard lock(runningMutex);
    // Stops at the first server that is not quiet, so the later ones are not asked and their due
    // timers do not run in this look.
    return std::ranges::all_of(running, [](StandInServer* server) { return server->Quiet(); });
}

void StandInServer::Accept()
{
    _core->Acceptor.async_accept([this](auto error, tcp::socket socket) {
        // Closing the acceptor in Stop ends up here, and the chain of accepts ends with it.
        if (error)
            return;
        boost::system::error_code ignored;
        // Without this the system may join small writes into one packet, which would undo
        // SplitReplies.
        socket.set_option(tcp::no_delay(true), ignored);
        auto connection = std::make_shared<Connection>(*this, std::move(socket));
        std::erase_if(_core->Open, [](const auto& weak) { return weak.expired(); });
        _core->Open.push_back(connection);
        {
            const std::lock_guard lock(_mutex);
            ++_connections;
        }
        connection->Begin();
        Accept();
    });
}

// Not for the server's own thread, which cannot join itself. A second call finds no Core and does
// nothing.
void StandInServer::Stop()
{
    if (!_core)
        return;
    {
        const std::lock_guard lock(runningMutex);
        running.erase(this);
    }
    Core& core = *_core;
    asio::post(core.Io, [&core] {
        boost::system::error_code ignored;
        core.Acceptor.close(ignored);
        for (const auto& weak : core.Open) {
            if (const auto connection = weak.lock())
                connection->Close();
        }
        // run() returns without waiting for the cancelled operations; their handlers are destroyed
        // with the Core, and the connections they hold go with them.
        core.Io.stop();
    });
    core.Thread.join();
    _core.reset();
}

void StandInServer::On(int32_t type, Handler handler)
{
    On(type, std::move(handler), nullptr);
}

void StandInServer::On(int32_t type, Handler handler, const void* owner)
{
    const std::lock_guard lock(_mutex);
    // Replaces the owner along with the handler, so the earlier owner's Withdraw no longer touches
    // this type.
    _handlers[type] = {std::move(handler), owner};
}

void StandInServer::Withdraw(const void* owner)
{
    {
        const std::lock_guard lock(_mutex);
        // Later requests no longer find these handlers. One that Dispatch has already copied may
        // still be running, which is what the wait below is for.
        std::erase_if(_handlers, [owner](const auto& entry) { return entry.second.Owner == owner; });
    }
    if (!_core || _core->Thread.get_id() == std::this_thread::get_id())
        return;
    // Handlers run on the server's thread, one at a time: once this runs there, the last of them has ended.
    std::promise<void> passed;
    asio::post(_core->Io, [&passed] { passed.set_value(); });
    passed.get_future().get();
}

Handler StandInServer::Answer(int32_t type) const
{
    const std::lock_guard lock(_mutex);
    const auto found = _handlers.find(type);
    return found == _handlers.end() ? Handler{} : found->second.Run;
}

void StandInServer::SplitReplies(size_t bytes)
{
    const std::lock_guard lock(_mutex);
    _split = bytes;
}

void StandInServer::Damage(std::shared_ptr<Hostile> hostile)
{
    const std::lock_guard lock(_mutex);
    _hostile = std::move(hostile);
}

void StandInServer::Silence(bool silent)
{
    const std::lock_guard lock(_mutex);
    _silent = silent;
}

void StandInServer::PauseReading(bool paused)
{
    const std::lock_guard lock(_mutex);
    _paused = paused;
}

void StandInServer::DropAll()
{
    if (!_core)
        return;
    asio::post(_core->Io, [&core = *_core] {
        for (const auto& weak : core.Open) {
            if (const auto connection = weak.lock())
                connection->Drop();
        }
    });
}

void StandInServer::SendToAll(Bytes message)
{
    if (!_core)
        return;
    // Goes through Send like any reply, so splitting and damage apply here too. The call returns
    // before anything is sent.
    asio::post(_core->Io, [&core = *_core, message = std::move(message)] {
        for (const auto& weak : core.Open) {
            if (const auto connection = weak.lock())
                connection->Send(message);
        }
    });
}

std::vector<wire::Request> StandInServer::Requests() const
{
    const std::lock_guard lock(_mutex);
    return _requests;
}

int StandInServer::Count(int32_t type) const
{
    const std::lock_guard lock(_mutex);
    return static_cast<int>(std::ranges::count(_requests, type, &wire::Request::Type));
}

int StandInServer::Connections() const
{
    const std::lock_guard lock(_mutex);
    return _connections;
}

void StandInServer::Dispatch(Peer& peer, const wire::Request& request)
{
    Handler handler;
    {
        const std::lock_guard lock(_mutex);
        // Recorded before the check for silence, so that Count and Requests include what was never
        // answered.
        _requests.push_back(request);
        if (_silent)
            return;
        if (const auto found = _handlers.find(request.Type); found != _handlers.end())
            handler = found->second.Run;
    }
    // Called with the lock released: a handler that replies enters Peer::Send, which takes _mutex
    // itself and would otherwise block forever.
    if (handler)
        handler(peer, request);
    else
        Handle(peer, request);
}

// NOLINTNEXTLINE(bugprone-exception-escape): a lock that cannot be taken ends the process, as it should.
Answering::~Answering()
{
    // The servers that still run; one that has stopped runs no answer any more.
    std::vector<StandInServer*> servers;
    {
        const std::lock_guard lock(runningMutex);
        servers.assign(running.begin(), running.end());
    }
    // An Answering does not remember which servers it served, so it asks each running one; where
    // it gave no answers, nothing is removed.
    for (StandInServer* server : servers)
        server->Withdraw(this);
}

void Answering::On(StandInServer& server, int32_t type, Handler handler)
{
    // The object's own address marks its answers, which is why it can be neither copied nor
    // assigned.
    server.On(type, std::move(handler), this);
}

} // namespace qel::testbed
