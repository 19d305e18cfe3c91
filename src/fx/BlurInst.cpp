/*
 * Turns the positions a moving node has passed through into a camera-facing strip. Each Draw takes
 * a sample when one is due, drops the expired ones, runs a smooth curve through the rest and emits
 * two vertices per curve point. Samples stay oldest first, which both the expiry scan and the
 * strip's order depend on. Begin and Flush run on every path, even when there is nothing to emit.
 */
#include "fx/BlurInst.h"

namespace qel {
namespace {

Vec3 Side(Vec3 d, Vec3 f)
{
    // The cross product shrinks to zero where the path runs along the view direction or two points
    // coincide; normalizing it would give NaN, so a fixed axis stands in.
    const Vec3 side = glm::cross(d, f);
    return LengthSquared(side) > 1e-8f ? glm::normalize(side) : Vec3(0, 1, 0);
}

} // namespace

void EffectPlayer::BlurInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    MakeRenderer("Blur_" + B.Texture);
}

Vec3 EffectPlayer::BlurInst::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s)
{
    // The cubic gives p1 at s = 0 and p2 at s = 1, so neighbouring spans meet exactly at the
    // samples. Evenly spaced points 0, 1, 2, 3 give 1.5 at s = 0.5.
    return 0.5f * (2.f * p1 + (p2 - p0) * s + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * (s * s) +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * (s * s * s));
}

void EffectPlayer::BlurInst::Smooth(std::vector<Pt>& out) const
{
    out.clear();
    const size_t count = _pts.size();
    if (count == 0)
        return;
    for (size_t i = 0; i + 1 < count; ++i) {
        // The end spans lack an outer neighbour and repeat the end sample: with three samples, the
        // second span uses samples 0, 1, 2, 2.
        const Pt& p0 = _pts[i == 0 ? 0 : i - 1];
        const Pt& p1 = _pts[i];
        const Pt& p2 = _pts[i + 1];
        const Pt& p3 = _pts[std::min(i + 2, count - 1)];
        // s = 1 is left out because the next span's s = 0 is the same point. Three samples give 2
        // x 4 + 1 = 9 points.
        for (const float s : {0.f, 0.25f, 0.5f, 0.75f})
            out.push_back({CatmullRom(p0.Pos, p1.Pos, p2.Pos, p3.Pos, s), Lerp(p1.Born, p2.Born, s)});
    }
    out.push_back(_pts.back());
}

void EffectPlayer::BlurInst::Draw(float age, float /*dt*/, Camera* camera)
{
    // A looping player starts its clock again: the old samples belong to another run.
    if (age < _lastSample) {
        _pts.clear();
        _lastSample = -1;
    }
    if (!Alive(age)) {
        _pts.clear();
        _lastSample = -1;
        Begin();
        Flush();
        return;
    }
    if (age - _lastSample >= 0.033333335f) {
        const Vec3 p = TransformPoint(World, Vec3(0));
        if (_pts.empty() || LengthSquared(_pts.back().Pos - p) > 0.0001f)
            _pts.push_back({p, age});
        // The clock moves on even when the node stood still and no sample was added.
        _lastSample = age;
    }
    size_t expired = 0;
    while (expired < _pts.size() && age - _pts[expired].Born > B.TrailLife)
        ++expired;
    _pts.erase(_pts.begin(), _pts.begin() + static_cast<std::ptrdiff_t>(expired));

    Begin();
    if (_pts.size() > 1) {
        const float t = T(age);
        const Vec3 f = camera ? camera->Object().Forward() : Vec3(0, 0, 1);
        Smooth(_smooth);
        const size_t m = _smooth.size();
        // Full strength up to t = 0.8, then a straight fall to zero at 1: t = 0.9 gives 0.5.
        const float fade = t < 0.8f ? 1 : 1 - 5 * (t - 0.8f);
        for (size_t k = 0; k < m; ++k) {
            const Vec3 q = _smooth[k].Pos;
            // The last point has no successor and looks back instead. Two samples already smooth
            // to five points, so k - 1 and m - 1 are valid here.
            const Vec3 d = k + 1 < m ? _smooth[k + 1].Pos - q : q - _smooth[k - 1].Pos;
            const Vec3 side = Side(d, f);
            const float c = Clamp01((age - _smooth[k].Born) / B.TrailLife);
            const float alpha = Clamp01(fade * Lerp(B.AlphaStart, B.AlphaEnd, c));
            const float w = Lerp(B.LengthStart, B.LengthEnd, c);
            const Color32 colour = Color{Lerp(B.ColorStart.R, B.ColorEnd.R, c), Lerp(B.ColorStart.G, B.ColorEnd.G, c),
                                         Lerp(B.ColorStart.B, B.ColorEnd.B, c), alpha}
                                       .ToBytes();
            const auto v = static_cast<uint32_t>(V.size());
            const float along = static_cast<float>(k) / static_cast<float>(m - 1);
            V.push_back(q + side * w);
            V.push_back(q - side * w);
            UV.push_back({0, along});
            UV.push_back({1, along});
            C.push_back(colour);
            C.push_back(colour);
            if (k > 0) {
                // Joins the previous pair of vertices to this one: v = 2 gives triangles 0, 1, 2
                // and 2, 1, 3.
                for (const uint32_t i : {v - 2, v - 1, v, v, v - 1, v + 1})
                    I.push_back(i);
            }
        }
    }
    Flush();
}

} // namespace qel
