#pragma once

#include "base/Color.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Component.h"

namespace qel {

enum class LightKind { Directional, Point, Spot };

/// A light of the scene. The client's shaders are unlit, so a light changes no pixel; it carries what the
/// game sets on it, its shadow switch above all.
class Light : public Component {
public:
    explicit Light(SceneObject& object, LightKind kind = LightKind::Directional) : Component(object), Kind(kind) {}

    LightKind Kind;
    Color Tint = Color::White;
    float Intensity = 1;
    /// Of point and spot lights, in units.
    float Range = 10;
    ShadowQuality Shadows = ShadowQuality::Disabled;

    /// Its own switch, capped by the detail settings.
    ShadowQuality EffectiveShadows() const
    {
        return static_cast<ShadowQuality>(
            std::min(static_cast<int>(Shadows), static_cast<int>(QualitySettings::Shadows())));
    }
};

} // namespace qel
