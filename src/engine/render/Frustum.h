#pragma once

#include "base/Geometry.h"

#include <array>

namespace qel {

/// The six planes of a view, facing inwards.
class Frustum {
public:
    /// From projection × view, for clip depths from -1 to 1.
    explicit Frustum(const Mat4& viewProjection);

    /// False only when the box lies wholly outside one plane; an empty box is never seen.
    bool Sees(const Bounds& box) const;

private:
    std::array<Vec4, 6> _planes;
};

} // namespace qel
