/*
 * Replaces the position in the node's matrix, by blending toward the target or by adding velocity
 * times age, and keeps its rotation and scale. The start point and the single after-effect are
 * remembered between calls.
 */
#include "fx/MoveTargetInst.h"

namespace qel {

Mat4 EffectPlayer::MoveTargetInst::Compute(const Mat4& parent, float age)
{
    Mat4 b = parent * M.Local;
    Vec3 p = b[3];
    // Taken once, so later motion of the parent does not shift the start of the path; the target
    // is read anew each call.
    if (!_started && age >= M.Begin) {
        _from = p;
        _started = true;
    }
    SceneObject* target = Owner->Target();
    if ((M.Flags & MoveTargetProp::UseTarget) && target && Owner->_travel <= 0) {
        const Vec3 start = _started ? _from : p;
        p = Lerp(start, target->Position() + Owner->TargetOffset, T(age));
    } else if (M.Flags & MoveTargetProp::UseDirect) {
        const float a = std::max(0.f, age - M.Begin);
        // The velocity follows the node's own axes, including their scale.
        p += a * (Vec3(b[0]) * M.Velocity.x + Vec3(b[1]) * M.Velocity.y + Vec3(b[2]) * M.Velocity.z);
    }
    if (_started && !_spawned && age >= M.Begin + M.Life) {
        _spawned = true;
        if ((M.Flags & MoveTargetProp::UseAfterEffect) && !M.AfterEffect.empty()) {
            // An after-effect has no owner to end it, so it never loops, whatever its file says.
            if (EffectPlayer* after =
                    EffectPlayer::Play({.File = M.AfterEffect, .Pos = p, .Rot = Owner->_rot, .StartedBy = Owner}))
                after->SetLooping(false);
        }
    }
    b[3] = Vec4(p, 1);
    return b;
}

} // namespace qel
