/*
 * Sets up a looping box emitter from a record, then lets its owner stretch it between two bones
 * and weaken it. Create comes first; PlaceLine2Bone is repeated as the bones move, while
 * SoftLine2Bone multiplies the emitter's current values and so would weaken it further if
 * repeated.
 */
#include "fx/Line2BoneEmitter.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectAssets.h"

#include <algorithm>

namespace qel {

ParticleSystem& Line2BoneEmitter::Create(const EffSkin::Line2Bone& record, SceneObject& parent)
{
    EffBase look;
    look.Additive = true;
    look.Power = 1;
    SceneObject& object = SceneObject::Create("Line2Bone", &parent);
    ParticleSystem& ps = object.Add<ParticleSystem>(EffectAssets::Material(look, record.Texture));
    // Held still while the settings are filled in; Play below starts it with all of them in place.
    ps.Stop(true);
    ps.Looping = true;
    // Particles already born stay where they are when the emitter is placed anew.
    ps.Space = SimulationSpace::World;
    ps.ScaleWithHierarchy = false;
    ps.StartLifetime = {std::max(record.LifeMin, 0.05f), std::max(record.LifeMax, 0.05f)};
    ps.StartSize = {std::max(record.SizeMin, 0.1f), std::max(record.SizeMax, 0.1f)};
    ps.StartSpeed = {0, std::max(record.Shake, 0.f)};
    ps.StartColor = {record.Color, record.Color2};
    ps.RateOverTime = static_cast<float>(record.ParticlesPerSecond);
    ps.Shape = EmitterShape::Box;
    ps.ColorOverLifetime = Gradient({{0, Color::White}, {1, Color::White}}, {{0, 1}, {1, 0}});
    ps.Play();
    return ps;
}

void Line2BoneEmitter::PlaceLine2Bone(ParticleSystem* emitter, const SceneObject* a, const SceneObject* b)
{
    if (!emitter || !a || !b)
        return;
    const Vec3 pa = a->Position();
    const Vec3 pb = b->Position();
    SceneObject& object = emitter->Object();
    object.SetPosition((pa + pb) * 0.5f);
    const Vec3 d = pb - pa;
    // Bones within 0.001 units of each other give no usable direction, so the last rotation stays.
    if (LengthSquared(d) > 0.000001f)
        object.SetRotation(LookRotation(d, Axis::Up));
    emitter->BoxSize = {0.5f, 0.5f, std::max(glm::length(d), 0.1f)};
}

void Line2BoneEmitter::SoftLine2Bone(ParticleSystem* emitter, float sizeScale, float alphaScale)
{
    if (!emitter || alphaScale >= 0.99f)
        return;
    const float a = Clamp01(alphaScale);
    // Colour and rate fall more slowly than alpha: at 0.5 the colour is multiplied by 0.625 and
    // the rate by 0.675, and even at 0 they keep 0.25 and 0.35.
    const float m = 0.75f * a + 0.25f;
    const auto soften = [&](Color c) { return Color{c.R * m, c.G * m, c.B * m, c.A * a}; };
    emitter->StartColor = {soften(emitter->StartColor.Min), soften(emitter->StartColor.Max)};
    const float s = std::max(sizeScale, 0.12f);
    emitter->StartSize = {std::max(emitter->StartSize.Min * s, 0.05f), std::max(emitter->StartSize.Max * s, 0.05f)};
    emitter->RateOverTime *= 0.65f * a + 0.35f;
}

} // namespace qel
