/*
 * Steps a list of particles through time and turns it into one mesh of squares. Simulate first
 * emits what the rate owes, through Emit and EmitOne, then ages, moves and removes particles in
 * one pass; Prepare reads the same list and writes four corners and two triangles for each
 * particle. Positions stay in the space chosen by Space until SpaceToWorld carries them into the
 * world for the bounds and the mesh, so changing Space while particles live makes them jump.
 */
#include "engine/particles/ParticleSystem.h"

#include "base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace qel {
namespace {

constexpr float Gravity = 9.81f;

/// A smooth wander direction for a particle: sums of sines, different per axis and per particle.
Vec3 Wander(Vec3 p, float time, float frequency, uint32_t seed)
{
    // The remainder keeps the phase at or below 1023 * 0.61, about 624. A raw 32-bit seed could
    // give a float so large that adding the time would change nothing.
    const float s = static_cast<float>(seed % 1024) * 0.61f;
    return {std::sin(frequency * (p.y + p.z) + time * 1.3f + s),
            std::sin(frequency * (p.z + p.x) + time * 1.7f + 2 * s),
            std::sin(frequency * (p.x + p.y) + time * 1.1f + 3 * s)};
}

Vec3 Rotate(Vec3 v, Vec3 radians)
{
    return Euler(radians.x * RadToDeg, radians.y * RadToDeg, radians.z * RadToDeg) * v;
}

} // namespace

ParticleSystem::ParticleSystem(SceneObject& object, std::shared_ptr<Material> material)
    : Renderer(object), _random(Random::Shared().Bits()), _mesh(Mesh::Create("particles"))
{
    _mesh->MarkDynamic();
    _mesh->SetIndexFormat(IndexFormat::U32);
    SetMaterial(std::move(material));
    EachFrame(Phase::Effects, [this] { Simulate(Time::Delta()); });
}

void ParticleSystem::Start()
{
    if (PlayOnAwake)
        Play();
}

void ParticleSystem::Play()
{
    // Only a stopped system starts its clock again; a second Play in mid-run does not extend a
    // Duration that is running out.
    if (!_playing)
        _time = 0;
    _playing = true;
}

void ParticleSystem::Stop(bool clear)
{
    _playing = false;
    _emitDebt = 0;
    if (clear)
        Clear();
}

// A count of zero or less emits nothing. Particles beyond MaxParticles are dropped, not kept for
// later, since Simulate has already taken the count off its debt.
void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::SetParticles(std::span<const Particle> particles)
{
    _particles.assign(particles.begin(), particles.begin() + std::min<ptrdiff_t>(std::ssize(particles), MaxParticles));
}

void ParticleSystem::EmitOne()
{
    if (std::ssize(_particles) >= MaxParticles)
        return;
    Particle particle;
    Vec3 position = ShapeOffset;
    Vec3 direction = Axis::Forward;
    if (Shape == EmitterShape::Circle) {
        const float angle = _random.Range(0.f, 2 * Pi);
        const float inner = Clamp01(1 - RadiusThickness);
        // Area grows with the square of the distance, so the draw is over squares and the root
        // spreads the particles evenly. With RadiusThickness 0.25, inner is 0.75, the draw runs
        // from 0.5625 to 1 and the distance from 0.75 to 1 times Radius.
        const float distance = Radius * std::sqrt(_random.Range(inner * inner, 1.f));
        direction = {std::cos(angle), std::sin(angle), 0};
        position += direction * distance;
    } else if (Shape == EmitterShape::Box) {
        position += Vec3(_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)) * BoxSize;
    } else {
        direction = _random.OnUnitSphere();
    }
    Vec3 velocity = direction * StartSpeed.Pick(_random);
    if (Space == SimulationSpace::World) {
        // The position takes the whole matrix, scale included, but the velocity only the rotation,
        // so StartSpeed means the same speed under a scaled object.
        const Mat4& world = Object().WorldMatrix();
        position = TransformPoint(world, position);
        velocity = Object().Rotation() * velocity;
    }
    particle.Position = position;
    particle.Velocity = velocity;
    particle.StartSize = StartSize.Pick(_random);
    particle.Rotation = StartRotation.Pick(_random);
    particle.AngularVelocity = Spin.Pick(_random);
    particle.StartColor = StartColor.Pick(_random);
    // The floor of a millisecond keeps Prepare from dividing by a zero Lifetime when it works out
    // the age.
    particle.Lifetime = particle.Remaining = std::max(StartLifetime.Pick(_random), 1e-3f);
    particle.LifeVelocity = {VelocityX.Pick(_random), VelocityY.Pick(_random), VelocityZ.Pick(_random)};
    particle.Seed = static_cast<uint32_t>(_random.Bits());
    _particles.push_back(particle);
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0 || !std::isfinite(seconds))
        return;
    if (_playing) {
        const float before = _time;
        _time += seconds;
        float active = seconds;
        // A run that ends inside this step emits only for the part before its end: with Duration
        // 5, a step of 0.05 from 4.98 leaves 0.02 active.
        if (!Looping && _time >= Duration) {
            active = std::max(0.f, Duration - before);
            _playing = false;
        }
        _emitDebt += RateOverTime * active;
        // Whole particles are emitted and the fraction is carried over, so that short steps do not
        // lose any. At 10 a second and steps of 0.016 the debt grows by 0.16; the seventh step
        // reaches 1.12, emits one and keeps 0.12.
        const int due = FloorToInt(_emitDebt);
        _emitDebt -= static_cast<float>(due);
        Emit(due);
    }
    // Gravity, and the velocity that the life adds, are given in world space.
    const Quat toLocal = glm::conjugate(Normalized(Object().Rotation()));
    const Vec3 gravity = Axis::Down * (Gravity * GravityModifier);
    // In local space the world's down has to be turned by the inverse rotation, or a tilted object
    // would pull its particles along its own axis.
    const Vec3 gravityHere = Space == SimulationSpace::Local ? toLocal * gravity : gravity;
    const Vec3 centre = Space == SimulationSpace::Local ? ShapeOffset : Object().ToWorld(ShapeOffset);
    std::erase_if(_particles, [&](Particle& p) {
        p.Remaining -= seconds;
        if (p.Remaining <= 0)
            return true;
        p.Velocity += gravityHere * seconds;
        Vec3 extra(0);
        if (VelocityOverLifetime) {
            const bool same = (VelocitySpace == SimulationSpace::Local) == (Space == SimulationSpace::Local);
            const Quat turn = Space == SimulationSpace::Local ? toLocal : Normalized(Object().Rotation());
            extra = same ? p.LifeVelocity : turn * p.LifeVelocity;
        }
        if (NoiseStrength != 0)
            extra += Wander(p.Position, _time, NoiseFrequency, p.Seed) * NoiseStrength;
        // The extra velocity counts for this step only and stays out of Velocity, where it would
        // pile up from step to step.
        p.Position += (p.Velocity + extra) * seconds;
        if (OrbitalVelocity != Vec3(0)) {
            const Quat spin = Space == SimulationSpace::Local ? NoRotation : Normalized(Object().Rotation());
            // The offset from the centre goes into the system's axes, is turned there and comes
            // back. Turning the place, not adding a sideways velocity, keeps the distance from the
            // centre unchanged.
            const Vec3 offset = glm::conjugate(spin) * (p.Position - centre);
            p.Position = centre + spin * Rotate(offset, OrbitalVelocity * seconds);
        }
        p.Rotation += p.AngularVelocity * seconds;
        return false;
    });
}

Mat4 ParticleSystem::SpaceToWorld() const
{
    return Space == SimulationSpace::Local ? Object().WorldMatrix() : Mat4(1);
}

float ParticleSystem::SizeScale() const
{
    if (!ScaleWithHierarchy)
        return 1;
    const Vec3 scale = glm::abs(Object().WorldScale());
    return std::max({scale.x, scale.y, scale.z});
}

Bounds ParticleSystem::ComputeWorldBounds() const
{
    Bounds bounds;
    if (_particles.empty())
        return bounds;
    float largest = 0;
    for (const Particle& p : _particles) {
        bounds.Add(p.Position);
        largest = std::max(largest, p.StartSize);
    }
    const float curve = SizeOverLifetime.IsEmpty() ? 1 : 2; // curves may grow them
    const float reach = largest * SizeScale() * curve * std::max(1.f, LengthScale);
    // The margin goes on after the transform: reach already holds the object's scale through
    // SizeScale, and in local space the matrix would apply it a second time.
    Bounds world = bounds.Transformed(SpaceToWorld());
    world.Min -= Vec3(reach);
    world.Max += Vec3(reach);
    return world;
}

bool ParticleSystem::Prepare(const Camera& camera, DrawSource& source)
{
    if (_particles.empty() || !CheckPlacement(Object().WorldMatrix()))
        return false;
    const Mat4 toWorld = SpaceToWorld();
    const SceneObject& eye = camera.Object();
    const Vec3 right = eye.Right();
    const Vec3 up = eye.Up();
    const Vec3 forward = eye.Forward();
    const float scale = SizeScale();
    const int tiles = std::max(1, SheetColumns) * std::max(1, SheetRows);

    _points.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
    for (const Particle& p : _particles) {
        const float age = 1 - p.Remaining / p.Lifetime;
        const float size = p.StartSize * scale * (SizeOverLifetime.IsEmpty() ? 1 : SizeOverLifetime.Evaluate(age));
        const Color color = p.StartColor * ColorOverLifetime.Evaluate(age);
        const Vec3 centre = TransformPoint(toWorld, p.Position);
        const float half = size / 2;
        Vec3 across, along;
        if (Look == ParticleLook::Stretched) {
            const Vec3 motion = TransformVector(toWorld, p.Velocity);
            // Only the part of the motion across the view gives the direction. Motion straight
            // along the view leaves none, and the square then stands along the camera's up.
            const Vec3 flat = Normalized(motion - forward * glm::dot(motion, forward));
            along = (flat == Vec3(0) ? up : flat) * ((size * LengthScale + glm::length(motion) * VelocityScale) / 2);
            across = Normalized(glm::cross(along, forward)) * half;
        } else if (Look == ParticleLook::Flat) {
            const float c = std::cos(p.Rotation), s = std::sin(p.Rotation);
            across = Vec3(c, 0, -s) * half;
            along = Vec3(s, 0, c) * half;
        } else {
            const float c = std::cos(p.Rotation), s = std::sin(p.Rotation);
            across = (right * c + up * s) * half;
            along = (up * c - right * s) * half;
        }
        const auto first = static_cast<uint32_t>(_points.size());
        _points.insert(_points.end(), {centre - across - along, centre - across + along, centre + across + along,
                                       centre + across - along});
        // The sheet's frame for this age, counted from the top left.
        const int frame = tiles > 1 ? FloorToInt(age * SheetCycles * static_cast<float>(tiles)) % tiles : 0;
        const Vec2 cell(1.f / std::max(1, SheetColumns), 1.f / std::max(1, SheetRows));
        const int row = frame / std::max(1, SheetColumns);
        // Rows count down from the top while v counts up from the bottom. On a sheet of 4 by 2
        // with one cycle, age 0.7 gives frame 5: column 1, row 1, so low is (0.25, 0).
        const Vec2 low(static_cast<float>(frame % std::max(1, SheetColumns)) * cell.x,
                       1 - static_cast<float>(row + 1) * cell.y);
        _uvs.insert(_uvs.end(), {low, {low.x, low.y + cell.y}, low + cell, {low.x + cell.x, low.y}});
        _colors.insert(_colors.end(), 4, color.ToBytes());
        _triangles.insert(_triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    // The old triangles go first, so that last frame's indices are not left pointing past a vertex
    // list that has become shorter.
    _mesh->SetTriangles({});
    _mesh->SetVertices(_points);
    _mesh->SetUvs(_uvs);
    _mesh->SetColors(_colors);
    _mesh->SetTriangles(_triangles);
    source.DrawnMesh = _mesh.get();
    source.Model = Mat4(1);
    return true;
}

} // namespace qel
