#pragma once

#include "base/Handle.h"

namespace qel {

class SessionContext;

/// Repeats the player's private-stats setting to the field server: every BurstInterval for BurstSeconds after a
/// join, a resume or a change of the setting, and every SteadyInterval after that. Times are unscaled seconds.
class PrivateStats : public Tracked {
public:
    static constexpr float BurstSeconds = 45;
    static constexpr float BurstInterval = 0.6f;
    static constexpr float SteadyInterval = 8;

    explicit PrivateStats(SessionContext& session);

    /// Opens a new burst window and sends at once.
    void SyncPrivateStats();
    /// Once a tick: sends when the next send is due.
    void FlushPrivateStats();
    /// Sends when the field link is up and the world is ready; gives whether it did.
    bool TrySendPrivateStats();
    /// Sent at least once since the burst began.
    bool Sent() const { return _sent; }

private:
    SessionContext& _session;
    bool _sent = false;
    float _next = 0;
    float _burstUntil = 0;
};

} // namespace qel
