#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// Carries its children: along its axes (or along the player's +X aim), spinning, and optionally shrinking its
/// offset to the centre over its life. Draws nothing.
class EffectPlayer::RotInst : public EffectPlayer::Inst {
public:
    explicit RotInst(const MoveRotateProp& record);
    const MoveRotateProp& R;
    Mat4 Compute(const Mat4& parent, float age) override;

private:
    /// The spins' start angle and the fixed random angles, in radians, drawn once per play.
    float _rand;
    Vec3 _setting;
};

} // namespace qel
