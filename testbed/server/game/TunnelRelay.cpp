/*
 * Relays TLS WebSocket connections on loopback to plain TCP ports, chosen by the path of the
 * upgrade request. One thread runs the io_context and does the work on the sessions and their
 * list, so neither needs a lock; calls from other threads post to it. A session passes through TLS
 * handshake, HTTP request, TCP connect and WebSocket accept, then runs one loop in each direction.
 * Calls that reach clients do nothing before Start.
 */
#include "testbed/server/game/TunnelRelay.h"

#include "base/Bytes.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <thread>

namespace qel::testbed {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ws = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

} // namespace

// Io is declared first so that it is destroyed last, after the acceptor built on it. Open holds
// weak pointers: a session is kept alive by its own pending handlers, not by this list.
struct TunnelRelay::Core {
    asio::io_context Io;
    ssl::context Tls{ssl::context::tls_server};
    tcp::acceptor Acceptor{Io};
    std::vector<std::weak_ptr<Session>> Open;
    std::thread Thread;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> Work;
};

class TunnelRelay::Session : public std::enable_shared_from_this<Session> {
public:
    Session(TunnelRelay& relay, tcp::socket socket)
        : _relay(relay),
          _ws(std::move(socket), relay._core->Tls),
          _upstream(_ws.get_executor()),
          _pause(_ws.get_executor())
    {
    }

    // Needs a shared_ptr to the session already in place, which is why the constructor starts
    // nothing.
    void Begin()
    {
        _ws.next_layer().async_handshake(ssl::stream_base::server, [self = shared_from_this()](auto error) {
            if (error)
                return self->Close();
            http::async_read(self->_ws.next_layer(), self->_buffer, self->_request,
                             [self](auto error, size_t) { self->Route(error); });
        });
    }

    void Inject(Bytes bytes)
    {
        _outgoing.push_back(std::move(bytes));
        // Until the WebSocket handshake has finished, the stream is not ours to write: the bytes wait for it.
        if (_open && !_writing)
            WriteNext();
    }

    // Cuts both links at once, without a WebSocket close frame. Operations still pending end with
    // an error and their handlers may come back here; closing twice is harmless, as the errors are
    // ignored.
    void Close()
    {
        boost::system::error_code ignored;
        beast::get_lowest_layer(_ws).close(ignored);
        _upstream.close(ignored);
    }

private:
    void Route(const beast::error_code& error)
    {
        if (error)
            return Close();
        const std::string target(_request.target());
        {
            // Paths() reads the list from other threads. The path is noted before the checks, so
            // refused ones are listed too.
            const std::lock_guard lock(_relay._mutex);
            _relay._paths.push_back(target);
        }
        constexpr std::string_view Prefix = "/qel/";
        const auto channel = _relay._channels.find(target.starts_with(Prefix) ? target.substr(Prefix.size()) : "");
        if (channel == _relay._channels.end() || !ws::is_upgrade(_request))
            return Close();
        // The channel is reached before the upgrade is accepted, so a client is not let in when
        // the server behind it does not listen.
        _upstream.async_connect(
            {asio::ip::make_address("127.0.0.1"), channel->second}, [self = shared_from_this()](auto error) {
                if (error)
                    return self->Close();
                self->_ws.async_accept(self->_request, [self](auto error) {
                    if (error)
                        return self->Close();
                    self->_ws.binary(true);
                    // The stream stores this callback, so it takes only the counter: a pointer to
                    // the session would make the session keep itself alive.
                    self->_ws.control_callback([pings = &self->_relay._pings](ws::frame_type kind, beast::string_view) {
                        if (kind == ws::frame_type::ping)
                            ++*pings;
                    });
                    self->_open = true;
                    self->FromClient();
                    self->FromServer();
                    if (!self->_writing && !self->_outgoing.empty())
                        self->WriteNext();
                });
            });
    }

    void FromClient()
    {
        // Looks again every 10 ms. A read already waiting when the pause begins still passes its
        // message on. Pings are handled by reads too, so they go uncounted meanwhile.
        if (_relay._paused) {
            _pause.expires_after(std::chrono::milliseconds(10));
            _pause.async_wait([self = shared_from_this()](auto) { self->FromClient(); });
            return;
        }
        _ws.async_read(_incoming, [self = shared_from_this()](auto error, size_t) {
            if (error)
                return self->Close();
            asio::async_write(self->_upstream, self->_incoming.data(), [self](auto error, size_t) {
                if (error)
                    return self->Close();
                self->_incoming.consume(self->_incoming.size());
                self->FromClient();
            });
        });
    }

    void FromServer()
    {
        _upstream.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](auto error, size_t count) {
            // Bytes that came are queued before the error is looked at. Each piece becomes one
            // message of up to 4096 bytes, so its bounds need not match those of the server's own
            // messages.
            if (count > 0)
                self->_outgoing.emplace_back(self->_chunk.begin(), self->_chunk.begin() + count);
            if (error)
                self->_serverGone = true;
            // Called even with an empty queue, since WriteNext also starts the close once the
            // server is gone.
            if (!self->_writing)
                self->WriteNext();
            if (!error)
                self->FromServer();
        });
    }

    // Sends one message at a time, as the stream allows only a single write at once; each finished
    // write starts the next.
    void WriteNext()
    {
        if (_outgoing.empty()) {
            _writing = false;
            // The server hung up: so does the tunnel, once everything it sent has gone on.
            if (_serverGone && !_closing) {
                _closing = true;
                _ws.async_close(ws::close_code::normal, [self = shared_from_this()](auto) { self->Close(); });
            }
            return;
        }
        _writing = true;
        _ws.async_write(asio::buffer(_outgoing.front()), [self = shared_from_this()](auto error, size_t) {
            if (error)
                return self->Close();
            // The front has to stay until its write is done, because the write reads from it;
            // adding at the back does not move it.
            self->_outgoing.pop_front();
            self->WriteNext();
        });
    }

    TunnelRelay& _relay;
    ws::stream<ssl::stream<tcp::socket>> _ws;
    tcp::socket _upstream;
    asio::steady_timer _pause;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    beast::flat_buffer _incoming;
    std::array<uint8_t, 4096> _chunk{};
    std::deque<Bytes> _outgoing;
    bool _open = false;
    bool _writing = false;
    bool _serverGone = false;
    bool _closing = false;
};

TunnelRelay::TunnelRelay(std::map<std::string, uint16_t> channels, const std::string& certificateHost)
    : _channels(std::move(channels)), _certificate(Certificate::SelfSigned(certificateHost))
{
}

// NOLINTNEXTLINE(bugprone-exception-escape): a stop that fails leaves the thread running; the process ends then.
TunnelRelay::~TunnelRelay()
{
    Stop();
}

// All is set up before the thread starts, so a failure to bind throws to the caller. A second
// Start needs a Stop first: replacing the core while its thread runs would end the process.
void TunnelRelay::Start(uint16_t port)
{
    _core = std::make_unique<Core>();
    Core& core = *_core;
    core.Tls.use_certificate_chain(asio::buffer(_certificate.CertificatePem));
    core.Tls.use_private_key(asio::buffer(_certificate.KeyPem), ssl::context::pem);
    const tcp::endpoint where(asio::ip::make_address("127.0.0.1"), port);
    core.Acceptor.open(where.protocol());
    core.Acceptor.set_option(tcp::acceptor::reuse_address(true));
    core.Acceptor.bind(where);
    core.Acceptor.listen();
    _port = core.Acceptor.local_endpoint().port();
    // Keeps run() going even when no operation is pending, so that posted work is still carried
    // out.
    core.Work.emplace(core.Io.get_executor());
    Accept();
    core.Thread = std::thread([&core] { core.Io.run(); });
}

void TunnelRelay::Accept()
{
    _core->Acceptor.async_accept([this](auto error, tcp::socket socket) {
        if (error)
            return;
        auto session = std::make_shared<Session>(*this, std::move(socket));
        std::erase_if(_core->Open, [](const auto& weak) { return weak.expired(); });
        _core->Open.push_back(session);
        session->Begin();
        Accept();
    });
}

// Must not be called on the relay's own thread, which it joins. Without a core it does nothing, so
// a repeat is harmless.
void TunnelRelay::Stop()
{
    if (!_core)
        return;
    Core& core = *_core;
    asio::post(core.Io, [&core] {
        boost::system::error_code ignored;
        core.Acceptor.close(ignored);
        for (const auto& weak : core.Open) {
            if (const auto session = weak.lock())
                session->Close();
        }
        // run() returns after this handler; handlers still pending are destroyed with the
        // io_context, and let go of their sessions.
        core.Io.stop();
    });
    core.Thread.join();
    _core.reset();
}

// The acceptor stays open, so clients can connect again.
void TunnelRelay::DropAll()
{
    if (!_core)
        return;
    asio::post(_core->Io, [&core = *_core] {
        for (const auto& weak : core.Open) {
            if (const auto session = weak.lock())
                session->Close();
        }
    });
}

void TunnelRelay::SendToClients(Bytes bytes)
{
    if (!_core)
        return;
    asio::post(_core->Io, [&core = *_core, bytes = std::move(bytes)] {
        for (const auto& weak : core.Open) {
            // Each session gets its own copy, since its queue keeps the bytes until they are
            // written.
            if (const auto session = weak.lock())
                session->Inject(bytes);
        }
    });
}

std::vector<std::string> TunnelRelay::Paths() const
{
    const std::lock_guard lock(_mutex);
    return _paths;
}

} // namespace qel::testbed
