#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A front to EffectPlayer::Play for bursts of impacts: it counts the players it started that still exist and
/// refuses untargeted, unforced requests while 36 of them live. Main thread only.
class EffectPlayerPool {
public:
    static constexpr int SoftCap = 36;

    /// As EffectPlayer::Play, without a +X aim; none when refused or when the group cannot be played.
    static EffectPlayer* Play(const EffectPlay& play);
    /// Counted players alive now.
    static int Live() { return _live; }
    /// A counted player's object is gone; never below 0.
    static void NotifyDestroyed();

private:
    static inline int _live = 0;
};

/// Sits on each player that the pool started and tells the pool when its object goes.
class EffectPlayerPoolTicket : public Component {
public:
    explicit EffectPlayerPoolTicket(SceneObject& object) : Component(object) {}

protected:
    void OnDestroy() override;

private:
    bool _told = false;
};

} // namespace qel
