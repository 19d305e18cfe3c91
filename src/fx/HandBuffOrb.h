#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <string_view>

namespace qel {

/// A glowing, pulsing sprite that circles a hand (or any anchor) and stands in for a lasting buff. It sits at the
/// top of the scene and places itself in world space after each frame's animation, from the anchor's position
/// and rotation, drawn over the body. All orbs share one quad; each has a small material of its own for its
/// colour and flicker, which goes with it.
class HandBuffOrb : public Component {
public:
    explicit HandBuffOrb(SceneObject& object);

    /// A new root object "HandOrb_<name>" circling `hand`, or none (and nothing made) without a hand. `size` is
    /// the sprite's side in units; a `maxDuration` under 60 s ends it after that many seconds, else its owner
    /// does. The public fields may be changed right after.
    static HandBuffOrb* Spawn(std::string_view name, SceneObject* hand, qel::Color color, float size,
                              float maxDuration);

    /// Gives it the shared quad and its own material.
    void Build();
    /// Places, turns and scales it for the current game time. Nothing while the hand is gone.
    void Snap();
    /// Snap, flicker, and the countdown by `dt` seconds.
    void Step(float dt);

    SceneObject* Follow() const { return _follow.Get(); }
    /// Centre of the orbit in the hand's local axes (turned, not scaled).
    Vec3 LocalOffset{0, 0.2f, 0.4f};
    qel::Color Color{1, 0.82f, 0.35f, 1};
    float Size = 2.8f;
    /// Relative size pulse.
    float Pulse = 0.08f;
    /// Along the hand's x axis; 0.65 of it along z.
    float OrbitRadius = 0.55f;
    /// Radians a second; negative turns the other way.
    float OrbitSpeed = 2.2f;
    /// Up and down along the hand's y axis.
    float OrbitBob = 0.35f;

    float Phase() const { return _phase; }
    const std::shared_ptr<Material>& OwnMaterial() const { return _mat; }
    /// The quad that every orb draws.
    static const std::shared_ptr<Mesh>& Quad();

private:
    Handle<SceneObject> _follow;
    bool _neverDie = true;
    float _lifeLeft = 0;
    float _phase = 0;
    MeshRenderer* _mr = nullptr;
    std::shared_ptr<Material> _mat;
};

} // namespace qel
