/*
 * Carries a byte stream over a secure WebSocket without blocking the frame loop. The pipe's
 * methods hand work to a shared Core, whose thread runs the connecting steps, reads, writes and
 * pings as chains of callbacks. Received chunks come back through a queue under a mutex, packets
 * to send are posted to the thread, and an atomic status tells both sides how the link stands.
 * Connect has to succeed before Send; Close detaches the core at once and leaves its shutdown to
 * the I/O thread and a worker.
 */
#include "net/WsGamePipe.h"

#include "net/NetConstants.h"
#include "platform/Workers.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <thread>

namespace qel {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Socket = ws::stream<ssl::stream<beast::tcp_stream>>;

struct Address {
    std::string Host;
    std::string Port = "443";
    std::string Target;
};

// Behind the scheme, host:8443/play gives the host, port 8443 and target /play. Without a port or
// a path, 443 and / stand in; any other scheme gives nullopt.
std::optional<Address> ParseAddress(std::string_view url)
{
    constexpr std::string_view Scheme = "wss://";
    if (!url.starts_with(Scheme))
        return std::nullopt;
    url.remove_prefix(Scheme.size());
    const size_t slash = url.find('/');
    Address address;
    address.Target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    const std::string_view authority = url.substr(0, slash);
    const size_t colon = authority.rfind(':');
    address.Host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
        address.Port = std::string(authority.substr(colon + 1));
        // The length and digit tests come first, so stoi sees at most 99999 and cannot throw.
        if (address.Port.empty() || address.Port.size() > 5 || !std::ranges::all_of(address.Port, ::isdigit) ||
            std::stoi(address.Port) == 0 || std::stoi(address.Port) > 65535)
            return std::nullopt;
    }
    if (address.Host.empty() || std::ranges::any_of(address.Host, [](char c) { return c <= ' ' || c == '@'; }))
        return std::nullopt;
    return address;
}

} // namespace

// Pending handlers hold a shared pointer to the core, so it outlives the pipe's own pointer for as
// long as one is left. Mutex guards the received chunks, their count, Paused and the error fields;
// once the thread runs, the stream, the timers and Outgoing are used there.
struct WsGamePipe::Core : std::enable_shared_from_this<Core> {
    enum class State { Connecting, Open, Closed };

    explicit Core(Address address) : Where(std::move(address)) {}

    Address Where;
    // Declared ahead of the resolver and the timers, which are built on it, so that it is
    // destroyed after them.
    asio::io_context Io;
    ssl::context Tls{ssl::context::tls_client};
    tcp::resolver Resolver{Io};
    std::unique_ptr<Socket> Stream;
    asio::steady_timer SendTimer{Io};
    asio::steady_timer KeepAliveTimer{Io};
    std::deque<Bytes> Outgoing;
    /// The bytes that Send has handed over and the socket has not yet written; the main thread counts them in.
    std::atomic<size_t> OutgoingBytes = 0;
    std::array<uint8_t, ReceiveChunk> Buffer{};
    std::thread Thread;

    mutable std::mutex Mutex;
    std::deque<Bytes> Incoming;
    /// The bytes in Incoming; past HeldLimit the thread stops reading until the main thread has taken most.
    size_t IncomingBytes = 0;
    bool Paused = false;
    std::string Error;
    /// Error is a write's: one that failed or timed out.
    bool SendFailed = false;
    std::atomic<State> Status = State::Connecting;
    std::atomic<bool> HandshakeDone = false;

    void Prepare()
    {
        Tls.set_default_verify_paths();
        if (const Path& root = NetConstants::Settings().TrustRoot; !root.empty())
            Tls.load_verify_file(root.string());
        Tls.set_verify_mode(ssl::verify_peer);
        // The stream takes its verify mode from the context when it is made, so the context has to
        // be set up before this.
        Stream = std::make_unique<Socket>(Io, Tls);
        // The tunnel host may serve several names: say which one (an address is never sent as a name), and accept
        // a certificate only for it.
        boost::system::error_code notAnAddress;
        asio::ip::make_address(Where.Host, notAnAddress);
        if (notAnAddress && !SSL_set_tlsext_host_name(Stream->next_layer().native_handle(), Where.Host.c_str()))
            throw std::runtime_error("the tunnel host name cannot be sent");
        Stream->next_layer().set_verify_callback(ssl::host_name_verification(Where.Host));
    }

    void Start()
    {
        // Each step starts the next from its handler, and a failure ends the chain through Fail.
        // The first operation is begun before the thread starts, because run returns as soon as it
        // has no work.
        Resolver.async_resolve(Where.Host, Where.Port, [self = shared_from_this()](auto error, auto found) {
            if (error)
                return self->Fail(error);
            beast::get_lowest_layer(*self->Stream).async_connect(found, [self](auto error, auto) {
                if (error)
                    return self->Fail(error);
                self->Stream->next_layer().async_handshake(ssl::stream_base::client, [self](auto error) {
                    if (error)
                        return self->Fail(error);
                    const std::string host =
                        self->Where.Port == "443" ? self->Where.Host : self->Where.Host + ":" + self->Where.Port;
                    self->Stream->async_handshake(host, self->Where.Target, [self](auto error) {
                        if (error)
                            return self->Fail(error);
                        self->Opened();
                    });
                });
            });
        });
        // The pipe's Close joins this thread before the core goes.
        Thread = std::thread([this] { Io.run(); });
    }

    void Opened()
    {
        beast::get_lowest_layer(*Stream).expires_never();
        Stream->binary(true);
        // A quiet tunnel stays open: a ping goes out every interval and nothing closes on silence (losing the
        // link is for the session's link watch to notice).
        Stream->set_option(ws::stream_base::timeout::suggested(beast::role_type::client));
        // Stays true after Status moves on to Closed, which lets Connect tell a link lost after
        // the handshake from one that was never made.
        HandshakeDone = true;
        Status = State::Open;
        Receive();
        KeepAlive();
    }

    // The next wait starts when the ping has been written, so one ping at most is under way. While
    // reading is paused, this cycle also keeps the I/O thread in work; without it, run could
    // return on an open link.
    void KeepAlive()
    {
        KeepAliveTimer.expires_after(std::chrono::milliseconds(static_cast<int>(KeepAliveInterval * 1000)));
        KeepAliveTimer.async_wait([self = shared_from_this()](auto error) {
            if (error || self->Status != State::Open)
                return;
            self->Stream->async_ping({}, [self](auto pingError) {
                if (pingError)
                    return self->Fail(pingError);
                self->KeepAlive();
            });
        });
    }

    void Receive()
    {
        // One read is pending at a time, since they all fill the same Buffer; the bytes are copied
        // out before the next starts. A chunk may be part of a WebSocket message, so its borders
        // mean nothing to the reader.
        Stream->async_read_some(asio::buffer(Buffer), [self = shared_from_this()](auto error, size_t count) {
            bool full = false;
            {
                const std::lock_guard lock(self->Mutex);
                if (count > 0) {
                    self->Incoming.emplace_back(self->Buffer.begin(), self->Buffer.begin() + count);
                    self->IncomingBytes += count;
                }
                // A server that sends faster than the frames read waits, as it would on a full TCP window.
                full = self->IncomingBytes >= HeldLimit;
                // Set under the same lock as the byte count, so that Read sees the two together
                // and cannot miss the pause. After an error it stays false, as there is no read to
                // resume.
                self->Paused = full && !error;
            }
            if (error == ws::error::closed || error == asio::error::operation_aborted)
                self->Status = State::Closed;
            else if (error)
                self->Fail(error);
            else if (!full)
                self->Receive();
        });
    }

    void Queue(Bytes packet)
    {
        if (Status != State::Open) {
            OutgoingBytes -= packet.size();
            return;
        }
        Outgoing.push_back(std::move(packet));
        // A size of 1 means that no write was running, so the chain starts here; otherwise the
        // running write's handler gets to this packet in turn. The stream allows only one such
        // write at a time.
        if (Outgoing.size() == 1)
            WriteNext();
    }

    void WriteNext()
    {
        // Each packet gets its own time limit. The wait ends without an error when the time has
        // run out; a cancelled wait reports operation_aborted and does nothing.
        SendTimer.expires_after(std::chrono::milliseconds(static_cast<int>(SendTimeout * 1000)));
        SendTimer.async_wait([self = shared_from_this()](auto error) {
            if (!error) {
                self->FailSend("websocket send timed out");
                self->Abort();
            }
        });
        // The write reads straight from the front packet. Queue may add more meanwhile, since
        // appending to a deque leaves references to its elements valid.
        Stream->async_write(asio::buffer(Outgoing.front()), [self = shared_from_this()](auto error, size_t) {
            self->SendTimer.cancel();
            if (error) {
                if (error != asio::error::operation_aborted)
                    self->FailSend(error.message());
                self->Status = State::Closed;
                return self->Abort();
            }
            // An abort keeps only the packet being written, which this handler lets go.
            if (self->Outgoing.empty())
                return;
            self->OutgoingBytes -= self->Outgoing.front().size();
            self->Outgoing.pop_front();
            if (self->Status == State::Open && !self->Outgoing.empty())
                self->WriteNext();
        });
    }

    // On the I/O thread: whatever is pending ends with operation_aborted, and the thread runs out of work.
    void Abort()
    {
        Status = State::Closed;
        Resolver.cancel();
        SendTimer.cancel();
        KeepAliveTimer.cancel();
        // A packet is being written while any is queued, and the write reads it until its handler runs: only the
        // ones behind it go now.
        if (Outgoing.size() > 1)
            Outgoing.erase(std::next(Outgoing.begin()), Outgoing.end());
        OutgoingBytes = Outgoing.empty() ? 0 : Outgoing.front().size();
        beast::error_code ignored;
        // Closes the socket without a WebSocket closing handshake, so nothing waits for the
        // server's answer.
        beast::get_lowest_layer(*Stream).socket().close(ignored);
    }

    void Fail(const beast::error_code& error)
    {
        if (error != asio::error::operation_aborted)
            Fail(error.message());
        Status = State::Closed;
    }

    void Fail(const std::string& text)
    {
        {
            const std::lock_guard lock(Mutex);
            // The first error is kept; later ones from the same breakdown do not replace it.
            if (Error.empty())
                Error = text;
        }
        Status = State::Closed;
    }

    void FailSend(const std::string& text)
    {
        {
            const std::lock_guard lock(Mutex);
            // Text and flag change together, so the flag speaks for the kept text: a write that
            // fails after a read error leaves it false.
            if (Error.empty()) {
                Error = text;
                SendFailed = true;
            }
        }
        Status = State::Closed;
    }

    // Copies the text and leaves it in place, so asking again gives the same answer.
    std::string TakeError() const
    {
        const std::lock_guard lock(Mutex);
        return Error;
    }

    bool TakeSendFailed() const
    {
        const std::lock_guard lock(Mutex);
        return SendFailed;
    }
};

WsGamePipe::WsGamePipe() = default;

WsGamePipe::~WsGamePipe()
{
    // Closing only hands the socket and the thread to others to end; should that fail for want of memory, they are
    // left to the process's end rather than ending the process here.
    try {
        Close();
    } catch (...) {
    }
}

Task<> WsGamePipe::Connect(std::string url, float timeoutSec)
{
    _lastError.clear();
    Close();
    const auto address = ParseAddress(url);
    if (!address) {
        _lastError = fmt::format("not a tunnel address: '{}'", url);
        co_return;
    }
    // This local pointer keeps the core usable across the waits below, even if a Close empties
    // _core in the meantime.
    auto core = std::make_shared<Core>(*address);
    try {
        core->Prepare();
    } catch (const std::exception& error) {
        _lastError = error.what();
        co_return;
    }
    _core = core;
    core->Start();

    const float deadline = Time::Real() + timeoutSec;
    while (core->Status == Core::State::Connecting && Time::Real() < deadline)
        co_await NextFrame();
    if (core->Status == Core::State::Open)
        co_return;
    const std::string error = core->TakeError();
    if (core->Status == Core::State::Connecting)
        _lastError = "websocket connect timed out";
    else if (core->HandshakeDone)
        _lastError = "websocket not open";
    else
        _lastError = error.empty() ? "websocket connect failed" : error;
    // _lastError is set by now, so Close keeps it and does not take the core's text.
    Close();
}

bool WsGamePipe::Connected() const
{
    return _core && _core->Status == Core::State::Open;
}

bool WsGamePipe::DataAvailable() const
{
    // Bytes that arrived before the link closed stay readable until Close, so this can be true
    // while Connected is false.
    if (_partialAt < _partial.size())
        return true;
    if (!_core)
        return false;
    const std::lock_guard lock(_core->Mutex);
    return !_core->Incoming.empty();
}

// Serves one chunk at a time: 1000 bytes read through a 400-byte buffer come out as 400, 400 and
// 200. Nothing waiting gives 0, whether the link is open or closed.
size_t WsGamePipe::Read(std::span<uint8_t> buffer)
{
    if (_partialAt >= _partial.size()) {
        if (!_core)
            return 0;
        bool resume = false;
        {
            const std::lock_guard lock(_core->Mutex);
            if (_core->Incoming.empty())
                return 0;
            _partial = std::move(_core->Incoming.front());
            _core->Incoming.pop_front();
            _core->IncomingBytes -= _partial.size();
            // Resuming at a quarter of the limit, not just below it, keeps reading from stopping
            // and starting with each chunk. Clearing Paused under the lock lets one pause post
            // only one Receive, which has to run on the I/O thread.
            resume = _core->Paused && _core->IncomingBytes <= HeldLimit / 4;
            if (resume)
                _core->Paused = false;
        }
        _partialAt = 0;
        if (resume)
            asio::post(_core->Io, [core = _core] {
                if (core->Status == Core::State::Open)
                    core->Receive();
            });
    }
    const size_t count = std::min(buffer.size(), _partial.size() - _partialAt);
    std::memcpy(buffer.data(), _partial.data() + _partialAt, count);
    _partialAt += count;
    return count;
}

void WsGamePipe::Send(ByteSpan packet)
{
    if (!Connected())
        throw std::runtime_error("websocket closed");
    // Counted before the post, because the I/O thread may write the packet and take its bytes off
    // at once.
    _core->OutgoingBytes += packet.size();
    asio::post(_core->Io, [core = _core, bytes = ToBytes(packet)]() mutable { core->Queue(std::move(bytes)); });
}

size_t WsGamePipe::QueuedBytes() const
{
    return _core ? _core->OutgoingBytes.load() : 0;
}

void WsGamePipe::Close()
{
    _partial.clear();
    _partialAt = 0;
    // Detached first, so the pipe counts as unconnected from here on and a second Close has
    // nothing left to do.
    const std::shared_ptr<Core> core = std::exchange(_core, {});
    if (!core)
        return;
    if (_lastError.empty()) {
        _lastError = core->TakeError();
        _sendFailed = core->TakeSendFailed();
    }
    core->Status = Core::State::Closed;
    {
        const std::lock_guard lock(core->Mutex);
        core->Incoming.clear();
        core->IncomingBytes = 0;
    }
    // Closing the socket ends the pending operations; without it, run would not return on an open
    // link and the join below would keep waiting.
    asio::post(core->Io, [core] { core->Abort(); });
    // Joining waits for the I/O thread to run out of work, which takes a moment; the frame does not wait.
    Workers::Post([core] {
        if (core->Thread.joinable())
            core->Thread.join();
        // If the thread had already run out of work, the posted Abort is still queued and holds a
        // reference to the core. A finished run leaves the context stopped, so it needs the
        // restart before poll can run that handler and let the reference go.
        core->Io.restart();
        core->Io.poll();
    });
}

std::string WsGamePipe::LastError() const
{
    if (!_lastError.empty() || !_core)
        return _lastError;
    return _core->TakeError();
}

bool WsGamePipe::SendFailed() const
{
    // The same test as in LastError, so that the flag and the text come from the same side.
    if (!_lastError.empty() || !_core)
        return _sendFailed;
    return _core->TakeSendFailed();
}

} // namespace qel
