/*
 * Supplies the minimap's picture from a live camera. Create builds the object, its orthographic
 * camera and the texture, and gives that texture to the HUD if there is one. Tick then runs in the
 * late widget phase of each frame and calls RenderNow when the interval has passed; RenderNow
 * moves the object over the target and draws once.
 */
#include "view/hud/MinimapCamera.h"

#include "base/Math.h"
#include "base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Phase.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"

namespace qel {

MinimapCamera::MinimapCamera(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateWidgets, [this] { Tick(); });
}

MinimapCamera::~MinimapCamera() = default;

MinimapCamera& MinimapCamera::Create(SceneObject& target, float range)
{
    SceneObject& object = SceneObject::Create("MinimapCamera");
    MinimapCamera& minimap = object.Add<MinimapCamera>();
    minimap.Target = target;
    minimap.Range = range;
    minimap._texture = RenderTexture::Create(TextureSize, TextureSize, "Minimap");
    Camera& camera = object.Add<Camera>();
    camera.Orthographic = true;
    // Half the view's height, so a range of 160 shows 320 world units from top to bottom.
    camera.OrthographicSize = range;
    camera.Clear = CameraClear::SolidColor;
    camera.Background = {0.08f, 0.08f, 0.06f, 1};
    camera.Target = minimap._texture;
    camera.Near = 1;
    // Measured from 1500 units above the target, so the view reaches 2500 units below the target's
    // origin.
    camera.Far = 4000;
    // Seen from 1500 units up, fog would grey the whole picture.
    camera.Fog = false;
    // Off, so that it draws only when asked.
    camera.SetEnabled(false);
    minimap._camera = camera;
    // Straight down, world +z at the top of the picture and +x to the right.
    object.SetRotation(LookRotation(-Axis::Up, Axis::Forward));
    if (GameHud* hud = GameHud::Instance())
        hud->Mini().SetMinimapTexture(minimap.GetTexture());
    return minimap;
}

std::shared_ptr<Texture> MinimapCamera::GetTexture() const
{
    return _texture ? _texture->ColorTexture() : nullptr;
}

void MinimapCamera::Tick()
{
    if (!Target || !_camera || Time::Unscaled() < _nextRender)
        return;
    // Counted from now and not from the last due time, so a long frame is followed by one render,
    // not by several to catch up.
    _nextRender = Time::Unscaled() + RefreshInterval;
    RenderNow();
}

void MinimapCamera::RenderNow()
{
    SceneObject* target = Target.Get();
    Camera* camera = _camera.Get();
    if (!target || !camera)
        return;
    Object().SetPosition(target->Position() + Vec3(0, Height, 0));
    camera->Render();
}

} // namespace qel
