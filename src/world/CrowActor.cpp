/*
 * Carries out the server's orders for one actor. Most order methods set up `_path`, `_speed` and
 * `_boost`, and Step uses them up once a frame, walking the path or turning to the attack target.
 * Kill ends all that and sets `_fadeAt`; from then on Step runs only Fade, which tints the
 * renderers captured at death. The end of the fade and the registry's release may come in either
 * order, and whichever is later destroys the object.
 */
#include "world/CrowActor.h"

#include "base/Color.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffSkinPlayer.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "world/Ground.h"
#include "world/NavQuery.h"

namespace qel {
namespace {

/// Degrees a second at which a walking actor turns.
constexpr float TurnSpeed = 720;
/// A route that ends this close to its target counts as reaching it.
constexpr float RouteReach = 2;
/// Seconds from death to the ghost fade, with a held death pose and without.
constexpr float HeldDeathDelay = 0.55f;
constexpr float QuickDeathDelay = 0.05f;
/// The vanish skin effect of a death: its length and its alpha scale.
constexpr float VanishSeconds = 2.05f;
constexpr float VanishAlpha = 0.55f;

// Height is left out, so a way point above or below the actor still counts as reached: (0, 50, 0)
// and (3, 0, 4) are 5 apart.
float FlatDistance(Vec3 a, Vec3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Whether an effect made the renderer's object: an effect player or a skin effect stands on it or on an ancestor
/// below the actor. Effects placed on the actor itself (a vanish skin) do not make its body theirs, nor does the
/// piece-effect host that every built character carries above its body.
bool MadeByEffect(const SceneObject& object, const SceneObject& actor)
{
    for (const SceneObject* at = &object; at && at != &actor; at = at->Parent()) {
        if (at->Get<EffectPlayer>() || at->Get<EffSkinPlayer>())
            return true;
    }
    return false;
}

} // namespace

CrowActor::CrowActor(SceneObject& object) : Component(object)
{
    EachFrame(Phase::Movement, [this] { Step(); });
}

float CrowActor::HpFraction() const
{
    if (HpMax <= 0)
        return 1;
    // Divided as doubles, since integer division would give 0 for anything below full health: 30
    // of 120 gives 0.25. The clamp covers health below zero or above the maximum.
    return Clamp01(static_cast<float>(static_cast<double>(HpNow) / static_cast<double>(HpMax)));
}

Vec3 CrowActor::Velocity() const
{
    if (!_moving || Dead)
        return {};
    // The same fallback as in Walk, which heads for `_target` when no way point is left.
    const Vec3 next = _path.empty() ? _target : _path.front();
    const Vec3 offset = Flat(next - Object().Position());
    // Within 0.1 units there is no usable direction, and Normalized would be given a vector near
    // zero.
    if (LengthSquared(offset) <= 0.01f)
        return {};
    return Normalized(offset) * (_speed * _boost);
}

float CrowActor::WalkSpeed() const
{
    if (WalkOverride > 0.1f)
        return WalkOverride;
    if (Info && Info->WalkVelo > 0.1f)
        return Info->WalkVelo;
    return DefaultWalk;
}

float CrowActor::RunSpeed() const
{
    if (RunOverride > 0.1f)
        return RunOverride;
    if (Info && Info->RunVelo > 0.1f)
        return Info->RunVelo;
    // Builds on WalkSpeed, so a walk override also raises the run when no run speed is given: an
    // override of 20 runs at 40.
    return WalkSpeed() * 2;
}

float CrowActor::HorizontalDist(Vec3 a, Vec3 b)
{
    return FlatDistance(a, b);
}

void CrowActor::SetMovingOverride(bool moving)
{
    if (CharacterAnimator* anim = Anim.Get())
        anim->MovingOverride = moving;
}

void CrowActor::NoteServer(Vec3 position)
{
    _serverAnchor = Ground::Snap(position);
    _hasServerAnchor = true;
}

void CrowActor::Teleport(Vec3 position)
{
    Object().SetPosition(position);
    // `_attackTarget` stays, so a swing under way goes on facing its target from the new place.
    _moving = false;
    _path.clear();
    SetMovingOverride(false);
}

void CrowActor::MoveTo(Vec3 current, Vec3 target, bool running, float snapDist)
{
    if (Dead)
        return;
    _boost = 1;
    _attackTarget = nullptr;
    // Measured in three dimensions, unlike the other distances here, so a difference in height
    // alone can cause the jump. The jump must come before the path search, which starts from the
    // actor's position.
    if (glm::distance(Object().Position(), current) > snapDist)
        Object().SetPosition(Ground::Snap(current));
    _target = target;
    _path.clear();

    bool complete = false;
    if (const NavMesh* nav = NavQuery::Current.get()) {
        const auto route = NavQuery::FindPath(*nav, Object().Position(), target, PathBudget);
        if (route && !route->empty()) {
            _path = *route;
            complete = FlatDistance(_path.back(), target) <= RouteReach;
        }
    }
    // Without a mesh or a route this is the whole path, a straight line. A route ending 5 units
    // short gets the target as a last straight stretch; one ending 1.5 short is left alone, and
    // the actor stops there.
    if (!complete)
        _path.push_back(target);

    _moving = true;
    _speed = running ? RunSpeed() : WalkSpeed();
    if (CharacterAnimator* anim = Anim.Get()) {
        anim->MovingOverride = true;
        anim->Running = running;
    }
}

void CrowActor::MoveToSynced(Vec3 current, Vec3 target, bool running)
{
    if (Dead)
        return;
    // Must run before the boost is worked out: it sets `_speed`, resets `_boost` to 1 and may move
    // the actor.
    MoveTo(current, target, running, 90);
    const float local = FlatDistance(Object().Position(), target);
    const float server = FlatDistance(current, target);
    // A lag of 0.4 s of travel doubles the speed; an actor ahead of the server slows down.
    _boost = Clamp(1 + (local - server) / std::max(1.f, 0.4f * _speed), 0.6f, 2.2f);
}

void CrowActor::StopSynced(Vec3 position)
{
    if (Dead)
        return;
    const float d = FlatDistance(Object().Position(), position);
    if (d < 1 || d > 90) {
        Teleport(position);
        return;
    }
    _attackTarget = nullptr;
    _target = position;
    _path = {position};
    _moving = true;
    _boost = 1.6f;
    // `_speed` is 0 until a first move order, and with that the actor would never arrive. At the
    // floor of 15 the boost makes it 24 units a second, so 12 units take half a second.
    _speed = std::max(_speed, DefaultWalk);
    SetMovingOverride(true);
}

void CrowActor::WalkRoute(Vec3 current, std::optional<Vec3> next, Vec3 target, bool running)
{
    if (Dead)
        return;
    NoteServer(current);
    Object().SetPosition(Ground::Snap(current));
    _path.clear();
    // The point's own height is not used; the ground is looked for from the height of `current`.
    if (next && FlatDistance(*next, current) > 0.5f)
        _path.push_back(Ground::Snap({next->x, current.y, next->z}));
    const Vec3 end{target.x, current.y, target.z};
    // The end is dropped when it is within 0.5 of the start or of the way point just added. With
    // `next` 10 units away and `target` 0.3 beyond it, only `next` is walked to.
    if (FlatDistance(target, current) > 0.5f && !(!_path.empty() && FlatDistance(_path.back(), end) <= 0.5f))
        _path.push_back(Ground::Snap(end));
    if (_path.empty()) {
        _moving = false;
        SetMovingOverride(false);
        return;
    }
    _attackTarget = nullptr;
    _target = _path.back();
    _boost = 1;
    _moving = true;
    _speed = running ? RunSpeed() : WalkSpeed();
    if (CharacterAnimator* anim = Anim.Get()) {
        anim->MovingOverride = true;
        anim->Running = running;
    }
}

void CrowActor::Attack(Handle<SceneObject> target)
{
    if (Dead)
        return;
    _attackTarget = std::move(target);
    _moving = false; // the path is kept
    if (CharacterAnimator* anim = Anim.Get()) {
        anim->MovingOverride = false;
        anim->PlayAttack(nullptr);
    }
    // Turns at once instead of waiting for Step. A body without an animator is turned only here,
    // since Step drops its target in the next frame.
    FaceAttackTarget();
}

void CrowActor::FaceAttackTarget()
{
    const SceneObject* target = _attackTarget.Get();
    if (!target)
        return;
    const Vec3 offset = Flat(target->Position() - Object().Position());
    if (LengthSquared(offset) > 0.01f)
        Object().SetRotation(LookRotation(Normalized(offset), Axis::Up));
}

void CrowActor::Kill()
{
    // A second call must not push `_fadeAt` back, which would restart the fade.
    if (Dead)
        return;
    HpNow = 0;
    Dead = true;
    _moving = false;
    _attackTarget = nullptr;
    _path.clear();
    CharacterAnimator* anim = Anim.Get();
    if (anim) {
        anim->MovingOverride = false;
        anim->SetDead(true);
    }
    PlayDeathGhostFx();
    // HoldingDeath is read after SetDead, so it reflects the state that call leaves. Dying at 100
    // s with a held pose, the actor fades from 100.55 to 102.3 s.
    _fadeAt = Time::Game() + (anim && anim->HoldingDeath ? HeldDeathDelay : QuickDeathDelay);
}

void CrowActor::PlayDeathGhostFx()
{
    if (_ghostFxStarted)
        return;
    _ghostFxStarted = true;
    SceneObject& body = Object();
    // A model 20 high bleeds at 7 units above its position; those under about 11.4 use the floor
    // of 4.
    const Vec3 blood = body.Position() + Axis::Up * std::max(4.f, 0.35f * Height);
    EffectPlayer::Play(
        {.File = GameData::Rules().MobDieBloodEffect, .Pos = blood, .Rot = body.Rotation(), .MaxDuration = 2.25f});
    EffSkinPlayer::Play(GameData::Rules().EraseEffect, body, VanishSeconds, 1, VanishAlpha);
    _ghostRenderers.clear();
    body.ForEachInChildren<Renderer>([&](Renderer& renderer) { _ghostRenderers.emplace_back(renderer); },
                                     Inactive::Include);
    ApplyGhostTint(1);
}

void CrowActor::ApplyGhostTint(float alpha)
{
    alpha = Clamp01(alpha);
    // Goes from white toward pale blue as it fades: alpha 1 gives (1, 1, 1, 1), alpha 0.6 gives
    // (0.888, 0.94, 1, 0.6).
    const Color tint{0.72f + 0.28f * alpha, 0.85f + 0.15f * alpha, 1, alpha};
    for (const Handle<Renderer>& handle : _ghostRenderers) {
        Renderer* renderer = handle.Get();
        // The list was taken at death, and a renderer may be gone before the fade ends.
        if (!renderer || renderer->IsDestroyed() || MadeByEffect(renderer->Object(), Object()))
            continue;
        const Material* material = renderer->GetMaterial().get();
        if (material && material->HasProperty("_BaseColor"))
            renderer->Overrides().SetColor("_BaseColor", tint);
        if (material && material->HasProperty("_Color"))
            renderer->Overrides().SetColor("_Color", tint);
        // Once off it stays off.
        if (alpha < GhostHideAlpha)
            renderer->SetEnabled(false);
    }
}

void CrowActor::ReleaseAfterDeathFx()
{
    _released = true;
    if (!Dead) {
        Kill();
        return;
    }
    // A fade that ended before the release has only hidden the object, so it is destroyed here.
    // While the fade still runs, `_released` is enough, as Fade destroys the object at its end.
    if (_fadeAt > 0 && Time::Game() >= _fadeAt + GhostFadeSeconds)
        Object().Destroy();
}

void CrowActor::Step()
{
    if (Dead) {
        Fade();
        return;
    }
    // Repeated while the swing lasts, so the actor keeps facing a target that moves.
    if (_attackTarget) {
        const CharacterAnimator* anim = Anim.Get();
        if (anim && anim->Busy())
            FaceAttackTarget();
        else
            _attackTarget = nullptr;
    }
    if (_moving)
        Walk();
}

void CrowActor::Walk()
{
    // Keeps the path from being empty, which the indexing and front() below rely on.
    if (_path.empty())
        _path.push_back(_target);
    const float dt = Time::Delta();
    float step = _speed * _boost * dt;
    SceneObject& body = Object();

    size_t next = 0;
    float d = FlatDistance(body.Position(), _path[next]);
    // Way points passed within the frame are taken exactly; what is left of the step goes on to the next.
    while (step >= d && _path.size() - next >= 2) {
        body.SetPosition(_path[next]);
        step -= d;
        ++next;
        d = FlatDistance(body.Position(), _path[next]);
    }
    _path.erase(_path.begin(), _path.begin() + static_cast<ptrdiff_t>(next));
    const Vec3 p = _path.front();
    // The last point is reached; what is left of the step is dropped.
    if (step >= d) {
        body.SetPosition(Ground::Snap(p));
        _path.clear();
        _moving = false;
        SetMovingOverride(false);
        return;
    }
    const Vec3 offset = Flat(p - body.Position());
    // `d` still belongs to `p`, the point the loop stopped at, so the division gives a unit
    // vector. On top of the point the direction is zero, and TurnToward ignores it.
    const Vec3 dir = d > 0.00001f ? offset / d : Vec3{};
    body.SetPosition(Ground::Snap(body.Position() + dir * step));
    TurnToward(dir, dt);
}

void CrowActor::TurnToward(Vec3 dir, float dt)
{
    if (LengthSquared(dir) <= 0)
        return;
    SceneObject& body = Object();
    const Quat current = body.Rotation();
    const Quat goal = LookRotation(dir, Axis::Up);
    // A quaternion and its negative are the same rotation, so the sign is dropped to measure the
    // shorter turn.
    const float dot = std::abs(glm::dot(current, goal));
    // Less than about 0.16 degrees is left, so the goal is taken exactly and the division by a
    // tiny angle is avoided.
    if (dot > 0.999999f) {
        body.SetRotation(goal);
        return;
    }
    // With 90 degrees to go and a frame of 1/60 s, the turn is 12 degrees, a Slerp share of about
    // 0.13.
    const float angle = 2 * std::acos(std::min(dot, 1.f)) * RadToDeg;
    if (angle > 0)
        body.SetRotation(Slerp(current, goal, std::min(1.f, TurnSpeed * dt / angle)));
}

void CrowActor::Fade()
{
    if (_fadeAt <= 0)
        return;
    const float since = Time::Game() - _fadeAt;
    if (since < 0)
        return;
    // Alpha falls below GhostHideAlpha about 0.79 s into the fade, so the renderers are off for
    // the rest of it.
    ApplyGhostTint(1 - Clamp01(since / GhostFadeSeconds));
    if (since < GhostFadeSeconds)
        return;
    if (_released)
        Object().Destroy();
    else
        Object().SetActive(false); // hidden, and still registered, until the registry lets go
}

} // namespace qel
