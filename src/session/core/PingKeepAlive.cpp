#include "session/core/PingKeepAlive.h"

#include "base/Math.h"
#include "base/Time.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/PingMessages.h"

#include <cmath>

namespace qel {

PingKeepAlive::PingKeepAlive(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &PingKeepAlive::OnPingFb);
}

void PingKeepAlive::UpdatePing()
{
    // Nothing is measured or kept alive while the join burst is still being read.
    if (!_session.Field() || !_session.IsWorldReady)
        return;
    const float now = Time::Unscaled();
    if (_pingSentAt >= 0 && now - _pingSentAt > PingGiveUp) {
        _pingSentAt = -1;
        SetPingMs(-1);
    }
    // One ping at a time: the next goes out once the answer is in, or given up.
    if (_pingSentAt < 0 && now >= _pingNextAt) {
        _pingSentAt = now;
        _pingNextAt = now + PingInterval;
        try {
            _session.Send(PingRequestMsg{});
        } catch (const std::exception&) {
            _pingSentAt = -1;
        }
    }
    UpdateKeepAlive(now);
}

void PingKeepAlive::OnPingFb(const PingAnswerMsg&)
{
    if (_pingSentAt < 0)
        return;
    const float sample = (Time::Unscaled() - _pingSentAt) * 1000;
    _pingSentAt = -1;
    SetPingMs(_pingMs < 0 ? sample : _pingMs + (sample - _pingMs) * 0.5f);
}

void PingKeepAlive::SetPingMs(float ms)
{
    _pingMs = ms;
    _session.Mark(View::Ping);
}

void PingKeepAlive::UpdateKeepAlive(float now)
{
    if (now < _nextKeepAlive)
        return;
    _nextKeepAlive = now + KeepAliveInterval;
    // The guarded senders drop a request on a dead link; losing the link is the link watch's business.
    try {
        _session.Send(AgentHeartbeatAnswerMsg{});
    } catch (const std::exception&) {
    }
    try {
        _session.Send(HeartbeatAnswerMsg{});
    } catch (const std::exception&) {
    }
}

int32_t PingKeepAlive::PingMs() const
{
    return _pingMs < 0 ? -1 : RoundToInt<int32_t>(_pingMs);
}

std::string_view PingKeepAlive::NetTag() const
{
    const FieldClient* field = _session.Field();
    return field ? field->TransportName() : std::string_view{};
}

} // namespace qel
