/*
 * Takes the clipping planes out of a view-projection matrix and tests boxes against them, one
 * corner per plane.
 */
#include "engine/render/Frustum.h"

namespace qel {

Frustum::Frustum(const Mat4& m)
{
    // Matrices are indexed by column first, so a row is gathered across the columns.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x <= w, so row3 + row0 is not negative inside the left plane.
    _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::Sees(const Bounds& box) const
{
    if (box.IsEmpty())
        return false;
    for (const Vec4& plane : _planes) {
        // The corner furthest along the plane's normal.
        const Vec3 corner(plane.x >= 0 ? box.Max.x : box.Min.x, plane.y >= 0 ? box.Max.y : box.Min.y,
                          plane.z >= 0 ? box.Max.z : box.Min.z);
        if (glm::dot(Vec3(plane), corner) + plane.w < 0)
            return false;
    }
    return true;
}

} // namespace qel
