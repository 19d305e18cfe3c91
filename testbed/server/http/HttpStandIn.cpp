/*
 * Runs a blocking HTTP/1.1 server on a loopback port. One thread accepts; each connection gets a
 * thread that reads a request, records it, asks the handler and sends the reply, over and over.
 * Serve and Send are templates, so plain and TLS links share them. One lock guards the request
 * list, another the stop flag and the lists of sockets and threads. Destruction wakes the blocked
 * threads and joins them.
 */
#include "testbed/server/http/HttpStandIn.h"

#include "platform/Files.h"
#include "testbed/server/game/Certificate.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fmt/format.h>

namespace qel::testbed {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using Tcp = asio::ip::tcp;

constexpr size_t ChunkBytes = 64 << 10;

} // namespace

struct HttpStandIn::Server {
    explicit Server(HttpStandIn& owner) : Owner(owner) {}

    void Accepted(Tcp::socket& socket);
    template <class Stream>
    void Serve(Stream& stream);
    template <class Stream>
    bool Send(Stream& stream, const HttpReply& reply);

    HttpStandIn& Owner;
    std::optional<Certificate> Secure;
    ssl::context Tls{ssl::context::tls_server};
    asio::io_context Io;
    // Bound and listening from construction on, at a port the system picks; early clients wait in
    // its queue until the accept thread runs.
    Tcp::acceptor Acceptor{Io, Tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    std::mutex Mutex;
    std::condition_variable Stopped;
    bool Stopping = false;
    std::vector<std::shared_ptr<Tcp::socket>> Sockets;
    std::vector<std::thread> Threads;
    std::thread AcceptThread;

    // Joins the connection threads, so it waits for a handler that is still running.
    void Stop()
    {
        {
            const std::scoped_lock lock(Mutex);
            Stopping = true;
            boost::system::error_code ignored;
            // A blocked accept does not see its socket close: a last connection wakes it.
            Tcp::socket wake(Io);
            wake.connect(Acceptor.local_endpoint(), ignored);
            // A shutdown wakes a blocked read; the sockets close once their threads are done with them.
            for (const auto& socket : Sockets)
                socket->shutdown(Tcp::socket::shutdown_both, ignored);
        }
        Stopped.notify_all();
        // Once the accept thread is gone nothing adds to the lists, so they are read below without
        // the lock.
        if (AcceptThread.joinable())
            AcceptThread.join();
        boost::system::error_code ignored;
        Acceptor.close(ignored);
        for (std::thread& thread : Threads)
            thread.join();
        for (const auto& socket : Sockets)
            socket->close(ignored);
    }

    // Holds a connection thread until Stop. The flag is checked under the lock, so a stop that
    // came earlier is seen at once.
    bool WaitForStop()
    {
        std::unique_lock lock(Mutex);
        Stopped.wait(lock, [this] { return Stopping; });
        return true;
    }
};

HttpStandIn::HttpStandIn(Handler handler, std::optional<std::string> tlsHost)
    : _handler(std::move(handler)), _server(std::make_unique<Server>(*this))
{
    // Done before the accept thread starts, since connection threads read the certificate and
    // context without a lock.
    if (tlsHost) {
        const Certificate& secure = _server->Secure.emplace(Certificate::SelfSigned(*tlsHost));
        _server->Tls.use_certificate_chain(asio::buffer(secure.CertificatePem));
        _server->Tls.use_private_key(asio::buffer(secure.KeyPem), ssl::context::pem);
    }
    _port = _server->Acceptor.local_endpoint().port();
    _server->AcceptThread = std::thread([this] {
        Server& server = *_server;
        for (;;) {
            auto socket = std::make_shared<Tcp::socket>(server.Io);
            boost::system::error_code error;
            server.Acceptor.accept(*socket, error);
            // Taken only after the blocking accept, so that Stop can get the lock meanwhile.
            // Socket and thread are added together under it: Stop sees both or neither.
            const std::scoped_lock lock(server.Mutex);
            if (error || server.Stopping)
                return;
            server.Sockets.push_back(socket);
            server.Threads.emplace_back([&server, socket] { server.Accepted(*socket); });
        }
    });
}

HttpStandIn::~HttpStandIn()
{
    // The threads use the handler and the request list, so they must end before any member goes.
    _server->Stop();
}

std::string HttpStandIn::Url(std::string_view path) const
{
    return fmt::format("{}://127.0.0.1:{}{}", _server->Secure ? "https" : "http", _port, path);
}

std::string HttpStandIn::CertificatePem() const
{
    const std::optional<Certificate>& secure = _server->Secure;
    return secure ? secure->CertificatePem : "";
}

std::vector<HttpExchange> HttpStandIn::Requests() const
{
    const std::scoped_lock lock(_mutex);
    return _requests;
}

int HttpStandIn::Count(std::string_view path) const
{
    const auto requests = Requests();
    return static_cast<int>(
        std::ranges::count_if(requests, [&](const auto& request) { return request.Path() == path; }));
}

void HttpStandIn::Record(HttpExchange exchange)
{
    const std::scoped_lock lock(_mutex);
    _requests.push_back(std::move(exchange));
}

void HttpStandIn::Server::Accepted(Tcp::socket& socket)
{
    if (!Secure) {
        Serve(socket);
        return;
    }
    // Wraps the socket by reference, so the one that Stop shuts down is the one in use here.
    ssl::stream<Tcp::socket&> tls(socket, Tls);
    boost::system::error_code error;
    tls.handshake(ssl::stream_base::server, error);
    if (!error)
        Serve(tls);
}

template <class Stream>
void HttpStandIn::Server::Serve(Stream& socket)
{
    // Kept across requests, because a read may already take in the start of the next one.
    beast::flat_buffer buffer;
    boost::system::error_code error;
    for (;;) {
        http::request<http::string_body> request;
        http::read(socket, buffer, request, error);
        if (error)
            return;
        HttpExchange exchange{.Method = std::string(request.method_string()),
                              .Target = std::string(request.target()),
                              .Body = request.body()};
        // Names are kept as the client wrote them; of a name repeated in the same spelling, the
        // last value stays.
        for (const auto& field : request)
            exchange.Headers[std::string(field.name_string())] = std::string(field.value());
        // Recorded before the handler runs, so the handler, and a client that has its reply, find
        // the request in the list.
        Owner.Record(exchange);
        try {
            if (!Send(socket, Owner._handler(exchange)) || !request.keep_alive())
                return;
        } catch (const std::exception& failure) {
            fmt::print(stderr, "stand-in: {}\n", failure.what());
            return;
        }
    }
}

template <class Stream>
bool HttpStandIn::Server::Send(Stream& socket, const HttpReply& reply)
{
    std::optional<File> file;
    uint64_t length = reply.Body.size();
    if (!reply.File.empty()) {
        file = File::Open(reply.File);
        length = Files::SizeOf(reply.File).value_or(0);
    }
    // Promises the full length even when the reply is to stall or be cut, so the client can tell
    // that bytes are missing.
    std::string head = fmt::format("HTTP/1.1 {} Stand-in\r\nContent-Length: {}\r\n", reply.Status, length);
    for (const auto& [name, value] : reply.Headers)
        head += fmt::format("{}: {}\r\n", name, value);
    head += "\r\n";
    boost::system::error_code error;
    asio::write(socket, asio::buffer(head), error);

    // Of 200000 bytes with a stall after 100000, two pieces go out, 65536 and 34464, before the
    // wait.
    const uint64_t limit = std::min({length, reply.StallAfter.value_or(length), reply.CutAfter.value_or(length)});
    std::vector<uint8_t> chunk(ChunkBytes);
    for (uint64_t sent = 0; sent < limit && !error;) {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(ChunkBytes, limit - sent));
        if (file)
            file->Read(std::span(chunk).first(count));
        else
            std::copy_n(reply.Body.begin() + static_cast<ptrdiff_t>(sent), count, chunk.begin());
        asio::write(socket, asio::buffer(chunk.data(), count), error);
        sent += count;
    }
    // A stall at or past the full length has no effect. Otherwise this waits for the stop and then
    // gives false, which ends the loop in Serve.
    if (reply.StallAfter && *reply.StallAfter < length)
        return !WaitForStop();
    // True only when the whole body went out: after a cut, the client would take a further reply
    // for the missing bytes.
    return !error && limit == length;
}

} // namespace qel::testbed
