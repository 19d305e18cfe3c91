#pragma once

#include "base/Bytes.h"
#include "testbed/server/game/Certificate.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qel::testbed {

/// The secure WebSocket tunnel: each connection to "/qel/<channel>" is relayed, byte for byte, to the TCP port of
/// that channel on 127.0.0.1. Serves on a free loopback port with a certificate made on the spot.
class TunnelRelay {
public:
    /// `channels` maps "login", "agent" and "field" to ports; `certificateHost` is the name that the
    /// certificate is made out to.
    explicit TunnelRelay(std::map<std::string, uint16_t> channels, const std::string& certificateHost = "localhost");
    TunnelRelay(const TunnelRelay&) = delete;
    TunnelRelay& operator=(const TunnelRelay&) = delete;
    // A stop that fails leaves the relay's thread running; the process ends then, as it should.
    ~TunnelRelay(); // NOLINT(bugprone-exception-escape)

    void Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return _port; }
    /// What a client must trust.
    const std::string& CertificatePem() const { return _certificate.CertificatePem; }

    /// Stops reading what clients send, as a stalled tunnel host would, until called with false.
    void PauseReading(bool paused) { _paused = paused; }
    /// Sends `bytes` as one WebSocket message down every open tunnel, besides what the servers send.
    void SendToClients(Bytes bytes);
    /// Closes every tunnel, as the tunnel host going away would.
    void DropAll();
    /// The channel paths asked for, in order.
    std::vector<std::string> Paths() const;
    /// The pings that clients have sent over all tunnels.
    int Pings() const { return _pings; }

    struct Core;
    class Session;

private:
    void Accept();

    std::map<std::string, uint16_t> _channels;
    Certificate _certificate;
    uint16_t _port = 0;
    std::unique_ptr<Core> _core;
    mutable std::mutex _mutex;
    std::vector<std::string> _paths;
    std::atomic<bool> _paused = false;
    std::atomic<int> _pings = 0;

    friend class Session;
};

} // namespace qel::testbed
