#pragma once

#include "base/Bytes.h"

#include <cstdint>

namespace qel {

class SessionContext;

/// The play-time bonus event: while it runs, characters inside its level range fill a gauge by playing, and a
/// full gauge gives a booster period, after which it charges again. The state is asked for once per session;
/// the HUD gauge is driven every frame. Times are unscaled seconds.
class BonusTime {
public:
    static constexpr int32_t StateReq = 4420, BoosterOn = 4416, BoosterOff = 4417, EventOn = 4418, EventOff = 4419,
                             EventState = 4421;

    explicit BonusTime(SessionContext& session);

    /// Once a frame: the one request, then the gauge.
    void UpdateBonusTime();

    bool EventRunning() const { return _btgEvent; }
    bool BoosterActive() const { return _btgBuster; }

private:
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
