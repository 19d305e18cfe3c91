#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// Stands in for a point light with two additive glows: a disc on the ground under it, as wide as the light's
/// sphere where it cuts the ground, and a small glow at the light. Drawn only while land effects are on.
class EffectPlayer::PointLightInst : public EffectPlayer::Inst {
public:
    static constexpr float GroundGain = 0.45f, BodyGain = 0.12f, BodyRadius = 0.35f;

    explicit PointLightInst(const PointLightProp& record) : Inst(record), L(record) {}
    const PointLightProp& L;
    void Init(EffectPlayer& owner) override;
    void Draw(float age, float dt, Camera* camera) override;

    /// Half way from the curve's start to its value, never negative.
    static float PcCurve(const Curve4& curve, float t);
    Color Tint(float k) const { return {L.Color.R * k, L.Color.G * k, L.Color.B * k, 1}; }
};

} // namespace qel
