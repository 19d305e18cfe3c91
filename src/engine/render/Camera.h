#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace qel {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

/// Looks along its object's +z. Enabled cameras draw every frame, lowest Depth first; any camera draws once
/// more when asked (Render), which is how one that is switched off fills a texture on demand. Points on the
/// screen are pixels from the bottom left of its target.
class Camera : public Component {
public:
    explicit Camera(SceneObject& object);
    ~Camera() override;

    /// The live camera marked main that was made first; none when there is none.
    static Camera* Main();
    /// Live cameras in the order of their creation.
    static const std::vector<Camera*>& Live();

    bool IsMain = false;
    /// Vertical, in degrees.
    float FieldOfView = 60;
    float Near = 0.3f;
    float Far = 1000;
    bool Orthographic = false;
    /// Half the view's height, in units.
    float OrthographicSize = 5;
    CameraClear Clear = CameraClear::SolidColor;
    Color Background{0.19f, 0.30f, 0.47f, 1};
    /// Lower draws first.
    int Depth = 0;
    /// Bit n lets it see objects of layer n.
    uint32_t CullingMask = ~0u;
    /// Whether the scene's fog applies to what it draws.
    bool Fog = true;
    /// The part of its target that it draws on, from 0 to 1 from the bottom left.
    Rect Viewport{0, 0, 1, 1};
    /// None draws on the screen.
    std::shared_ptr<RenderTexture> Target;

    /// Of its target, in pixels: the screen's when it has none.
    Vec2 TargetSize() const;
    /// Its target's size in pixels (the screen's for none) times the viewport.
    Vec2 PixelSize() const;
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    /// x and y in pixels from the bottom left of the target; z is the depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// x and y from 0 to 1; z as above.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 pixels) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    /// Draws now, into its target. Needs a drawing engine.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _serial;
    bool _listed = false;
};

} // namespace qel
