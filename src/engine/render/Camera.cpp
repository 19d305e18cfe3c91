/*
 * Keeps the list of enabled cameras and converts between world, viewport and screen positions.
 * OnEnable and OnDisable maintain the list, which Main and Live read. Both matrices are computed
 * afresh at each call from the current fields and pose; projecting a point applies them and making
 * a ray inverts them.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

namespace qel {
namespace {

std::vector<Camera*> live;
uint64_t nextSerial = 1;

} // namespace

Camera::Camera(SceneObject& object) : Component(object), _serial(nextSerial++) {}

Camera::~Camera()
{
    // Takes the camera off the list, so that no dangling pointer stays there; does nothing if it
    // is off already.
    OnDisable();
}

Camera* Camera::Main()
{
    for (Camera* camera : live) {
        if (camera->IsMain && camera->IsLive())
            return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::Live()
{
    return live;
}

void Camera::OnEnable()
{
    if (std::exchange(_listed, true))
        return;
    // Inserting by serial keeps the order of creation: camera 2, enabled again, goes between 1 and
    // 3.
    const auto at = std::ranges::upper_bound(live, _serial, {}, [](const Camera* c) { return c->_serial; });
    live.insert(at, this);
}

void Camera::OnDisable()
{
    if (std::exchange(_listed, false))
        std::erase(live, this);
}

Vec2 Camera::TargetSize() const
{
    return Target ? Vec2(Target->Width(), Target->Height()) : RenderSystem::ScreenSize();
}

Vec2 Camera::PixelSize() const
{
    return TargetSize() * Viewport.Size();
}

float Camera::Aspect() const
{
    const Vec2 size = PixelSize();
    return size.y > 0 ? size.x / size.y : 1;
}

Mat4 Camera::ViewMatrix() const
{
    // The object's scale is left out, so it does not stretch the view.
    const Mat4 pose = Placement{.Position = Object().Position(), .Rotation = Object().Rotation()}.ToMatrix();
    return Inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const
{
    // Near stays above zero and Far beyond Near, or the projection would divide by zero.
    const float near = std::max(Near, 1e-4f);
    const float far = std::max(Far, near + 1e-3f);
    if (Orthographic) {
        const float h = OrthographicSize;
        const float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, near, far);
    }
    return glm::perspectiveLH_NO(Clamp(FieldOfView, 0.01f, 179.f) * DegToRad, Aspect(), near, far);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix() * view;
    // In perspective, w is 0 for a point level with the camera.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    // Maps clip space's -1 to 1 onto 0 to 1, so the centre is 0.5. The depth comes from view space
    // and is negative behind the camera.
    return {(clip.x / w + 1) / 2, (clip.y / w + 1) / 2, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 viewport = WorldToViewportPoint(world);
    const Vec2 origin = Viewport.Min() * TargetSize();
    return {origin.x + viewport.x * PixelSize().x, origin.y + viewport.y * PixelSize().y, viewport.z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const
{
    const Mat4 unproject = Inverse(ProjectionMatrix() * ViewMatrix());
    const Vec2 ndc = viewport * 2.f - 1.f;
    const Vec4 nearPoint = unproject * Vec4(ndc, -1, 1);
    // Joining a point on the near plane to one on the far plane serves perspective and
    // orthographic views alike.
    const Vec4 farPoint = unproject * Vec4(ndc, 1, 1);
    const Vec3 from = Vec3(nearPoint) / nearPoint.w;
    const Vec3 to = Vec3(farPoint) / farPoint.w;
    const Vec3 direction = Normalized(to - from);
    return {from, direction == Vec3(0) ? Object().Forward() : direction};
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const
{
    const Vec2 size = PixelSize();
    const Vec2 origin = Viewport.Min() * TargetSize();
    // With a target 800 wide and a viewport covering its right half, pixel 600 gives (600 - 400) /
    // 400 = 0.5.
    return ViewportPointToRay((pixels - origin) / glm::max(size, Vec2(1)));
}

void Camera::Render()
{
    RenderSystem::Current().RenderCamera(*this);
}

} // namespace qel
