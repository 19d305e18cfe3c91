#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A whole animated character placed on the node, optionally spinning about an axis of its own
/// (`RotationAngle` in degrees a second). It is built on the node's first living frame, playing its idle clip,
/// without equipment or piece effects; a character that cannot be built is reported once and never tried again.
class EffectPlayer::SkinMeshInst : public EffectPlayer::Inst {
public:
    explicit SkinMeshInst(const SkinMeshProp& record) : Inst(record), K(record) {}
    const SkinMeshProp& K;
    void Draw(float age, float dt, Camera* camera) override;
    void Dispose() override;

    /// Where the character stands at that age, from this frame's world matrix.
    Mat4 Placement(float age) const;
    SceneObject* Character() const { return _char.Get(); }

private:
    Handle<SceneObject> _char;
    bool _failed = false;
};

} // namespace qel
