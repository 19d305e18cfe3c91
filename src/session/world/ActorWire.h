#pragma once

#include "base/ByteReader.h"
#include "base/Math.h"

#include <cmath>
#include <optional>

namespace qel {

/// What the field server says about where actors stand, face and how big they are. A position that is not a
/// sane point must never reach a ray cast or the navigation grid, so the handlers ignore such a message; a
/// direction or a scale that is not finite counts as not sent.
struct ActorWire {
    /// Coordinates lie strictly inside this, in world units.
    static constexpr float PosLimit = 10'000'000;

    static bool SanePos(Vec3 p)
    {
        // Written so that a NaN fails every comparison.
        return p.x > -PosLimit && p.x < PosLimit && p.y > -PosLimit && p.y < PosLimit && p.z > -PosLimit &&
               p.z < PosLimit;
    }
    /// The position at `offset`; one that is no sane point refuses the whole message.
    static Vec3 SanePosAt(const ByteReader& r, int64_t offset)
    {
        const Vec3 p = r.V3At(offset);
        if (!SanePos(p))
            throw InvalidData("position is not a sane point");
        return p;
    }
    /// The direction as sent, or zero (no facing) when a coordinate is not finite.
    static Vec3 Direction(Vec3 d)
    {
        return std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) ? d : Vec3(0);
    }
    /// The scale as sent, or none when it is not finite.
    static std::optional<float> Scale(float s) { return std::isfinite(s) ? std::optional(s) : std::nullopt; }
};

} // namespace qel
