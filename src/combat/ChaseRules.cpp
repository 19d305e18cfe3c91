/*
 * Stateless arithmetic for a chase: the arrival test, the speed, the lead on a moving target and
 * the point to walk to.
 */
#include "combat/ChaseRules.h"

#include <algorithm>
#include <cmath>

namespace qel {

bool ChaseRules::InReach(const Arrival& arrival)
{
    const float reach = EffectiveReach(arrival.Reach, arrival.Tighten);
    if (arrival.Distance <= reach)
        return true;
    // With a reach of 10, arriving takes 10 or less, but the same target then holds up to 13.5 for
    // 0.6 s, so small moves don't flip the result.
    return arrival.SameTarget && arrival.SinceArrival < StickySeconds && arrival.Distance <= reach * StickyFactor;
}

float ChaseRules::ChaseSpeed(float moveSpeed, float moveScale)
{
    const float speed = moveSpeed * moveScale;
    return std::isfinite(speed) ? std::max(1.0f, speed) : 1.0f;
}

Vec3 ChaseRules::LeadAim(Vec3 target, Vec3 velocity, float distance, float speed)
{
    const float lead = std::min(1.0f, distance / std::max(1.0f, speed));
    const Vec3 aim = target + velocity * lead;
    return IsFinite(aim) ? aim : target;
}

Vec3 ChaseRules::PullBack(Vec3 avatar, Vec3 aim, float reach)
{
    const Vec3 offset = Flat(aim - avatar);
    const float lengthSquared = LengthSquared(offset);
    // Within 0.1 horizontally there is no usable direction to divide out.
    if (lengthSquared <= 0.01f)
        return aim;
    const Vec3 back = aim - offset / std::sqrt(lengthSquared) * (reach * 0.5f);
    return {back.x, aim.y, back.z};
}

} // namespace qel
