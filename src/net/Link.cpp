/*
 * Carries whole game messages over a non-blocking TCP socket or a WsGamePipe tunnel; each connect
 * drops the previous connection first. Both connects work on a local object and store it in the
 * link only when it is up, so a failed attempt leaves nothing behind. Send pads if asked to, then
 * queues and flushes; ReadAvailable feeds raw bytes to the framer, from which TryPop takes
 * complete messages. A TCP backlog moves on only when Send or ReadAvailable runs, so an owner must
 * keep reading even when it has nothing to send.
 */
#include "net/Link.h"

#include "net/NetConstants.h"
#include "net/WsGamePipe.h"
#include "platform/Workers.h"

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace qel {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

} // namespace

struct Link::Tcp {
    asio::io_context Io;
    tcp::socket Socket{Io};
    // Bytes that the socket has not yet taken, and since when the oldest of them waits.
    Bytes Pending;
    float PendingSince = 0;
};

// Defined here because the header only declares Tcp and WsGamePipe, and building or destroying the
// unique_ptr needs the full type.
Link::Link() = default;

Link::~Link()
{
    Close();
}

Task<std::string> Link::ConnectTcp(std::string host, int port, std::string badHostText)
{
    Close();
    boost::system::error_code error;
    const asio::ip::address address = asio::ip::make_address(host, error);
    // The port is checked before it is narrowed to 16 bits below, where 65536 would turn into 0.
    if (error || port <= 0 || port > 65535)
        co_return badHostText;

    auto connection = std::make_shared<Tcp>();
    connection->Socket.open(address.is_v4() ? tcp::v4() : tcp::v6(), error);
    if (error)
        co_return error.message();
    struct Outcome {
        bool Done = false;
        boost::system::error_code Error;
    };
    const auto outcome = std::make_shared<Outcome>();
    connection->Socket.async_connect({address, static_cast<uint16_t>(port)}, [outcome](auto result) {
        outcome->Done = true;
        outcome->Error = result;
    });
    const float deadline = Time::Real() + TcpConnectTimeout;
    while (true) {
        // poll runs what is ready and returns at once. A context that ran out of work counts as
        // stopped, and without restart a later poll would do nothing.
        connection->Io.restart();
        connection->Io.poll();
        if (outcome->Done || Time::Real() >= deadline)
            break;
        co_await NextFrame();
    }
    if (!outcome->Done)
        co_return fmt::format("connect {}:{} timed out", host, port);
    if (outcome->Error) {
        const std::string message = outcome->Error.message();
        co_return message.empty() ? fmt::format("connect {}:{} failed", host, port) : message;
    }
    connection->Socket.set_option(tcp::no_delay(true), error);
    if (error)
        co_return error.message();
    connection->Socket.set_option(asio::socket_base::keep_alive(true), error); // A refusal does no harm.
    // From here on a read or write that cannot go ahead gives would_block instead of holding the
    // frame; Flush and ReadAvailable stop on that error.
    connection->Socket.non_blocking(true, error);
    if (error)
        co_return error.message();
    _tcp = std::move(connection);
    co_return "";
}

Task<std::string> Link::ConnectTunnel(std::string url, float timeoutSec)
{
    Close();
    auto pipe = std::make_unique<WsGamePipe>();
    co_await pipe->Connect(std::move(url), timeoutSec);
    if (!pipe->Connected())
        co_return pipe->LastError();
    _pipe = std::move(pipe);
    co_return "";
}

bool Link::Up() const
{
    return _tcp != nullptr || (_pipe && _pipe->Connected());
}

void Link::Send(ByteSpan packet)
{
    // A string is spent only on a message that goes out: one that a closed link refuses would leave its string
    // as one of the two the next message must avoid, although no server saw it.
    if (_pipe ? !_pipe->Connected() : !_tcp)
        throw std::runtime_error(_pipe ? "websocket closed" : "not connected");
    // Named so that it outlives the view taken of it below.
    const Message padded = _pads ? PacketIO::AddGarbage(packet, _padding) : Message();
    const ByteSpan bytes = _pads ? ByteSpan(padded) : packet;
    if (_pipe) {
        if (_pipe->QueuedBytes() + bytes.size() > MaxQueuedBytes)
            throw std::runtime_error("send queue full");
        return _pipe->Send(bytes);
    }
    // The limit counts only while bytes already wait, so with an empty queue a packet of any size
    // is taken. Otherwise one more Flush may make room before the send is refused.
    if (!_tcp->Pending.empty() && _tcp->Pending.size() + bytes.size() > MaxQueuedBytes) {
        Flush();
        if (_tcp->Pending.size() + bytes.size() > MaxQueuedBytes)
            throw std::runtime_error("send queue full");
    }
    if (_tcp->Pending.empty())
        _tcp->PendingSince = Time::Real();
    _tcp->Pending.insert(_tcp->Pending.end(), bytes.begin(), bytes.end());
    Flush();
}

bool Link::SendFailed() const
{
    return _pipe && !_pipe->Connected() && _pipe->SendFailed();
}

void Link::Flush()
{
    Tcp& tcp = *_tcp;
    while (!tcp.Pending.empty()) {
        boost::system::error_code error;
        const size_t sent = tcp.Socket.write_some(asio::buffer(tcp.Pending), error);
        if (error == asio::error::would_block || error == asio::error::try_again)
            break;
        if (error)
            throw std::runtime_error(error.message());
        tcp.Pending.erase(tcp.Pending.begin(), tcp.Pending.begin() + static_cast<ptrdiff_t>(sent));
        // Any progress restarts the clock: the timeout means 8 seconds in which the socket took
        // nothing, not the age of a packet.
        tcp.PendingSince = Time::Real();
    }
    if (!tcp.Pending.empty() && Time::Real() - tcp.PendingSince > SendTimeout)
        throw std::runtime_error("send timed out");
}

std::optional<std::string> Link::PumpMessages(std::vector<Message>& into, const std::function<void(ByteSpan)>& send)
{
    std::optional<std::string> failure;
    try {
        ReadAvailable(true);
    } catch (const std::exception& error) {
        // Held back until the loop below has delivered the messages framed before the failure.
        failure = error.what();
    }
    Message message;
    while (TryPop(message)) {
        if (!failure && PacketIO::ReadType(message) == NetConstants::HeartbeatClientReq)
            send(PacketIO::HeartbeatAns());
        into.push_back(std::move(message));
    }
    return failure;
}

void Link::ReadAvailable(bool endIsFailure)
{
    std::array<uint8_t, ReadChunk> buffer;
    size_t budget = ReadBudget;
    const auto room = [&] { return std::span(buffer.data(), std::min(buffer.size(), budget)); };
    if (_pipe) {
        size_t count = 0;
        // The budget is tested first, so when it runs out, count keeps the size of the last read.
        // It is then not 0, and the check for a closed tunnel below waits until a later call has
        // read the rest.
        while (budget > 0 && (count = _pipe->Read(room())) > 0) {
            _framer.Add({buffer.data(), count});
            budget -= count;
        }
        // A send or receive that failed on the tunnel's thread closed the pipe there; its owner learns why here,
        // once everything that came before is read.
        if (count == 0 && endIsFailure && !_pipe->Connected()) {
            if (std::string error = _pipe->LastError(); !error.empty())
                throw std::runtime_error(error);
        }
        return;
    }
    if (!_tcp)
        return;
    // Moves the backlog on in frames without a Send, and notices a timeout there.
    Flush();
    while (budget > 0) {
        boost::system::error_code error;
        const size_t count = _tcp->Socket.read_some(asio::buffer(room().data(), room().size()), error);
        if (count > 0) {
            _framer.Add({buffer.data(), count});
            budget -= count;
        }
        if (error == asio::error::would_block || error == asio::error::try_again)
            return;
        if (error == asio::error::eof) {
            _peerClosed = true;
            if (endIsFailure)
                throw std::runtime_error("connection closed by the server");
            return;
        }
        if (error)
            throw std::runtime_error(error.message());
    }
}

void Link::Close()
{
    _framer.Reset();
    _padding = {};
    _peerClosed = false;
    // The member is emptied first, so a second Close finds nothing to do.
    if (const auto pipe = std::move(_pipe))
        pipe->Close();
    if (auto tcp = std::move(_tcp)) {
        // Reset rather than drain: the server learns at once, and the frame does not wait.
        Workers::Post([tcp = std::move(tcp)] {
            boost::system::error_code ignored;
            // With a linger of 0, close discards unsent bytes and resets the connection.
            tcp->Socket.set_option(asio::socket_base::linger(true, 0), ignored);
            tcp->Socket.close(ignored);
        });
    }
}

} // namespace qel
