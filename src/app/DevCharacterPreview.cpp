/*
 * Builds a character for development and places the main camera. `Spawn` runs the whole sequence:
 * data root, removal of the old character, build, animation and control, then framing. The static
 * helpers keep no state and work on whatever objects they are given, and both framing methods rest
 * on `CombinedBounds`. Without a main camera they do nothing.
 */
#include "app/DevCharacterPreview.h"

#include "base/Log.h"
#include "character/CharacterPreview.h"
#include "character/LegacyAnimator.h"
#include "data/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fx/CharacterBuild.h"
#include "view/kit/VirtualJoystick.h"
#include "world/CharacterLocomotion.h"

#include <algorithm>

namespace qel {
namespace {

std::string Describe(const std::optional<Bounds>& bounds)
{
    if (!bounds)
        return "none";
    const Vec3 c = bounds->Center();
    const Vec3 s = bounds->Size();
    return fmt::format("(centre ({:.2f}, {:.2f}, {:.2f}) size ({:.2f}, {:.2f}, {:.2f}))", c.x, c.y, c.z, s.x, s.y, s.z);
}

std::string Describe(Vec3 p)
{
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

} // namespace

SceneObject& DevCharacterPreview::Spawn()
{
    if (!DataRoot.empty())
        AssetPaths::SetDataRoot(DataRoot);
    // The old character goes before the new one is built, so a build that throws leaves none in
    // its place.
    if (SceneObject* old = _character.Get())
        old->Destroy();
    SceneObject& character = CharacterBuild::Build(ChfFile, &Object());
    _character = character;
    SetUpAnimationAndControl(character);
    FrameCamera(character);
    return character;
}

// Control needs both an animator and a stick, because the locomotion is given the two together. If
// either is missing the character still stands in the scene; only a missing stick is logged here.
void DevCharacterPreview::SetUpAnimationAndControl(SceneObject& character)
{
    LegacyAnimator* animator = CharacterPreview::SetUpAnimation(character);
    if (!animator)
        return;
    VirtualJoystick* stick = Scene::Current().Find<VirtualJoystick>();
    if (!stick) {
        Log::Warning("[CHAR] no VirtualJoystick found in scene -- character will not be controllable");
        return;
    }
    auto& locomotion = character.Add<CharacterLocomotion>();
    locomotion.Joystick = stick;
    locomotion.Animator = animator;
    Log::Info("[CHAR] {} wired to joystick", character.Name());
}

std::optional<Bounds> DevCharacterPreview::CombinedBounds(const SceneObject& object)
{
    // Starts with no box, so the first renderer sets it. Starting from a box at the origin would
    // stretch the union to include that point.
    std::optional<Bounds> bounds;
    object.ForEachInChildren<Renderer>([&](const Renderer& renderer) {
        if (!bounds)
            bounds = renderer.WorldBounds();
        else
            bounds->Add(renderer.WorldBounds());
    });
    return bounds;
}

void DevCharacterPreview::FrameCamera(SceneObject& character)
{
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    const auto bounds = CombinedBounds(character);
    if (!bounds)
        return;
    // Twice the vertical extent gives the height, held to at least 1 so that a flat model does not
    // pull the camera into itself. An extent of 0.9 gives 1.8, which puts the camera 0.18 above
    // the centre and 3.96 away along negative z.
    const float h = std::max(2 * bounds->Extents().y, 1.f);
    SceneObject& eye = camera->Object();
    eye.SetPosition(bounds->Center() + Vec3(0, 0.1f * h, -2.2f * h));
    eye.LookAt(bounds->Center());
    camera->Near = 0.05f;
    camera->Far = std::max(200.f, 20 * h);
    Log::Info("[CHAR] bounds {} camera {}", Describe(bounds), Describe(eye.Position()));
}

void DevCharacterPreview::FrameOverview(SceneObject* character, SceneObject* map)
{
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    // Either object may be null, and one without renderers counts as absent too.
    const auto cb = character ? CombinedBounds(*character) : std::nullopt;
    const auto mb = map ? CombinedBounds(*map) : std::nullopt;
    const Vec3 look = cb ? cb->Center() : Vec3(0);
    // These distances serve when there are no bounds at all; they match a character 2 high in the
    // formula below.
    float back = 4.4f;
    float up = 0.6f;
    if (mb) {
        const Vec3 size = mb->Size();
        // The map's size wins over the character's. A map of 400 by 30 by 200 gives 200 back and
        // 100 up, since half of 200 exceeds half of 30.
        back = std::max(size.x, size.z) / 2;
        up = std::max(size.y / 2, back / 2);
    } else if (cb) {
        const float s = std::max(cb->Size().y, 1.f);
        back = 2.2f * s;
        up = 0.3f * s;
    }
    SceneObject& eye = camera->Object();
    eye.SetPosition(look + Vec3(0, up, -back));
    eye.LookAt(look);
    camera->Near = 0.05f;
    // Grows with the distance so that a large map is not cut off: 200 back gives 600, while
    // anything up to about 166 keeps 500.
    camera->Far = std::max(500.f, 3 * back);
    Log::Info("[CHAR] overview char={} map={} camera={}", Describe(cb), Describe(mb), Describe(eye.Position()));
}

} // namespace qel
