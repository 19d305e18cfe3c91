#pragma once

#include <cstdint>
#include <string_view>

namespace qel {

class SessionContext;
struct PingAnswerMsg;

/// The round trip to the field server, measured every PingInterval, and the keep-alive heartbeat on both links.
/// Times are unscaled seconds.
class PingKeepAlive {
public:
    static constexpr float PingInterval = 2;
    /// An answer later than this is given up, and a new ping goes out at once.
    static constexpr float PingGiveUp = 6;
    static constexpr float KeepAliveInterval = 25;

    explicit PingKeepAlive(SessionContext& session);

    /// Once a tick, with a field link and a HUD; the keep-alive waits for both too.
    void UpdatePing();
    /// The smoothed round trip in whole milliseconds (halves to even); -1 while unknown.
    int32_t PingMs() const;
    /// "TCP" or "WS", the field link's transport; empty without a field link.
    std::string_view NetTag() const;

private:
    void OnPingFb(const PingAnswerMsg& msg);
    void SetPingMs(float ms);
    void UpdateKeepAlive(float now);

    SessionContext& _session;
    float _pingSentAt = -1;
    float _pingNextAt = 0;
    float _pingMs = -1;
    float _nextKeepAlive = 0;
};

} // namespace qel
