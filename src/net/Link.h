#pragma once

#include "base/Bytes.h"
#include "base/Task.h"
#include "net/PacketIO.h"
#include "net/RecvFramer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class WsGamePipe;

/// One connection to a game server, over TCP or the tunnel, with its receive framer. Nothing it does waits on
/// the network: connects are polled once a frame, reads take what has arrived, and writes that the socket
/// cannot take at once are queued in order and fail after SendTimeout.
class Link {
public:
    static constexpr float TcpConnectTimeout = 5;
    static constexpr float SendTimeout = 8;
    /// Bytes that may wait for the socket (or the tunnel) at most; a send past it fails with "send queue full",
    /// so a server that stops reading cannot make the client hold everything it would have sent.
    static constexpr size_t MaxQueuedBytes = 256 * 1024;
    static constexpr size_t ReadChunk = 4096;
    /// Bytes one read takes at most: a server that floods the link can neither hold a frame nor fill the
    /// memory; what it sent beyond waits in the socket (or the tunnel) for the next frame.
    static constexpr size_t ReadBudget = 64 * ReadChunk;

    Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link();

    /// Connects to an IP address literal; no name is looked up. Gives "" on success or the failure's text:
    /// `badHostText` for a host that is no address, "connect {host}:{port} timed out" after 5 s, or the
    /// platform's message (else "connect {host}:{port} failed").
    Task<std::string> ConnectTcp(std::string host, int port, std::string badHostText);
    /// Connects the tunnel (NetConstants::TunnelWs). Gives "" or the tunnel's error.
    Task<std::string> ConnectTunnel(std::string url, float timeoutSec);

    /// Whether a TCP stream exists or the tunnel is open.
    bool Up() const;
    /// Whether there is a connection at all, even a tunnel that the server has closed but that still holds
    /// bytes to read.
    bool Exists() const { return _tcp != nullptr || _pipe != nullptr; }
    /// Whether the tunnel carries this link.
    bool OverTunnel() const { return _pipe != nullptr; }
    std::string_view TransportName() const { return OverTunnel() ? "WS" : "TCP"; }
    /// Whether the server ended the stream in the last read; the link stays until Close.
    bool PeerClosed() const { return _peerClosed; }
    /// Whether the tunnel closed because a send failed on its own thread: the failure that the next read gives
    /// is a send's.
    bool SendFailed() const;

    /// Sent messages get a padding string between header and payload (the agent and field links). Kept across
    /// Close and connects.
    void SetPadding(bool pads) { _pads = pads; }
    bool Pads() const { return _pads; }

    /// Pads when set, then queues the whole packet. Throws std::runtime_error when the link is down, a write
    /// fails, earlier bytes have waited longer than SendTimeout, or the packet would take the waiting bytes past
    /// MaxQueuedBytes ("send queue full"; the packet is not sent and the link stays).
    void Send(ByteSpan packet);

    /// Moves the bytes that have arrived into the framer, at most ReadBudget of them, also those that a tunnel
    /// closed by the server still holds. Throws std::runtime_error for a failed read; with `endIsFailure`, the end of
    /// the TCP stream is the failure "connection closed by the server", otherwise it only sets PeerClosed.
    void ReadAvailable(bool endIsFailure);
    bool TryPop(Message& message) { return _framer.TryPop(message); }
    /// The live session's read of the link, once a frame: reads what has arrived, the end of the stream being a
    /// failure, and appends every complete message to `into` in arrival order. A heartbeat is still delivered,
    /// and answered at once through `send` unless the read failed. Gives the failure's text, or nothing; the
    /// messages framed before a failure are delivered all the same.
    std::optional<std::string> PumpMessages(std::vector<Message>& into, const std::function<void(ByteSpan)>& send);
    RecvFramer& Framer() { return _framer; }

    /// Drops the connection at once and forgets held bytes; the socket is reset on a worker thread.
    void Close();

private:
    struct Tcp;

    void Flush();

    std::shared_ptr<Tcp> _tcp;
    std::unique_ptr<WsGamePipe> _pipe;
    RecvFramer _framer;
    bool _pads = false;
    /// The strings of this connection's last two messages.
    PacketIO::PaddingRing _padding;
    bool _peerClosed = false;
};

} // namespace qel
