/*
 * Repeats one setting to the field server: a change opens a burst and sends at once, and each tick
 * sends again once _next has passed.
 */
#include "session/core/PrivateStats.h"

#include "base/Time.h"
#include "session/SessionContext.h"
#include "session/core/PrivateStatsMessages.h"
#include "settings/GameSettings.h"

namespace qel {

PrivateStats::PrivateStats(SessionContext& session) : _session(session)
{
    GameSettings::PrivateStatsChanged.Connect(*this, [this](bool) { SyncPrivateStats(); });
}

void PrivateStats::SyncPrivateStats()
{
    _sent = false;
    // Zero is already due, so if the send below is refused, the first tick with the world ready
    // makes it.
    _next = 0;
    _burstUntil = Time::Unscaled() + BurstSeconds;
    TrySendPrivateStats();
}

void PrivateStats::FlushPrivateStats()
{
    if (_session.Field() && _session.IsWorldReady && Time::Unscaled() >= _next)
        TrySendPrivateStats();
}

bool PrivateStats::TrySendPrivateStats()
{
    FieldClient* field = _session.Field();
    if (!field || !field->Connected() || !_session.IsWorldReady)
        return false;
    _session.Send(PrivateStatsReqMsg{.Hidden = GameSettings::PrivateStats()});
    _sent = true;
    const float now = Time::Unscaled();
    // Counted from this send: one made 44.8 s into the burst puts the next at 45.4 s, and the one
    // after that follows 8 s later.
    _next = now + (now < _burstUntil ? BurstInterval : SteadyInterval);
    return true;
}

} // namespace qel
