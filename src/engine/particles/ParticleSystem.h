#pragma once

#include "base/Random.h"
#include "engine/particles/Curve.h"
#include "engine/render/Renderer.h"

namespace qel {

/// A number drawn between two for each particle.
struct Range {
    float Min = 0;
    float Max = 0;

    Range() = default;
    Range(float constant) : Min(constant), Max(constant) {}
    Range(float min, float max) : Min(min), Max(max) {}
    float Pick(Random& random) const { return random.Range(Min, Max); }
};

/// A colour drawn between two for each particle.
struct ColorRange {
    Color Min = Color::White;
    Color Max = Color::White;

    Color Pick(Random& random) const { return Min + (Max - Min) * random.Value(); }
};

enum class SimulationSpace { Local, World };
enum class EmitterShape { Point, Circle, Box };
/// Camera-facing squares, squares stretched along their motion on the screen, or squares lying flat, facing up.
enum class ParticleLook { Billboard, Stretched, Flat };

/// One particle. Positions and velocities are in the system's simulation space; sizes in units; angles in
/// radians.
struct Particle {
    Vec3 Position{};
    Vec3 Velocity{};
    float StartSize = 1;
    float Rotation = 0;
    float AngularVelocity = 0;
    Color StartColor = Color::White;
    /// Seconds: how long it lives, and how long it has still.
    float Lifetime = 1;
    float Remaining = 1;
    /// Drawn once at birth, for what varies per particle over its life.
    Vec3 LifeVelocity{};
    uint32_t Seed = 0;
};

/// Emits, moves and draws particles with one material. It runs in the effects step of each frame, on game time;
/// Simulate steps it by hand.
class ParticleSystem : public Renderer {
public:
    explicit ParticleSystem(SceneObject& object, std::shared_ptr<Material> material = nullptr);

    // What each particle starts with.
    float Duration = 5;
    bool Looping = true;
    bool PlayOnAwake = true;
    Range StartLifetime = 5;
    Range StartSpeed = 5;
    Range StartSize = 1;
    Range StartRotation = 0;
    ColorRange StartColor;
    /// Times the world's gravity of 9.81 units a second, downwards; negative rises.
    float GravityModifier = 0;
    SimulationSpace Space = SimulationSpace::Local;
    int MaxParticles = 1000;
    /// Sizes grow with the object's scale.
    bool ScaleWithHierarchy = true;

    /// Particles a second while playing.
    float RateOverTime = 10;

    // Where they start: a circle in the local xy plane (particles fly outwards), or a box (they fly along +z).
    EmitterShape Shape = EmitterShape::Circle;
    float Radius = 1;
    /// The outer part of the radius that they start in: 0 on the rim only, 1 anywhere inside.
    float RadiusThickness = 1;
    Vec3 BoxSize{1};
    /// The shape's centre in the object.
    Vec3 ShapeOffset{};

    // Over their life.
    bool VelocityOverLifetime = false;
    Range VelocityX, VelocityY, VelocityZ;
    SimulationSpace VelocitySpace = SimulationSpace::Local;
    /// Radians a second about the system's local axes, through its centre.
    Vec3 OrbitalVelocity{};
    /// A smooth wander, in units a second; 0 for none.
    float NoiseStrength = 0;
    float NoiseFrequency = 0.5f;
    /// Radians a second about the view axis, drawn per particle.
    Range Spin = 0;
    Gradient ColorOverLifetime;
    /// Of the start size; empty keeps it.
    Curve SizeOverLifetime;

    /// A picture sheet of columns × rows frames, left to right and top to bottom, run through Cycles times a life.
    int SheetColumns = 1;
    int SheetRows = 1;
    float SheetCycles = 1;

    ParticleLook Look = ParticleLook::Billboard;
    /// For stretched particles: their length is size × LengthScale plus speed × VelocityScale.
    float VelocityScale = 0;
    float LengthScale = 2;

    void Play();
    /// Ends emission; `clear` removes the living particles too.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool IsPlaying() const { return _playing; }
    /// Emits at once, playing or not.
    void Emit(int count);
    /// Moves time on by `seconds`.
    void Simulate(float seconds);

    std::span<const Particle> Particles() const { return _particles; }
    /// Replaces the living particles, up to the cap.
    void SetParticles(std::span<const Particle> particles);

    bool Prepare(const Camera& camera, DrawSource& source) override;

protected:
    Bounds ComputeWorldBounds() const override;
    void Start() override;

private:
    void EmitOne();
    Mat4 SpaceToWorld() const;
    float SizeScale() const;

    std::vector<Particle> _particles;
    Random _random;
    bool _playing = false;
    float _time = 0;
    float _emitDebt = 0;
    std::shared_ptr<Mesh> _mesh;
    // Reused from frame to frame.
    std::vector<Vec3> _points;
    std::vector<Vec2> _uvs;
    std::vector<Color32> _colors;
    std::vector<uint32_t> _triangles;
};

} // namespace qel
