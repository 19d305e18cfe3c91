#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A bolt from the node to the player's root: an inner ribbon and jittered outer ribbons on a second texture,
/// the path wandering anew each frame.
class EffectPlayer::LightningInst : public EffectPlayer::Inst {
public:
    explicit LightningInst(const LightningProp& record) : Inst(record), L(record) {}
    const LightningProp& L;
    void Init(EffectPlayer& owner) override;
    void Draw(float age, float dt, Camera* camera) override;
    void Dispose() override;

    /// Appends one ribbon along the path; with `scatter` its points wander up to `maxLen` / 2 each way.
    void Strip(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs, std::vector<Color32>& colours,
               std::vector<uint32_t>& indices, bool scatter, float width, Color colour, Vec3 view, float maxLen);
    const std::vector<Vec3>& Path() const { return _root; }
    const std::shared_ptr<qel::Mesh>& OuterMesh() const { return _outMesh; }

private:
    SceneObject* _outGo = nullptr;
    std::shared_ptr<qel::Mesh> _outMesh;
    std::vector<Vec3> _root;
    std::vector<Vec3> _outV;
    std::vector<Vec2> _outUV;
    std::vector<Color32> _outC;
    std::vector<uint32_t> _outI;
};

} // namespace qel
