#include "session/social/BonusTime.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Time.h"
#include "session/SessionContext.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"

#include <algorithm>

namespace qel {

BonusTime::BonusTime(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.Own(EventOn, [this](ByteSpan msg) {
        if (msg.size() <= 23)
            return;
        const ByteReader r(msg);
        _btgEvent = true;
        _btgBuster = false;
        _btgLvStart = r.I32At(8);
        _btgLvEnd = r.I32At(12);
        _btgPlay = r.I32At(16);
        _btgBusterTime = r.I32At(20);
        _btgT0 = Time::Unscaled();
    });
    t.Own(EventOff, [this](ByteSpan) { _btgEvent = _btgBuster = false; });
    t.Own(EventState, [this](ByteSpan msg) {
        if (msg.size() <= 32)
            return;
        const ByteReader r(msg);
        _btgEvent = r.U8At(8) != 0;
        if (!_btgEvent)
            return;
        _btgPlay = r.I32At(17);
        _btgBusterTime = r.I32At(21);
        _btgLvStart = r.I32At(25);
        _btgLvEnd = r.I32At(29);
        _btgT0 = Time::Unscaled();
    });
    t.Own(BoosterOn, [this](ByteSpan) {
        _btgBuster = true;
        _btgT0 = Time::Unscaled() - static_cast<float>(_btgPlay);
    });
    t.Own(BoosterOff, [this](ByteSpan) {
        _btgBuster = false;
        _btgT0 = Time::Unscaled();
    });
}

void BonusTime::UpdateBonusTime()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud || !_session.Actors.Avatar.Get())
        return;
    if (!_btgRequested && _session.Login()) {
        _btgRequested = true;
        ByteWriter w;
        w.U32(_session.Actors.MyGaeaId);
        _session.SendAgent(StateReq, w.Data());
    }
    const int32_t level = _session.State.Level;
    if (!_btgEvent || _btgPlay <= 0 || level < _btgLvStart || level > _btgLvEnd) {
        hud->Info().SetBonusTime(false, true, 0);
        return;
    }
    const float elapsed = Time::Unscaled() - _btgT0;
    if (_btgBuster) {
        const auto booster = static_cast<float>(_btgBusterTime);
        const float fraction =
            _btgBusterTime <= 0 ? 0 : std::min(booster + static_cast<float>(_btgPlay) - elapsed, booster) / booster;
        hud->Info().SetBonusTime(true, false, std::clamp(fraction, 0.f, 1.f));
    } else {
        hud->Info().SetBonusTime(true, true, std::clamp(elapsed / static_cast<float>(_btgPlay), 0.f, 1.f));
    }
}

} // namespace qel
