#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A sprite quad: facing the camera, upright or on the node's axes, drifting, spinning and playing its cells.
class EffectPlayer::SeqInst : public EffectPlayer::Inst {
public:
    explicit SeqInst(const SequenceProp& record) : Inst(record), S(record) {}
    const SequenceProp& S;
    void Init(EffectPlayer& owner) override;
    void Draw(float age, float dt, Camera* camera) override;
};

} // namespace qel
