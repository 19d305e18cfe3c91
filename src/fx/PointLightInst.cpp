#include "fx/PointLightInst.h"

#include "fx/EffectAssets.h"

#include <cmath>

namespace qel {

float EffectPlayer::PointLightInst::PcCurve(const Curve4& curve, float t)
{
    return std::max(0.f, curve.Start + (curve.Eval(t) - curve.Start) * 0.5f);
}

void EffectPlayer::PointLightInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    // The generated glow is the light's picture whatever the node names. The material is made once, from a copy
    // of the record that names the glow: the shared record stays as it is, and the node's own texture is never
    // looked for.
    EffectAssets::GlowTexture();
    EffBase record = L;
    record.Texture = std::string(EffectAssets::GlowTextureName);
    MakeRenderer("PointLight", record);
}

void EffectPlayer::PointLightInst::Draw(float age, float /*dt*/, Camera* camera)
{
    Begin();
    if (Alive(age) && EffectPlayer::DrawLandFx) {
        const float t = T(age);
        const float power = PcCurve(L.PowerCurve, t);
        const float range = PcCurve(L.Range, t);
        const float unscale = Owner->Scale > 0.001f ? 1 / Owner->Scale : 1;
        const float r = std::min(Owner->QuadCap(), unscale * Placement::FromMatrix(World).Scale.x * range *
                                                       std::max(Owner->SizeScale, 0.01f));
        const Vec3 p = TransformPoint(World, Vec3(0));
        const SceneObject* follow = Owner->Follow();
        const float g = follow ? follow->Position().y : Owner->RootPosition().y;
        const float h = std::max(0.f, p.y - g);
        if (power > 0.001f && h < r) {
            const Color ground = Owner->SoftAura(Tint(power * GroundGain / (1 + 0.1f * h)));
            const float d = std::sqrt(r * r - h * h);
            Quad({p.x, g + 0.25f, p.z}, {d, 0, 0}, {0, 0, d}, ground, 0, 1, 1);
            if (camera) {
                const Color body = Owner->SoftAura(Tint(power * BodyGain));
                const float half = r * BodyRadius;
                Quad(p, camera->Object().Right() * half, camera->Object().Up() * half, body, 0, 1, 1);
            }
        }
    }
    Flush();
}

} // namespace qel
