#pragma once

#include "base/Geometry.h"
#include "base/Handle.h"
#include "base/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace qel {

class Camera;
class RenderTexture;
class Texture;

/// The player's pet alone on a stage of its own far below the world, turned by the player and drawn on demand
/// into a small picture for the Pet screen. Its camera never draws by itself: at most once every 0.05 s of real
/// time, and on the frame after a turn. A body that cannot be built leaves an empty stage.
class PetPreview : public Component {
public:
    static constexpr int TextureSize = 384;
    /// Where every stage stands; with the camera's far plane the world is out of view.
    static inline const Vec3 Origin{0, -9000, 0};
    static constexpr float StartYaw = 200;
    static constexpr float FieldOfView = 30;
    static constexpr float RenderInterval = 0.05f;

    explicit PetPreview(SceneObject& object);
    ~PetPreview() override;

    /// A new object "PetPreview" at the origin with the stage built for `skin`.
    static PetPreview& Create(const std::string& skin);

    /// Sets up the picture, the camera and the model of the character file `skin`.
    void Build(const std::string& skin);
    /// Turns the model by `degrees` about the vertical and draws on the next frame.
    void Turn(float degrees);

    const std::string& Skin() const { return _skin; }
    std::shared_ptr<Texture> GetTexture() const;
    float Yaw() const { return _yaw; }
    SceneObject* Model() const { return _model.Get(); }
    const Camera* Cam() const { return _cam.Get(); }

    /// The framed height and half width of a model whose renderers' merged bounds are `bounds`; the default
    /// stage for none.
    struct Framing {
        float Height;
        float HalfWidth;
    };
    static Framing FrameFor(const Bounds* bounds);

private:
    void Frame();
    void ApplyHeading();
    void Tick();

    std::string _skin;
    std::shared_ptr<RenderTexture> _rt;
    Handle<Camera> _cam;
    Handle<SceneObject> _model;
    float _yaw = StartYaw;
    float _next = 0;
};

} // namespace qel
