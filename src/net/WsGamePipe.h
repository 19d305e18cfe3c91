#pragma once

#include "base/Bytes.h"
#include "base/Task.h"

#include <memory>
#include <string>

namespace qel {

/// A game connection's byte stream carried over a secure WebSocket to a tunnel host, which relays it to the
/// server. The pipe carries exactly the bytes a TCP connection would; WebSocket message boundaries mean nothing.
///
/// One I/O thread per pipe does all reading and writing. The main thread connects, queues sends and takes the
/// received bytes; nothing it calls waits on the network. The server's certificate chain and host name are
/// checked against the system's roots and NetSettings::TrustRoot, and the host name goes out as SNI.
class WsGamePipe {
public:
    /// A send that the tunnel has not taken after this long fails the pipe, as a TCP send would time out.
    static constexpr float SendTimeout = 8;
    static constexpr size_t ReceiveChunk = 8192;
    /// Received bytes held for the main thread at most (and one chunk more); the tunnel then waits for a read.
    static constexpr size_t HeldLimit = size_t{1} << 20;
    /// An open pipe pings the tunnel this often, in seconds; silence never closes it.
    static constexpr float KeepAliveInterval = 15;

    WsGamePipe();
    WsGamePipe(const WsGamePipe&) = delete;
    WsGamePipe& operator=(const WsGamePipe&) = delete;
    ~WsGamePipe();

    /// Opens "wss://host[:port]/path", giving up after `timeoutSec` of real time. Success is Connected();
    /// otherwise LastError says why ("websocket connect timed out", "websocket connect failed",
    /// "websocket not open", or the failure's own text) and the pipe is closed.
    Task<> Connect(std::string url, float timeoutSec);

    /// The socket is open: neither side has closed it and nothing has failed.
    bool Connected() const;
    /// Received bytes wait to be read. They stay readable after the server has closed the socket.
    bool DataAvailable() const;
    /// Copies up to `buffer.size()` received bytes; 0 when none wait.
    size_t Read(std::span<uint8_t> buffer);
    /// Queues the packet as one binary message; messages go out in order. Throws std::runtime_error
    /// "websocket closed" when the socket is not open.
    void Send(ByteSpan packet);
    /// Bytes sent and not yet taken by the tunnel.
    size_t QueuedBytes() const;
    /// Drops the socket and every byte not yet read. LastError stays.
    void Close();

    std::string LastError() const;
    /// Whether LastError is a send's: a write that failed or timed out on the tunnel's thread.
    bool SendFailed() const;

    struct Core;

private:
    std::shared_ptr<Core> _core;
    Bytes _partial;
    size_t _partialAt = 0;
    std::string _lastError;
    bool _sendFailed = false;
};

} // namespace qel
