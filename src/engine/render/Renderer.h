#pragma once

#include "base/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace qel {

class Camera;

/// What a renderer hands to drawing for one frame and one camera.
struct DrawSource {
    Mesh* DrawnMesh = nullptr;
    /// Object to world; the identity for skinned meshes, which are posed in world space.
    Mat4 Model{1};
    /// The skin matrices' texture, or 0.
    unsigned BoneTexture = 0;
    /// Whether the model mirrors, which turns its front faces around.
    bool Mirrored = false;
};

/// Draws something with materials: the base of mesh, skinned, sprite, particle and trail renderers. It is drawn
/// while live and on a layer that the camera sees, when its bounds meet the view. Material i draws sub-mesh i;
/// materials beyond the sub-mesh count draw the last sub-mesh again.
class Renderer : public Component {
public:
    ~Renderer() override;

    /// Live renderers in the order of their creation.
    static const std::vector<Renderer*>& Live();

    const std::vector<std::shared_ptr<Material>>& Materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials)
    {
        _materials = std::move(materials);
        _ownsMaterial.clear();
    }
    /// The first, or none.
    const std::shared_ptr<Material>& GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> material) { SetMaterials({std::move(material)}); }
    /// A copy of material `index` for this renderer alone, made at the first call; none when there is none.
    std::shared_ptr<Material> OwnMaterial(size_t index = 0);

    /// Values that override those of every material of this renderer, for this renderer only.
    MaterialProperties& Overrides() { return _overrides; }
    const MaterialProperties& Overrides() const { return _overrides; }

    /// In world space, right on the first read after a change; empty for nothing to draw.
    Bounds WorldBounds() const;
    /// Bounds chosen by the caller, in the space of the renderer's object (of its root bone when skinned);
    /// none goes back to computing them.
    void SetLocalBounds(std::optional<Bounds> bounds) { _localBounds = bounds; }
    const std::optional<Bounds>& LocalBounds() const { return _localBounds; }

    bool CastShadows = false;
    bool ReceiveShadows = false;
    /// Drawn before everything and without depth, so that it never hides what it surrounds: a sky.
    bool Backdrop = false;
    /// Lower draws first among equal queues that do not sort by distance.
    int SortingOrder = 0;

    /// Rises with creation, for the orders that keep it.
    uint64_t Serial() const { return _serial; }

    /// Logs a broken world matrix once, until it mends; true when it is fine.
    bool CheckPlacement(const Mat4& matrix) const;

    /// Gets the renderer ready to be seen by that camera: false when it has nothing to draw.
    virtual bool Prepare(const Camera& camera, DrawSource& source);

protected:
    explicit Renderer(SceneObject& object);

    /// When no bounds are set.
    virtual Bounds ComputeWorldBounds() const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _ownsMaterial;
    MaterialProperties _overrides;
    std::optional<Bounds> _localBounds;
    uint64_t _serial;
    size_t _liveSlot = SIZE_MAX;
    mutable bool _reportedPlacement = false;
};

} // namespace qel
