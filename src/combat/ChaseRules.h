#pragma once

#include "base/Math.h"

namespace qel {

/// The arithmetic of walking into reach of a moving target: when the avatar counts as arrived, how fast it
/// chases, where it aims, and where it tells the server to go.
class ChaseRules {
public:
    /// After a swing that the server answered with nothing, reach shrinks to this share.
    static constexpr float TightenFactor = 0.72f;
    /// A fresh arrival holds for this long while the target stays within this multiple of the reach.
    static constexpr float StickySeconds = 0.6f;
    static constexpr float StickyFactor = 1.35f;
    /// Seconds between the chase's gotos to the server.
    static constexpr float GotoInterval = 0.35f;
    static constexpr float TalkReach = 30;
    static constexpr float TalkServerReach = 38;

    struct Arrival {
        /// Horizontal distance from the avatar to the target.
        float Distance = 0;
        float Reach = 0;
        bool Tighten = false;
        /// The target is the one last arrived at, and seconds since then.
        bool SameTarget = false;
        float SinceArrival = 0;
    };
    /// The reach to use, tightened or not.
    static float EffectiveReach(float reach, bool tighten) { return tighten ? reach * TightenFactor : reach; }
    static bool InReach(const Arrival& arrival);

    /// Units a second: the avatar's speed times its move scale, at least 1.
    static float ChaseSpeed(float moveSpeed, float moveScale);
    /// Where to aim: up to a second ahead along the target's velocity.
    static Vec3 LeadAim(Vec3 target, Vec3 velocity, float distance, float speed);
    /// The goto point for the server: the aim pulled back half a reach toward the avatar, at the aim's height.
    static Vec3 PullBack(Vec3 avatar, Vec3 aim, float reach);
};

} // namespace qel
