#pragma once

#include "engine/scene/SceneObject.h"

#include <string_view>

namespace qel {

/// The root of a code-built buff effect: it stands where the effect was asked for, follows its body after the
/// frame's movement keeping the offset it was spawned with, and ends the whole effect when its time is up. What
/// the builders make hangs below it, so destroying its object removes everything.
class BuffVfxHost : public Component {
public:
    explicit BuffVfxHost(SceneObject& object);

    /// A new root object "BuffVfx_<name>" at `worldPos` turned by `rot`. With a `follow`, the offset from it is
    /// kept in its local axes (turned, not scaled). A `maxDuration` of 60 s or more never ends by itself.
    static BuffVfxHost& Spawn(std::string_view name, Vec3 worldPos, Quat rot, SceneObject* follow, float maxDuration);

    /// Follows the body, then counts the time down by `dt` seconds.
    void Step(float dt);

    SceneObject* Follow() const { return _follow.Get(); }
    /// In the body's local axes.
    Vec3 FollowOffset{};
    bool NeverDie = true;
    /// Seconds left; ignored while NeverDie.
    float LifeLeft() const { return _lifeLeft; }

private:
    Handle<SceneObject> _follow;
    float _lifeLeft = 0;
};

} // namespace qel
