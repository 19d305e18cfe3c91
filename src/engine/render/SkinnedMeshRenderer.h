#pragma once

#include "base/Handle.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace qel {

/// Draws a mesh bent by bones on the GPU: each point goes to Σ weight × (bone's world matrix × bind pose) ×
/// point, up to four bones a point and any number of bones. The renderer's own object does not move it. Its
/// bounds follow the pose.
class SkinnedMeshRenderer : public Renderer {
public:
    /// Bones a row of the skin texture: four texels each, within the smallest texture width GL promises.
    static constexpr int BonesARow = 256;

    explicit SkinnedMeshRenderer(SceneObject& object);
    ~SkinnedMeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    /// One a bind pose, in the mesh's order. A bone that is gone stays where it was last seen.
    const std::vector<Handle<SceneObject>>& Bones() const { return _bones; }
    void SetBones(std::vector<Handle<SceneObject>> bones);
    /// What caller-set bounds are relative to; the renderer's object when none.
    SceneObject* RootBone() const { return _rootBone.Get(); }
    void SetRootBone(SceneObject* bone) { _rootBone = bone; }

    /// The mesh as the bones pose it now, in the renderer object's space, written into `into`.
    void BakeMesh(Mesh& into) const;

    bool Prepare(const Camera& camera, DrawSource& source) override;

protected:
    Bounds ComputeWorldBounds() const override;

private:
    /// Bone world × bind pose, bone by bone; false when a matrix is not a number.
    bool ComputeSkin(std::vector<Mat4>& skin) const;
    void ComputeBoneBoxes();

    std::shared_ptr<Mesh> _mesh;
    std::vector<Handle<SceneObject>> _bones;
    /// Where gone bones were last seen.
    mutable std::vector<Mat4> _lastBoneWorld;
    Handle<SceneObject> _rootBone;
    /// The points that each bone moves, in that bone's space.
    std::vector<Bounds> _boneBoxes;
    mutable std::vector<Mat4> _skin;
    unsigned _boneTexture = 0;
    uint32_t _generation = 0;
    uint64_t _uploadedFrame = ~0ull;
};

} // namespace qel
