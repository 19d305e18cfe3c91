/*
 * Works out the matrix of a moving, spinning node by combining its own transform with its parent's
 * and then adding drift and spin. The random angles are drawn once in the constructor, and Compute
 * stores nothing, so the same parent, aim and age give the same result.
 */
#include "fx/RotInst.h"

#include "base/Random.h"

namespace qel {

EffectPlayer::RotInst::RotInst(const MoveRotateProp& record) : Inst(record), R(record)
{
    Random& random = Random::Shared();
    _rand = static_cast<float>(random.Range(0, 36)) * 0.1f;
    const float x = static_cast<float>(random.Range(0, 314)) / 100;
    const float y = static_cast<float>(random.Range(0, 314)) / 100;
    _setting = {x, y, static_cast<float>(random.Range(0, 314)) / 100};
}

Mat4 EffectPlayer::RotInst::Compute(const Mat4& parent, float age)
{
    // Motion time runs from 0 at Begin up to Life and then holds, so drift and spin stop at their
    // end values.
    const float tt = Clamp(age - R.Begin, 0.f, std::max(R.Life, 0.f));
    Mat4 local = R.Local;
    if (R.Flags & MoveRotateProp::UseGotoCenter)
        local[3] = Vec4(Vec3(local[3]) * ((R.Begin + R.Life - age) / std::max(R.Life, 0.0001f)), 1);

    Mat4 m;
    const std::optional<Vec3>& aim = Owner->MoveRotateWorldPlusX;
    const bool moves = LengthSquared(R.Velocity) >= 1e-10f;
    // With an aim, only the parent's position is used, and the axes come from the aim's horizontal
    // direction. A vertical aim such as (0, 5, 0) falls back to +Z.
    if (aim && LengthSquared(*aim) > 0.0001f) {
        const Vec3 v = *aim;
        const Vec3 fwd = v.x * v.x + v.z * v.z > 0.0001f ? glm::normalize(Vec3(v.x, 0, v.z)) : Vec3(0, 0, 1);
        Vec3 side = glm::cross(fwd, Vec3(0, 1, 0));
        side = LengthSquared(side) > 0.0001f ? glm::normalize(side) : Vec3(0, 0, 1);
        const Mat4 base = Placement{Vec3(parent[3]), LookRotation(side, {0, 1, 0}), Vec3(1)}.ToMatrix();
        m = base * local;
        if (moves)
            m[3] += Vec4(tt * (fwd * R.Velocity.x + Vec3(0, 1, 0) * R.Velocity.y + side * R.Velocity.z), 0);
    } else {
        m = parent * local;
        if (moves)
            m[3] += Vec4(tt * (Vec3(m[0]) * R.Velocity.x + Vec3(m[1]) * R.Velocity.y + Vec3(m[2]) * R.Velocity.z), 0);
    }
    const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        // The sum is in radians and is turned into degrees for AngleAxis. An axis without spin
        // gets no start angle either.
        if (R.RotateDeg[i] != 0)
            m = m * glm::mat4_cast(AngleAxis((tt * R.RotateDeg[i] + _rand) * 57.29578f, axes[i]));
    }
    if (R.Flags & MoveRotateProp::UseRandRotate) {
        m = m * glm::rotate(Mat4(1), _setting.x, axes[0]) * glm::rotate(Mat4(1), _setting.y, axes[1]) *
            glm::rotate(Mat4(1), _setting.z, axes[2]);
    }
    return m;
}

} // namespace qel
