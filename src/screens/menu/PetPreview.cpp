/*
 * Stages one model in front of a disabled camera that renders into a texture. Create puts the
 * object at Origin before Build adds camera and model beneath it; Build then frames the body and
 * applies the heading. From then on Tick draws when `_next` is due, and Turn makes it due at once.
 */
#include "screens/menu/PetPreview.h"

#include "base/Log.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "data/AssetPaths.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/CharacterBuild.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qel {

PetPreview::PetPreview(SceneObject& object) : Component(object)
{
    // Ticking is set up before Build has made a camera, so Tick has to cope with none.
    EachFrame(Phase::LateWidgets, [this] { Tick(); });
}

PetPreview::~PetPreview() = default;

PetPreview& PetPreview::Create(const std::string& skin)
{
    SceneObject& object = SceneObject::Create("PetPreview");
    object.SetPosition(Origin);
    PetPreview& preview = object.Add<PetPreview>();
    preview.Build(skin);
    return preview;
}

void PetPreview::Build(const std::string& skin)
{
    _skin = skin;
    _rt = RenderTexture::Create(TextureSize, TextureSize, "PetPreview");

    SceneObject& eye = SceneObject::Create("Cam", &Object());
    eye.SetPosition(Object().Position());
    Camera& cam = eye.Add<Camera>();
    cam.Clear = CameraClear::SolidColor;
    cam.Background = {0.06f, 0.07f, 0.09f, 1};
    cam.Target = _rt;
    cam.Near = 0.5f;
    cam.Far = 200;
    cam.FieldOfView = FieldOfView;
    cam.Fog = false;
    // Off, so that it draws only when asked.
    cam.SetEnabled(false);
    _cam = cam;

    try {
        // A missing skin takes the same way out as a failed build: a warning and a stage without a
        // model, which the camera still draws.
        if (skin.empty() || AssetPaths::FindChf(skin).empty())
            throw std::runtime_error("no skin");
        SceneObject& model = CharacterBuild::Build(skin, &Object());
        _model = model;
        model.SetLocalPosition({0, 0, 0});
        LegacyAnimator* player = CharacterPreview::SetUpAnimation(model);
        const CharacterRig* rig = model.Get<CharacterRig>();
        if (player && rig) {
            CharacterAnimator& animator = CharacterAnimator::Attach(model, *player, rig->Chf);
            animator.Peace = false;
            animator.Running = false;
        }
    } catch (const std::exception& error) {
        Log::Warning("[PET] preview model failed: {}", error.what());
        // `_model` is set before the animation is, so a failure in those later steps finds the
        // half-finished body here and removes it.
        if (SceneObject* half = _model.Get())
            half->Destroy();
        _model = {};
    }
    // Framed before the heading is applied, so StartYaw has no part in the measured bounds.
    Frame();
    ApplyHeading();
}

PetPreview::Framing PetPreview::FrameFor(const Bounds* bounds)
{
    if (!bounds || bounds->IsEmpty())
        return {8, 6};
    const Vec3 extents = bounds->Extents();
    // The height counts from the stage's floor, not from the body's lowest point: a top at y =
    // -8990 gives 10.
    return {std::clamp(bounds->Max.y - Origin.y, 2.f, 60.f), std::clamp(std::max(extents.x, extents.z), 1.f, 40.f)};
}

void PetPreview::Frame()
{
    Bounds merged;
    if (SceneObject* model = _model.Get())
        model->ForEachInChildren<Renderer>([&](Renderer& renderer) {
            // Particle effects are left out, or their spread would decide how far back the camera
            // stands.
            if (renderer.IsLive() && !dynamic_cast<ParticleSystem*>(&renderer))
                merged.Add(renderer.WorldBounds());
        });
    const Framing f = FrameFor(merged.IsEmpty() ? nullptr : &merged);
    Camera* cam = _cam.Get();
    if (!cam)
        return;
    // The picture is square, so one angle serves height and width. The default {8, 6} takes 12 as
    // the larger side: 6 / tan(15°) is about 22.4, and the margin of a quarter makes it 28.
    const float d = std::max(f.Height, 2 * f.HalfWidth) * 0.5f / std::tan(glm::radians(cam->FieldOfView) / 2) * 1.25f;
    SceneObject& eye = cam->Object();
    eye.SetPosition({Origin.x, Origin.y + f.Height / 2, Origin.z + d});
    eye.SetRotation(LookRotation(Vec3{Origin.x, Origin.y + f.Height / 2, Origin.z} - eye.Position(), Axis::Up));
}

void PetPreview::ApplyHeading()
{
    if (SceneObject* model = _model.Get())
        model->SetRotation(AngleAxis(_yaw, Axis::Up));
}

void PetPreview::Turn(float degrees)
{
    _yaw += degrees;
    ApplyHeading();
    // Any time is past 0, so the next Tick draws without waiting out the interval.
    _next = 0;
}

void PetPreview::Tick()
{
    Camera* cam = _cam.Get();
    // Unscaled time keeps the picture moving when game time is slowed or stopped.
    if (!cam || Time::Unscaled() < _next)
        return;
    _next = Time::Unscaled() + RenderInterval;
    cam->Render();
}

std::shared_ptr<Texture> PetPreview::GetTexture() const
{
    return _rt ? _rt->ColorTexture() : nullptr;
}

} // namespace qel
