#include "world/CharacterLocomotion.h"

#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "character/LegacyAnimator.h"
#include "engine/input/MoveInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "world/Ground.h"
#include "world/NavQuery.h"

namespace qel {
namespace {

/// Squared stick deflection below which the stick counts as resting: 0.05 of its radius.
constexpr float DeadZoneSquared = 0.0025f;

MoveInput* AsStick(Component* component)
{
    return component && component->IsLive() ? dynamic_cast<MoveInput*>(component) : nullptr;
}

/// Rotates `from` toward `to` by at most `maxDegrees`.
Quat TurnToward(Quat from, Quat to, float maxDegrees)
{
    const float dot = std::abs(glm::dot(from, to));
    const float angle = dot > 0.999999f ? 0 : 2 * std::acos(std::min(dot, 1.f)) * RadToDeg;
    if (angle <= 0)
        return to;
    return Normalized(glm::slerp(from, to, std::min(1.f, maxDegrees / angle)));
}

} // namespace

CharacterLocomotion::CharacterLocomotion(SceneObject& object) : MoveSource(object)
{
    EachFrame(Phase::Movement, [this] { Step(); });
}

void CharacterLocomotion::StandFor(float seconds)
{
    _standUntil = std::max(_standUntil, Time::Game() + seconds);
}

bool CharacterLocomotion::Pinned() const
{
    const CharacterAnimator* anim = _charAnim.Get();
    return HoldStill || Time::Game() < _standUntil || (anim && anim->Casting());
}

bool CharacterLocomotion::IsStanding() const
{
    return Pinned();
}

MoveInput* CharacterLocomotion::FindStick()
{
    if (MoveInput* stick = AsStick(Joystick.Get()))
        return stick;
    // The stick that the interface made current: the live one in the scene.
    Component* found = nullptr;
    for (SceneObject* top : Scene::Current().TopLevel()) {
        top->ForEachInChildren<Component>([&](Component& component) {
            if (!found && AsStick(&component))
                found = &component;
        });
        if (found)
            break;
    }
    if (found)
        Joystick = found;
    return AsStick(found);
}

void CharacterLocomotion::Step()
{
    MoveInput* stick = FindStick();
    if (!stick)
        return;
    if (!_charAnim)
        _charAnim = Object().Get<CharacterAnimator>();

    const Vec2 d = Pinned() || Locked ? Vec2{} : stick->MoveDirection();
    const bool moving = d.x * d.x + d.y * d.y > DeadZoneSquared;
    _isMoving = moving;
    if (LegacyAnimator* animator = Animator.Get())
        animator->SetMoving(moving);
    if (!moving)
        return;

    const SceneObject* camera = CameraTransform.Get();
    if (!camera && Camera::Main())
        camera = &Camera::Main()->Object();
    Vec3 forward = camera ? Flat(camera->Forward()) : Axis::Forward;
    // Looking straight down or up leaves no horizontal forward: the world's axes take over.
    if (LengthSquared(forward) < 1e-4f)
        forward = Axis::Forward;
    forward = Normalized(forward);
    const Vec3 right = glm::cross(Axis::Up, forward);
    Vec3 move = forward * d.y + right * d.x;
    if (LengthSquared(move) < 1e-4f)
        return;
    // However far the stick is pushed past the dead zone, the character moves at full speed.
    move = Normalized(move);

    const float dt = Time::Delta();
    MoveTo(Object().Position() + move * (MoveSpeed * SpeedScale * dt));
    Object().SetRotation(TurnToward(Object().Rotation(), LookRotation(move, Axis::Up), TurnDegreesPerSec * dt));
}

void CharacterLocomotion::MoveTo(Vec3 desired)
{
    const Vec3 p = Object().Position();
    if (const NavMesh* nav = NavQuery::Current.get())
        desired = NavQuery::Move(*nav, p, desired, _navCell);
    const Vec3 r = Slide(p, desired);
    Object().SetPosition(FollowGround ? Ground::Snap(r) : r);
}

Vec3 CharacterLocomotion::Slide(Vec3 from, Vec3 to)
{
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float dist = std::sqrt(dx * dx + dz * dz);
    if (dist < 1e-4f)
        return to;
    const Vec3 dir = Vec3{dx, 0, dz} / dist;
    const std::optional<RaycastHit> hit = WallCast(from, dir, dist);
    if (!hit)
        return to;

    const float advance = std::max(hit->Distance - WallGap, 0.f);
    const Vec3 p{from.x + dir.x * advance, from.y, from.z + dir.z * advance};
    // What is left of the step, without the part that runs into the wall.
    Vec3 r{to.x - p.x, to.y - from.y, to.z - p.z};
    const Vec3 n = hit->Normal;
    const float nn = glm::dot(n, n);
    if (nn >= std::numeric_limits<float>::epsilon())
        r -= n * (glm::dot(n, r) / nn);

    const float rem = std::sqrt(r.x * r.x + r.z * r.z);
    if (rem < 1e-4f)
        return p;
    const Vec3 dir2 = Vec3{r.x, 0, r.z} / rem;
    const std::optional<RaycastHit> second = WallCast(p, dir2, rem);
    if (!second)
        return {p.x + r.x, from.y, p.z + r.z};
    return p + dir2 * std::max(second->Distance - WallGap, 0.f);
}

std::optional<RaycastHit> CharacterLocomotion::WallCast(Vec3 at, Vec3 direction, float distance)
{
    // The capsule's cap centres, so that it covers StepUp..CapsuleHeight above the feet: kerbs and steps
    // below it are walked over.
    const Vec3 bottom = at + Axis::Up * (StepUp + CapsuleRadius);
    const Vec3 top = at + Axis::Up * (CapsuleHeight - CapsuleRadius);
    const QueryFilter filter{
        .MaxDistance = distance, .LayerMask = ~(1u << Ground::IgnoreRaycastLayer), .WithTriggers = Triggers::Ignore};
    std::optional<RaycastHit> hit = Physics::CapsuleCast(bottom, top, CapsuleRadius, direction, filter);
    // Gentle slopes and floors do not stop the character.
    if (hit && hit->Normal.y < 0.45f)
        return hit;
    return std::nullopt;
}

} // namespace qel
