#pragma once

#include "fx/EffectPlayer.h"

#include <array>

namespace qel {

/// A mesh of the effect folders on an object of its own: scaled, spun and raised over the node's life, blended
/// between three key meshes, faded, and playing texture cells through its texture offset.
class EffectPlayer::MeshInst : public EffectPlayer::Inst {
public:
    explicit MeshInst(const MeshProp& record) : Inst(record), M(record) {}
    const MeshProp& M;
    void Init(EffectPlayer& owner) override;
    Mat4 Compute(const Mat4& parent, float age) override;
    void Draw(float age, float dt, Camera* camera) override;
    void Dispose() override;

    const std::shared_ptr<qel::Mesh>& Morph() const { return _morph; }

private:
    std::shared_ptr<qel::Mesh> _src;
    std::shared_ptr<qel::Mesh> _morph;
    std::array<std::vector<Vec3>, 3> _keys;
    std::vector<Vec3> _blend;
};

} // namespace qel
