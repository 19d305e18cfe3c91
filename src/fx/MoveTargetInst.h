#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// Homes its children onto the player's target over its life, or moves them along its velocity, and may start
/// an after-effect where it ends. Draws nothing.
class EffectPlayer::MoveTargetInst : public EffectPlayer::Inst {
public:
    explicit MoveTargetInst(const MoveTargetProp& record) : Inst(record), M(record) {}
    const MoveTargetProp& M;
    Mat4 Compute(const Mat4& parent, float age) override;

private:
    Vec3 _from{};
    bool _started = false;
    bool _spawned = false;
};

} // namespace qel
