#pragma once

#include "engine/particles/TrailRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <optional>

namespace qel {

/// One glowing square that circles an axis around a fixed centre, always turned toward the camera, with a fading
/// trail behind it. It lives on its own child object of an effect, in that parent's local space, and animates
/// itself after the frame's movement. The quad's material and texture are shared and never changed here: the
/// colour goes through the renderer's overrides. The quad mesh and the trail's material copy belong to this flare
/// alone and go with its object.
class BuffOrbitFlare : public Component {
public:
    explicit BuffOrbitFlare(SceneObject& object);

    /// Hangs a new flare under `parent`. `tex` may be none (the material's own picture then shows); an atlas of
    /// `atlasCols` x `atlasRows` cells shows its top-left cell, counts below 1 counting as 1. An axis of (nearly)
    /// zero length circles (1, 0, 0); no `center` is (0, 9, 0). `radPerSec` in radians a second, negative turning
    /// the other way; `phase` in radians; `trailTime` in seconds; a `trailStartWidth` of 0 or less starts the
    /// trail at 0.55 x `quadHalf`.
    static BuffOrbitFlare& Create(SceneObject& parent, const std::shared_ptr<Texture>& tex,
                                  const std::shared_ptr<Material>& mat, int atlasCols, int atlasRows,
                                  const std::shared_ptr<Texture>& trailTex, std::optional<Vec3> center, Color tint,
                                  Vec3 axis, float radius, float radPerSec, float quadHalf, float phase,
                                  float trailTime, float trailStartWidth);

    /// Adds the quad's renderer and the trail. Create calls it.
    void Build(Color tint, const std::shared_ptr<Texture>& tex, const std::shared_ptr<Material>& mat, int cols,
               int rows, const std::shared_ptr<Texture>& trailTex, float trailTime, float trailStartWidth);

    /// A square of side 2 x `half` facing -z, showing the top-left cell of a `cols` x `rows` atlas. Its renderer
    /// widens the bounds to a cube of at least 24 units a side.
    static std::shared_ptr<Mesh> MakeQuad(float half, int cols, int rows);
    /// A copy of `baseMat` of its own, named after it with "_trail", showing `tex` when given.
    static std::shared_ptr<Material> TrailMat(const Material& baseMat, std::shared_ptr<Texture> tex);

    /// Moves the angle on by `dt` seconds, places the flare on its orbit and turns it toward the main camera.
    void Step(float dt);

    /// Unit length, in the parent's local space.
    Vec3 Axis{1, 0, 0};
    float Radius = 0;
    /// Shifts the orbit's plane along the axis.
    float Height = 0;
    Vec3 Center{0, 9, 0};
    float RadPerSec = 0;
    float QuadHalf = 1;

    float Angle() const { return _angle; }
    MeshRenderer* QuadRenderer() const { return _mr; }
    TrailRenderer* Trail() const { return _trail; }

private:
    float _angle = 0;
    MeshRenderer* _mr = nullptr;
    TrailRenderer* _trail = nullptr;
};

} // namespace qel
