#pragma once

#include "base/Color.h"
#include "base/Math.h"
#include "data/map/WldData.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace qel {

class Material;
class Mesh;
class MeshRenderer;

/// One river or lake drawn as blended water: a dark base layer whose texture drifts, and, when the river names
/// a flash texture, an additive layer of highlights that circles against it. The component owns its mesh and
/// its copies of the materials. No map builds it on its own: whoever shows a map's rivers adds it.
class WaterSurface : public Component {
public:
    explicit WaterSurface(SceneObject& object);
    ~WaterSurface() override;

    /// A "Water" child of `parent` drawing the river.
    static WaterSurface& Build(const WldRiver& river, SceneObject& parent);

    /// Builds the mesh and materials and sets the first frame's texture points.
    void Init(const WldRiver& river);
    /// A colour given in 0..255 (any of red, green and blue above 1.01) as 0..1 with full alpha; others as they are.
    static Color Byte(Color colour);

    const std::shared_ptr<Mesh>& WaterMesh() const { return _mesh; }
    const std::shared_ptr<Material>& Dark() const { return _dark; }
    /// None without a flash texture.
    const std::shared_ptr<Material>& Flash() const { return _flash; }

private:
    void Animate(float time, float delta);

    std::optional<WldRiver> _river;
    std::shared_ptr<Mesh> _mesh;
    std::vector<Vec2> _baseUv;
    std::vector<Vec2> _uv;
    std::shared_ptr<Material> _dark;
    std::shared_ptr<Material> _flash;
    Vec2 _add1{0}, _add2{0}, _addDark{0};
};

} // namespace qel
