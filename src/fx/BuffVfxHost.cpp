/*
 * Carries an effect's root along with a body and destroys it when its countdown ends. Spawn stores
 * the offset in the body's axes, and Step turns it back into world space each frame.
 */
#include "fx/BuffVfxHost.h"

#include "base/Time.h"

#include <string>

namespace qel {

BuffVfxHost::BuffVfxHost(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateEffects, [this] { Step(Time::Delta()); });
}

BuffVfxHost& BuffVfxHost::Spawn(std::string_view name, Vec3 worldPos, Quat rot, SceneObject* follow, float maxDuration)
{
    SceneObject& object = SceneObject::Create("BuffVfx_" + std::string(name));
    object.SetPosition(worldPos);
    object.SetRotation(rot);
    BuffVfxHost& host = object.Add<BuffVfxHost>();
    host._follow = follow;
    if (follow)
        host.FollowOffset = glm::inverse(follow->Rotation()) * (worldPos - follow->Position());
    host._lifeLeft = maxDuration;
    host.NeverDie = maxDuration >= 60;
    return host;
}

void BuffVfxHost::Step(float dt)
{
    // Once the body is gone the root stays where it last stood, and the countdown still runs.
    if (const SceneObject* follow = _follow.Get(); follow && !follow->IsDestroyed()) {
        const Quat turn = follow->Rotation();
        // A body turned 90 degrees since the spawn carries the offset round with it by the same
        // angle.
        Object().SetPosition(follow->Position() + turn * FollowOffset);
        Object().SetRotation(turn);
    }
    if (NeverDie)
        return;
    _lifeLeft -= dt;
    if (_lifeLeft <= 0)
        Object().Destroy();
}

} // namespace qel
