/*
 * Box transformation, ray hits and rectangle overlap, with empty or separate shapes handled
 * explicitly.
 */
#include "base/Geometry.h"

namespace qel {

Bounds Bounds::Transformed(const Mat4& matrix) const
{
    // Center and Size are zero when empty, so going on would yield a point.
    if (IsEmpty())
        return {};
    // Absolute columns add up each side's reach: a quarter turn about z makes size (2, 4, 6) into
    // (4, 2, 6).
    const glm::mat3 reach(glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])), glm::abs(Vec3(matrix[2])));
    return Around(TransformPoint(matrix, Center()), reach * Size());
}

std::optional<float> Bounds::Intersect(const Ray& ray) const
{
    if (IsEmpty())
        return std::nullopt;
    float enter = 0;
    float leave = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A parallel ray never crosses these faces, and dividing could give 0 / 0.
        if (ray.Direction[axis] == 0) {
            if (ray.Origin[axis] < Min[axis] || ray.Origin[axis] > Max[axis])
                return std::nullopt;
            continue;
        }
        const float toMin = (Min[axis] - ray.Origin[axis]) / ray.Direction[axis];
        const float toMax = (Max[axis] - ray.Origin[axis]) / ray.Direction[axis];
        // A negative direction swaps the two distances.
        enter = std::max(enter, std::min(toMin, toMax));
        leave = std::min(leave, std::max(toMin, toMax));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Rect Rect::Intersection(const Rect& other) const
{
    const Vec2 min = glm::max(Min(), other.Min());
    // Spans 0..2 and 5..7 give 5..5, not a negative width.
    return Between(min, glm::max(min, glm::min(Max(), other.Max())));
}

} // namespace qel
