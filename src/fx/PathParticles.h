#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "data/effect/EffSkin.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"

#include <vector>

namespace qel {

/// Particles that travel along a path on a character piece: each is born at the path's start, runs along it as
/// it ages, drifts and jitters around it, grows or shrinks, spins, and fades in and out. This component
/// simulates them itself and hands them to a particle system only to be drawn, once a frame after the frame's
/// movement and animation.
class PathParticles : public Component {
public:
    static constexpr size_t MaxLive = 512;

    struct P {
        float Age = 0, Life = 1, Size = 1, SizeEnd = 1, Spin = 0, Rot = 0, Vel = 0, VelEnd = 0;
        Vec3 Jitter{}, Dir{}, Offset{};
    };

    /// A new object "PiecePath" under `parent` whose path lies in `space`, or none for a record without points or
    /// with a point on a bone that `space` lacks.
    static PathParticles* Create(const EffSkin::PathFx& record, SceneObject& space, SceneObject& parent);

    PathParticles(SceneObject& object, const EffSkin::PathFx& record, SceneObject& space,
                  std::vector<Handle<SceneObject>> bones);

    /// The world position at `t` along the path, 0 to 1, from this frame's point positions.
    Vec3 PathAt(float t) const;
    /// Emits, ages and hands the particles over for drawing.
    void Step(float dt);

    const std::vector<P>& Live() const { return _live; }
    float Owed() const { return _acc; }
    ParticleSystem& System() const { return *_ps; }

private:
    EffSkin::PathFx _fx;
    Handle<SceneObject> _space;
    std::vector<Handle<SceneObject>> _bones;
    std::vector<Vec3> _world;
    ParticleSystem* _ps = nullptr;
    std::vector<Particle> _buf;
    float _acc = 0;
    std::vector<P> _live;
};

} // namespace qel
