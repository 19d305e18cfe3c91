/*
 * Steps a point along a straight line at a fixed speed and tells when the move is over.
 */
#include "combat/ForcedSlide.h"

#include <cmath>

namespace qel {

ForcedSlide ForcedSlide::Toward(Vec3 destination, float speed)
{
    return {destination, std::isfinite(speed) ? speed : 0};
}

Vec3 ForcedSlide::Advance(Vec3 from, float seconds) const
{
    const float step = Speed * seconds;
    const Vec3 offset = Destination - from;
    const float remaining = std::sqrt(LengthSquared(offset));
    if (step >= 0 && remaining <= step)
        return Destination;
    return remaining > 0 ? from + offset * (step / remaining) : from;
}

bool ForcedSlide::ArrivedAt(Vec3 placed, Vec3 advanced) const
{
    // Snapping to the ground can hold the placed point above or below the destination, so the
    // horizontal test on the unsnapped point still ends the slide.
    return LengthSquared(Destination - placed) < 0.01f || LengthSquared(Flat(Destination - advanced)) <= 0.0025f;
}

} // namespace qel
