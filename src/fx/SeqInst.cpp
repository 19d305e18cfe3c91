/*
 * Draws one textured quad a frame from the node's age. Draw works out position, size and colour
 * first and leaves early when nothing would show; only then does it choose the axes, the pull
 * towards the camera, the animation cell and the spin. Each way out goes through Flush, matching
 * the Begin at the top.
 */
#include "fx/SeqInst.h"

#include <cmath>

namespace qel {

void EffectPlayer::SeqInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    MakeRenderer("Seq_" + S.Texture);
}

void EffectPlayer::SeqInst::Draw(float age, float /*dt*/, Camera* camera)
{
    Begin();
    if (!Alive(age)) {
        Flush();
        return;
    }
    const float t = T(age);
    const float l = age - S.Begin;
    const float u = l / std::max(S.Life, 0.0001f);
    const float cap = Owner->QuadCap();

    const Vec3 d = S.Velocity * l + 0.5f * l * l * Lerp(S.GravityStart, S.GravityEnd, t);
    Vec3 c = TransformPoint(World, d);
    const float s = (S.Flags & SequenceProp::UseBillboard) ? Owner->Scale : Placement::FromMatrix(World).Scale.x;
    float k = s * Owner->SizeScale * S.Size.Pc(u, 0.5f * S.Size.Start, 0.5f, false);
    // Divides the scale back out and grows the size with camera distance, so the quad looks about
    // the same size from near and far; at 50 units the distance factor is 1.
    if ((S.Flags & SequenceProp::UseDynamicScale) && camera)
        k = k / std::max(s * Owner->SizeScale, 0.0001f) * glm::distance(camera->Object().Position(), c) * 0.02f;

    Color colour{Lerp(S.ColorStart.R, S.ColorEnd.R, t), Lerp(S.ColorStart.G, S.ColorEnd.G, t),
                 Lerp(S.ColorStart.B, S.ColorEnd.B, t), S.Alpha.Pc(u, S.Alpha.Start, 1, true)};
    colour = Owner->SoftAura(colour);
    // The negated comparisons also catch a NaN size or alpha, which then draws nothing.
    if (!(k > 0) || !(colour.A > 0) || NoTexture()) {
        Flush();
        return;
    }

    Vec3 right, up;
    if (S.Flags & SequenceProp::UseBillboard)
        Billboard(camera, right, up);
    else if (S.Flags & SequenceProp::UseBillboardUp)
        BillboardUp(camera, right, up);
    else
        WorldAxes(right, up);

    if (camera && S.FlarePos != 0) {
        const Vec3 toCamera = camera->Object().Position() - c;
        const float length = glm::length(toCamera);
        // A camera right at the centre gives no direction, so the quad stays put instead of
        // dividing by zero.
        c += (length < 0.00001f ? Vec3(0) : toCamera / length) * S.FlarePos;
    }
    const bool animated = (S.Flags & SequenceProp::UseAni) != 0;
    const int cell = animated ? Frame(age, (S.Flags & SequenceProp::UseSequenceLoop) != 0) : 0;
    const int cols = animated ? S.Cols : 1;
    const int rows = animated ? S.Rows : 1;

    Vec3 halfRight, halfUp;
    if (!(S.Flags & SequenceProp::UseTexRotate)) {
        const float h = std::min(cap, 0.5f * k);
        halfRight = right * h * S.WidthRate;
        halfUp = up * h * S.HeightRate;
    } else {
        const float h = std::min(cap, k);
        const float a = l * S.TexRotate;
        // At angle 0 both factors are 0.5, so with equal rates the quad starts as a diamond whose
        // corners lie `h` away along the axes.
        const float cm = (std::cos(a) - std::sin(a)) / 2;
        const float sp = (std::sin(a) + std::cos(a)) / 2;
        halfRight = right * S.WidthRate * h * cm - up * S.HeightRate * h * sp;
        halfUp = right * S.WidthRate * h * sp + up * S.HeightRate * h * cm;
    }
    Quad(c, halfRight, halfUp, colour, cell, cols, rows);
    Flush();
}

} // namespace qel
