/*
 * Drives the bonus-time gauge from two flags, the durations the server sent and one start time,
 * _btgT0. The message handlers set that state, UpdateBonusTime sends the single state request, and
 * GaugeNow derives the gauge from the clock without changing anything. Nothing here ends a charge
 * or a booster period by itself: the phase flips only when a booster or event message arrives.
 */
#include "session/social/BonusTime.h"

#include "base/Time.h"
#include "session/SessionContext.h"

#include <algorithm>

namespace qel {

BonusTime::BonusTime(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &BonusTime::OnEventOn);
    t.On(this, &BonusTime::OnEventOff);
    t.On(this, &BonusTime::OnEventState);
    t.On(this, &BonusTime::OnBoosterOn);
    t.On(this, &BonusTime::OnBoosterOff);
}

void BonusTime::OnEventOn(const BonusTimeEventOnMsg& msg)
{
    _btgEvent = true;
    _btgBuster = false;
    _btgLvStart = msg.LevelStart;
    _btgLvEnd = msg.LevelEnd;
    _btgPlay = msg.PlaySeconds;
    _btgBusterTime = msg.BoosterSeconds;
    _btgT0 = Time::Unscaled();
}

void BonusTime::OnEventOff(const BonusTimeEventOffMsg&)
{
    _btgEvent = _btgBuster = false;
}

void BonusTime::OnEventState(const BonusTimeEventStateMsg& msg)
{
    _btgEvent = msg.On;
    if (!_btgEvent)
        return;
    _btgPlay = msg.PlaySeconds;
    _btgBusterTime = msg.BoosterSeconds;
    _btgLvStart = msg.LevelStart;
    _btgLvEnd = msg.LevelEnd;
    _btgT0 = Time::Unscaled();
}

void BonusTime::OnBoosterOn(const BonusTimeBoosterOnMsg&)
{
    _btgBuster = true;
    // Backdates the start by the charge length, so elapsed continues from a full charge whatever
    // the gauge showed before. GaugeNow's booster formula counts on this offset.
    _btgT0 = Time::Unscaled() - static_cast<float>(_btgPlay);
}

void BonusTime::OnBoosterOff(const BonusTimeBoosterOffMsg&)
{
    _btgBuster = false;
    _btgT0 = Time::Unscaled();
}

void BonusTime::UpdateBonusTime()
{
    if (!_session.Actors.Avatar.Get())
        return;
    // The flag is set before the send, so later frames do not ask again; until there is an avatar
    // and a login, the request simply waits.
    if (!_btgRequested && _session.Login()) {
        _btgRequested = true;
        _session.Send(BonusTimeStateReqMsg{.GaeaId = _session.Actors.MyGaeaId});
    }
}

BonusTime::Gauge BonusTime::GaugeNow() const
{
    const int32_t level = _session.State.Level;
    // Both level bounds are inclusive. Rejecting _btgPlay of zero or less also protects the
    // division in the charging branch.
    if (!_btgEvent || _btgPlay <= 0 || level < _btgLvStart || level > _btgLvEnd)
        return {.Visible = false, .Charging = true, .Fraction = 0};
    const float elapsed = Time::Unscaled() - _btgT0;
    if (_btgBuster) {
        const auto booster = static_cast<float>(_btgBusterTime);
        // With _btgPlay 3600 and _btgBusterTime 600, elapsed starts at 3600 and gives 600 / 600 =
        // 1; 300 seconds later it gives 300 / 600 = 0.5.
        const float fraction =
            _btgBusterTime <= 0 ? 0 : std::min(booster + static_cast<float>(_btgPlay) - elapsed, booster) / booster;
        return {.Visible = true, .Charging = false, .Fraction = std::clamp(fraction, 0.f, 1.f)};
    }
    return {
        .Visible = true, .Charging = true, .Fraction = std::clamp(elapsed / static_cast<float>(_btgPlay), 0.f, 1.f)};
}

} // namespace qel
