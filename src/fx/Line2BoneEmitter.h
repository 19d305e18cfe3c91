#pragma once

#include "data/effect/EffSkin.h"

namespace qel {

class ParticleSystem;
class SceneObject;

/// Particles stretched along the segment between two bones, so that sparks or mist run along a limb or a
/// blade. Each emitter is an object "Line2Bone" of its own, re-placed between its bones once a frame by its
/// owner.
class Line2BoneEmitter {
public:
    /// A playing emitter for the record under `parent`: a box of particles with the record's rate, lives,
    /// sizes, start speeds and colours, fading out over their lives.
    static ParticleSystem& Create(const EffSkin::Line2Bone& record, SceneObject& parent);
    /// Puts the emitter midway between the bones, its box spanning them along its forward axis. Nothing when
    /// either is missing.
    static void PlaceLine2Bone(ParticleSystem* emitter, const SceneObject* a, const SceneObject* b);
    /// Dims, shrinks and thins a fresh emitter for a softer playback: nothing at an alpha scale of 0.99 or
    /// more.
    static void SoftLine2Bone(ParticleSystem* emitter, float sizeScale, float alphaScale);
};

} // namespace qel
