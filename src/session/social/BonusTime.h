#pragma once

#include "session/social/BonusTimeMessages.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The play-time bonus event: while it runs, characters inside its level range fill a gauge by playing, and a
/// full gauge gives a booster period, after which it charges again. The state is asked for once per session;
/// the HUD gauge is driven every frame. Times are unscaled seconds.
class BonusTime {
public:
    explicit BonusTime(SessionContext& session);

    /// Once a frame: the one request, the first frame the HUD and the avatar exist.
    void UpdateBonusTime();

    /// What the HUD's gauge shows now: it fills while charging and empties over the booster period.
    struct Gauge {
        bool Visible = false;
        bool Charging = true;
        float Fraction = 0;
        bool operator==(const Gauge&) const = default;
    };
    Gauge GaugeNow() const;

    bool EventRunning() const { return _btgEvent; }
    bool BoosterActive() const { return _btgBuster; }

private:
    void OnEventOn(const BonusTimeEventOnMsg& msg);
    void OnEventOff(const BonusTimeEventOffMsg& msg);
    void OnEventState(const BonusTimeEventStateMsg& msg);
    void OnBoosterOn(const BonusTimeBoosterOnMsg& msg);
    void OnBoosterOff(const BonusTimeBoosterOffMsg& msg);

    SessionContext& _session;
    bool _btgEvent = false;
    bool _btgBuster = false;
    bool _btgRequested = false;
    int32_t _btgLvStart = 0, _btgLvEnd = 0;
    int32_t _btgPlay = 0;
    int32_t _btgBusterTime = 0;
    float _btgT0 = 0;
};

} // namespace qel
