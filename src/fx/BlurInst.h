#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// A ribbon behind the moving node: its position sampled 30 times a second, kept for the trail's life and
/// smoothed through every sample.
class EffectPlayer::BlurInst : public EffectPlayer::Inst {
public:
    struct Pt {
        Vec3 Pos;
        float Born;
    };

    explicit BlurInst(const BlurProp& record) : Inst(record), B(record) {}
    const BlurProp& B;
    void Init(EffectPlayer& owner) override;
    void Draw(float age, float dt, Camera* camera) override;

    /// Four points per recorded span, and the last sample, into `out` (which keeps its capacity).
    void Smooth(std::vector<Pt>& out) const;
    static Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s);
    const std::vector<Pt>& Samples() const { return _pts; }

private:
    std::vector<Pt> _pts;
    std::vector<Pt> _smooth;
    float _lastSample = -1;
};

} // namespace qel
