/*
 * Turns one path record into a moving stream of particles around a character piece. Create matches
 * the record's points to bones, or refuses the record, and the constructor prepares a particle
 * system with its own emission at zero. Step then runs in the late effects phase: it refreshes the
 * points' world positions, starts the births that are due, ages the living and passes a compact
 * buffer on for drawing. PathAt reads the positions stored by Step, so its answer is as fresh as
 * the last Step.
 */
#include "fx/PathParticles.h"

#include "base/CaseBlindMap.h"
#include "base/Random.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectAssets.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qel {

namespace {

/// File values before arithmetic: what is not a number counts as 0.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.f;
}

// Walks parents before children, and try_emplace leaves an existing entry alone, so of several
// objects with one name the first met in the hierarchy wins.
void NameTable(SceneObject& object, CaseBlindMap<SceneObject*>& names)
{
    names.try_emplace(object.Name(), &object);
    for (SceneObject* child : object.Children())
        NameTable(*child, names);
}

} // namespace

PathParticles* PathParticles::Create(const EffSkin::PathFx& record, SceneObject& space, SceneObject& parent)
{
    if (record.Points.empty())
        return nullptr;
    // Without OnBones these handles stay empty, and Step then places the points in the space
    // itself.
    std::vector<Handle<SceneObject>> bones(record.Points.size());
    if (record.OnBones) {
        CaseBlindMap<SceneObject*> names;
        NameTable(space, names);
        for (size_t i = 0; i < record.Points.size(); ++i) {
            const auto found = record.Points[i].Bone.empty() ? names.end() : names.find(record.Points[i].Bone);
            if (found == names.end())
                return nullptr;
            bones[i] = found->second;
        }
    }
    SceneObject& object = SceneObject::Create("PiecePath", &parent);
    return &object.Add<PathParticles>(record, space, std::move(bones));
}

PathParticles::PathParticles(SceneObject& object, const EffSkin::PathFx& record, SceneObject& space,
                             std::vector<Handle<SceneObject>> bones)
    : Component(object), _fx(record), _space(&space), _bones(std::move(bones)), _world(_bones.size())
{
    EffBase look;
    look.Additive = true;
    look.Power = 1;
    ParticleSystem& ps = object.Add<ParticleSystem>(EffectAssets::Material(look, record.Texture));
    ps.Stop(true);
    ps.Looping = true;
    ps.PlayOnAwake = false;
    ps.Space = SimulationSpace::World;
    ps.MaxParticles = static_cast<int>(MaxLive);
    // Sizes already carry the space's scale.
    ps.ScaleWithHierarchy = false;
    // This component emits and moves the particles; the system only draws them.
    ps.RateOverTime = 0;
    ps.Shape = EmitterShape::Point;
    // The product is taken in 64 bits so that large counts from the file cannot overflow. Two
    // negative counts also give a positive product, hence the clamps to 1 below.
    const int64_t cells = int64_t{record.SeqCol} * int64_t{record.SeqRow};
    if (record.UseSequence() && cells > 1) {
        ps.SheetColumns = std::max(record.SeqCol, 1);
        ps.SheetRows = std::max(record.SeqRow, 1);
    }
    ps.Look = ParticleLook::Billboard;
    ps.CastShadows = false;
    ps.ReceiveShadows = false;
    ps.Play();
    _ps = &ps;
    EachFrame(Phase::LateEffects, [this] { Step(Time::Delta()); });
}

Vec3 PathParticles::PathAt(float t) const
{
    const auto& points = _fx.Points;
    if (_world.empty())
        return {};
    if (_world.size() == 1 || t <= points.front().T)
        return _world.front();
    // Finds the first segment that ends after t. With points at 0, 0.5 and 1, t = 0.75 lies
    // halfway along the second segment: (0.75 - 0.5) / 0.5 = 0.5.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i + 1].T > t) {
            const float span = points[i + 1].T - points[i].T;
            if (span <= 1e-5f)
                return _world[i];
            return Lerp(_world[i], _world[i + 1], (t - points[i].T) / span);
        }
    }
    return _world.back();
}

void PathParticles::Step(float dt)
{
    SceneObject* space = _space.Get();
    if (!space)
        return;
    for (size_t i = 0; i < _world.size(); ++i) {
        const SceneObject* bone = _bones[i].Get();
        _world[i] = (bone ? bone : space)->ToWorld(_fx.Points[i].Position);
    }
    const float scale = space->WorldScale().x;

    Random& random = Random::Shared();
    // Fractions of a birth carry over between frames: a rate of 30 and a step of 0.05 s add 1.5,
    // so one particle is born and 0.5 stays owed.
    _acc += Finite(_fx.Pec) * dt;
    while (_acc >= 1 && _live.size() < MaxLive) {
        _acc -= 1;
        P p;
        p.Size = _fx.Size.x + (_fx.Size.y - _fx.Size.x) * random.Value();
        p.SizeEnd = p.Size * _fx.Size.z;
        if (_fx.UseRotate()) {
            p.Spin = _fx.Rotate.x + (_fx.Rotate.y - _fx.Rotate.x) * random.Value();
            p.Rot = _fx.Rotate.y * random.Value();
        }
        // The lower bound keeps the division of age by life valid.
        p.Life = std::max(Finite(_fx.LifeMin + (_fx.LifeMax - _fx.LifeMin) * random.Value()), 0.05f);
        if (_fx.UseRandomRange())
            p.Jitter = random.InsideUnitSphere() * _fx.RandomRange;
        if (_fx.Spread > 0 || _fx.Speed.y > 0) {
            p.Vel = _fx.Speed.x + (_fx.Speed.y - _fx.Speed.x) * random.Value();
            p.VelEnd = p.Vel * _fx.Speed.z;
            p.Dir = {random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
            p.Offset = p.Dir * _fx.Spread;
        }
        _live.push_back(p);
    }
    // More than one birth is still owed only when the live list is full; dropping the excess
    // avoids a burst once places come free.
    if (_acc > 1)
        _acc = 1;
    if (_buf.size() < _live.size())
        _buf.resize(std::bit_ceil(_live.size()));

    size_t drawn = 0;
    // Backwards, so that an erase moves only particles already handled.
    for (size_t i = _live.size(); i-- > 0;) {
        P& p = _live[i];
        p.Age += dt;
        if (p.Age >= p.Life) {
            _live.erase(_live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float t = p.Age / p.Life;
        const float v = p.Vel + (p.VelEnd - p.Vel) * t;
        p.Rot += p.Spin * dt;
        p.Offset += p.Dir * v * dt;
        // Fades in over the first fifth of the life and out over the last: t = 0.1 and t = 0.9
        // both give about 0.5.
        const float g = t < 0.2f ? t / 0.2f : t > 0.8f ? 1 - (t - 0.8f) / 0.2f : 1.f;
        Particle& out = _buf[drawn++];
        out = {};
        out.Position = PathAt(t) + (p.Jitter + p.Offset) * scale;
        out.StartSize = scale * 1.4142f * (p.Size + (p.SizeEnd - p.Size) * t);
        out.Rotation = p.Rot;
        out.StartColor = {_fx.Color.R * g, _fx.Color.G * g, _fx.Color.B * g, g};
        out.Seed = static_cast<uint32_t>(i);
        out.Remaining = p.Life - p.Age;
        out.Lifetime = p.Life;
    }
    _ps->SetParticles(std::span<const Particle>(_buf.data(), drawn));
}

} // namespace qel
