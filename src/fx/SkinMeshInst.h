#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A whole animated character placed on the node, optionally spinning about an axis of its own
/// (`RotationAngle` in degrees a second). The character is made by whoever can build one: until the character
/// layer supplies its builder, the node places nothing.
class EffectPlayer::SkinMeshInst : public EffectPlayer::Inst {
public:
    explicit SkinMeshInst(const SkinMeshProp& record) : Inst(record), K(record) {}
    const SkinMeshProp& K;
    void Draw(float age, float dt, Camera* camera) override;
    void Dispose() override;

    /// Where the character stands at that age, from this frame's world matrix.
    Mat4 Placement(float age) const;

private:
    Handle<SceneObject> _char;
};

} // namespace qel
