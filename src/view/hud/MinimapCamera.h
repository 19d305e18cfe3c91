#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"

#include <memory>

namespace qel {

class Camera;
class RenderTexture;
class Texture;

/// A top-down orthographic camera over a target that renders the surroundings into a 256 x 256 picture five
/// times a second, for the minimap of a level without a picture of its own. It renders only when due (or asked);
/// the session switches it off while the level has a picture.
class MinimapCamera : public Component {
public:
    static constexpr int TextureSize = 256;
    /// Above the target, in world units.
    static constexpr float Height = 1500;

    explicit MinimapCamera(SceneObject& object);
    ~MinimapCamera() override;

    /// On its own object "MinimapCamera"; hands its picture to the live HUD.
    static MinimapCamera& Create(SceneObject& target, float range);

    Handle<SceneObject> Target;
    /// Half the picture's height, in world units.
    float Range = 160;
    /// Unscaled seconds between renders.
    float RefreshInterval = 0.2f;

    /// Moves over the target and renders at once.
    void RenderNow();
    std::shared_ptr<Texture> GetTexture() const;

private:
    void Tick();

    Handle<Camera> _camera;
    std::shared_ptr<RenderTexture> _texture;
    float _nextRender = 0;
};

} // namespace qel
