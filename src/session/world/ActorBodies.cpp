/*
 * Measures a body by the world bounds of its renderers, for its height and for the capsule that a
 * tap picks it by, and turns it toward a direction. The height leaves out disabled, inactive and
 * effect renderers, while the capsule takes in inactive ones too. Both read world bounds, so the
 * body needs its final scale and position first.
 */
#include "session/world/ActorBodies.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/BlurTrail.h"
#include "fx/EffectPlayer.h"

#include <algorithm>

namespace qel {
namespace {

bool CountsForHeight(const Renderer& renderer)
{
    const SceneObject& at = renderer.Object();
    if (!renderer.IsEnabled() || !at.IsActive() || at.Name() == "PieceLayer")
        return false;
    if (dynamic_cast<const ParticleSystem*>(&renderer) || dynamic_cast<const TrailRenderer*>(&renderer))
        return false;
    return !at.Get<BlurTrail>() && !at.GetInParents<EffectPlayer>(Inactive::Include);
}

} // namespace

float ActorBodies::ModelHeight(const SceneObject& object)
{
    Bounds body;
    object.ForEachInChildren<Renderer>([&](Renderer& renderer) {
        if (CountsForHeight(renderer))
            body.Add(renderer.WorldBounds());
    });
    if (body.IsEmpty())
        return DefaultHeight;
    // The object's position counts as the feet: bounds up to y 31 on a body at y 5 give 26, kept
    // to 22.
    return std::clamp(body.Max.y - object.Position().y, MinHeight, MaxHeight);
}

void ActorBodies::AddPickCollider(SceneObject& object)
{
    Bounds all;
    object.ForEachInChildren<Renderer>([&](Renderer& renderer) { all.Add(renderer.WorldBounds()); }, Inactive::Include);
    if (all.IsEmpty())
        return;
    const Vec3 size = all.Size();
    const Vec3 scale = object.WorldScale();
    // The bounds are in world units but the capsule is local, hence the division: 12 high at scale
    // 2 gives 6. The floor keeps a zero scale from dividing by zero.
    const float height = std::max(size.y, 4.f) / std::max(scale.y, 0.0001f);
    const float radius = std::max(std::max(size.x, size.z) / 2, 3.f) / std::max(scale.x, 0.0001f);
    auto& collider = object.Add<CapsuleCollider>(radius, height, object.ToLocal(all.Center()));
    collider.SetTrigger(true);
}

void ActorBodies::FaceAlong(SceneObject& object, Vec3 dir)
{
    // This is the squared length, so a horizontal part of 0.01 or less turns nothing.
    if (dir.x * dir.x + dir.z * dir.z > 0.0001f)
        object.SetRotation(LookRotation(Normalized(Vec3(dir.x, 0, dir.z))));
}

} // namespace qel
