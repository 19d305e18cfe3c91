/*
 * Turns pointer events over the world into selecting, looting, talking and the player menu, and
 * keeps a ring under the target. HandleTap follows one pointer from press to release and decides
 * between Tap and LongPress by time and movement. Both cast a ray from the main camera through the
 * same filter, so they meet the same colliders. The session's target links the two halves: taps
 * set it, and UpdateSelectRing reads it each frame.
 */
#include "session/core/Picking.h"

#include "base/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Sprite.h"
#include "gamedata/CrowInfo.h"
#include "session/SessionContext.h"
#include "session/combat/MeleeLoop.h"
#include "session/items/GroundLootTable.h"
#include "session/social/PlayerMenu.h"
#include "view/kit/UiKit.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/GroundLoot.h"

#include <algorithm>

namespace qel {
namespace {

// An actor without Info counts as no person and gets the smaller ring.
bool IsPerson(const CrowActor& actor)
{
    return actor.Info && (actor.Info->Kind == CrowKind::Npc || actor.Info->Kind == CrowKind::Pc);
}

} // namespace

Picking::Picking(SessionContext& session) : _session(session) {}

void Picking::UpdateSelectRing()
{
    const CrowActor* target = _session.Target();
    // A dead target hides the ring though it is still selected; the object is kept for the next
    // target.
    if (!target || target->Dead) {
        if (SceneObject* ring = _ring.Get(); ring && ring->IsActiveSelf())
            ring->SetActive(false);
        return;
    }
    if (!_ring) {
        SceneObject& ring = SceneObject::Create("SelectRing");
        auto& sprite = ring.Add<SpriteRenderer>(Texture::FromImage(UiKit::Ring(2.4f)->Pixels()));
        sprite.SetTint({1, 0.78f, 0.86f, 0.92f});
        sprite.SortingOrder = 4;
        // TapFilter leaves this layer out, so the ring never catches a tap meant for what lies
        // under it.
        ring.SetLayer(Ground::IgnoreRaycastLayer);
        _ring = ring;
    }
    SceneObject& ring = *_ring;
    ring.SetActive(true);
    const Vec3 at = target->Object().Position();
    // Lifted a little off the ground, so that the two surfaces do not coincide.
    ring.SetPosition({at.x, Ground::Snap(at).y + 0.12f, at.z});
    // A quarter turn about x lays the upright sprite flat.
    ring.SetRotation(AngleAxis(90, {1, 0, 0}));
    const float size = IsPerson(*target) ? PersonRing : OtherRing;
    ring.SetLocalScale({size, size, size});
}

std::optional<Ray> Picking::PointerRay(Vec2 position) const
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    return camera->ScreenPointToRay(position);
}

QueryFilter Picking::TapFilter()
{
    return {
        .MaxDistance = RayLength, .LayerMask = ~(1u << Ground::IgnoreRaycastLayer), .WithTriggers = Triggers::Include};
}

std::vector<CrowActor*> Picking::ActorsOnRay(const Ray& ray)
{
    std::vector<CrowActor*> actors;
    for (const RaycastHit& hit : Physics::RaycastAll(ray, TapFilter())) {
        // A collider may sit on a child object, so the actor is looked for up the parents. One
        // with several colliders is hit more than once and kept at its nearest hit.
        CrowActor* actor = hit.Object().GetInParents<CrowActor>();
        if (actor && std::ranges::find(actors, actor) == actors.end())
            actors.push_back(actor);
    }
    return actors;
}

bool Picking::IsOtherPlayer(const CrowActor& actor) const
{
    return actor.Info && actor.Info->Kind == CrowKind::Pc && actor.GlobId != _session.Actors.MyGaeaId;
}

void Picking::HandleTap(const WorldPointerEvent& event)
{
    using Kind = WorldPointerEvent::Kind;
    const Vec2 at = event.Pointer.Position;
    const float now = Time::Unscaled();
    if (event.What == Kind::Press) {
        // A second finger is ignored while the first is down, but a new press of the same pointer
        // starts over.
        if (_pressing && event.Pointer.PointerId != _pointer)
            return;
        _pressing = true;
        _pointer = event.Pointer.PointerId;
        _pressPos = at;
        _pressTime = _seenDown = now;
        return;
    }
    if (!_pressing || event.Pointer.PointerId != _pointer)
        return;
    const Vec2 moved = at - _pressPos;
    // Compared as squares, with 14 * 14 = 196: a move of (10, 9) gives 181 and is still, (10, 10)
    // gives 200 and is not. Only the distance from the start counts, not the way travelled.
    const bool still = moved.x * moved.x + moved.y * moved.y <= StillPixels * StillPixels;
    switch (event.What) {
    case Kind::Press:
    case Kind::Move:
        break;
    case Kind::Cancel:
        // A press taken away ends without a tap, so that no long press can fire with no finger down.
        _pressing = false;
        break;
    case Kind::Release:
        _pressing = false;
        // Pressed at 10.0 and last seen held at 10.3 makes 0.3 s, a tap, even if the release is
        // handled at 10.9.
        if (still && _seenDown - _pressTime <= TapSeconds)
            Tap(at);
        break;
    case Kind::Held:
        _seenDown = now;
        // Only a long press that found a player ends the press, so its release does nothing more.
        // Otherwise it is tried again at each Held event.
        if (now - _pressTime > LongPressSeconds && still && LongPress(at))
            _pressing = false;
        break;
    }
}

bool Picking::LongPress(Vec2 position)
{
    const auto ray = PointerRay(position);
    if (!ray)
        return false;
    // Looks past nearer monsters, NPCs and the own avatar to the first other player on the ray.
    for (CrowActor* actor : ActorsOnRay(*ray)) {
        if (IsOtherPlayer(*actor)) {
            _session.SelectTarget(actor);
            _session.Get<PlayerMenu>().OpenPlayerMenu(actor);
            return true;
        }
    }
    return false;
}

void Picking::Tap(Vec2 position)
{
    const auto ray = PointerRay(position);
    if (!ray)
        return;
    // Loot first, also under a body standing or lying on it: a drop is where a monster fell.
    for (const RaycastHit& hit : Physics::RaycastAll(*ray, TapFilter())) {
        if (GroundLoot* drop = hit.Object().GetInParents<GroundLoot>()) {
            _session.Get<GroundLootTable>().PickUp(drop);
            return;
        }
    }
    const auto actors = ActorsOnRay(*ray);
    if (actors.empty())
        return;
    CrowActor* actor = actors.front();
    // Read before anything is selected, so the tap that selects an actor cannot also talk to it or
    // open its menu.
    const bool selected = _session.Target() == actor;
    if (selected && actor->Info && actor->Info->Kind == CrowKind::Npc) {
        // The second tap on an NPC talks to it, and ends a fight that was going on.
        _session.Get<MeleeLoop>().StopAttack();
        _session.TalkTarget = actor;
        return;
    }
    if (selected && IsOtherPlayer(*actor)) {
        _session.Get<PlayerMenu>().OpenPlayerMenu(actor);
        return;
    }
    // Reached by a first tap on any actor, and by further taps on a selected one that is neither
    // an NPC nor another player.
    _session.SelectTarget(actor);
}

} // namespace qel
