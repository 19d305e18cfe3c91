/*
 * Builds one textured quad a frame from the node's matrix and its size, height, spin and colour
 * over time. Draw clears with Begin and leaves through Flush on every path, also when there is
 * nothing to show.
 */
#include "fx/GroundInst.h"

#include <cmath>

namespace qel {

void EffectPlayer::GroundInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    MakeRenderer("Ground_" + G.Texture);
}

void EffectPlayer::GroundInst::Draw(float age, float /*dt*/, Camera* /*camera*/)
{
    Begin();
    if (!Alive(age) || (G.Decal && !EffectPlayer::DrawLandFx)) {
        Flush();
        return;
    }
    const float t = T(age);
    const float l = age - G.Begin;
    const float u = l / std::max(G.Life, 0.0001f);
    const float cap = Owner->QuadCap();

    const float y = (G.Flags & GroundProp::UseHeight) ? G.Height.Pc(u, G.Height.Start, 1, false) : 0;
    float r = G.Decal ? std::max(0.f, G.Size.Eval(t)) * 0.5f : G.Size.Pc(u, 0.5f * G.Size.Start, 0.5f, false);
    r *= std::max(Owner->SizeScale, 0.01f);
    // The rate is in radians a second: 1 after 2 s gives about 114.6 degrees.
    const float angle = (G.Flags & GroundProp::UseRotate) ? l * G.Rotate * 57.29578f : 0;
    const Quat q = AngleAxis(angle, {0, 1, 0});

    Color colour{Lerp(G.ColorStart.R, G.ColorEnd.R, t), Lerp(G.ColorStart.G, G.ColorEnd.G, t),
                 Lerp(G.ColorStart.B, G.ColorEnd.B, t), G.Alpha.Pc(u, G.Alpha.Start, 1, true)};
    colour = Owner->SoftAura(colour);
    if (!(r > 0) || !(colour.A > 0) || NoTexture()) {
        Flush();
        return;
    }
    const bool animated = (G.Flags & GroundProp::UseAni) != 0;
    const int cell = animated ? Frame(age, false) : 0;

    // Limits a half-side after the node's scale is in it and keeps its direction: with a cap of
    // 10, a length of 25 is multiplied by 0.4.
    const auto capped = [cap](Vec3 v) {
        const float length = glm::length(v);
        return length > cap ? v * (cap / length) : v;
    };
    const Vec3 right = capped(TransformVector(World, q * Vec3(1, 0, 0) * r));
    const Vec3 up = capped(TransformVector(World, q * Vec3(0, 0, 1) * r));
    // The height is added along the world's Y after the transform, so the node's tilt and scale do
    // not change it.
    const Vec3 centre = TransformPoint(World, Vec3(0)) + Vec3(0, y + 0.3f, 0);
    Quad(centre, right, up, colour, cell, animated ? G.Cols : 1, animated ? G.Rows : 1);
    Flush();
}

} // namespace qel
