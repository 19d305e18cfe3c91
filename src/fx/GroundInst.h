#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A flat quad in the node's horizontal plane, 0.3 units above it: rings, marks and decals that spin, rise and
/// grow. Decals draw only while land effects are on.
class EffectPlayer::GroundInst : public EffectPlayer::Inst {
public:
    explicit GroundInst(const GroundProp& record) : Inst(record), G(record) {}
    const GroundProp& G;
    void Init(EffectPlayer& owner) override;
    void Draw(float age, float dt, Camera* camera) override;
};

} // namespace qel
