/*
 * Lays a path of points from the node to the player's root, then turns it into camera-facing
 * ribbons. Draw rebuilds the path in world space, and Strip widens it into vertex lists: the inner
 * ribbon goes to the lists of the base class, the outer ones to a second mesh on a child object.
 * The number of points is fixed in Init, which has to run before Draw.
 */
#include "fx/LightningInst.h"

#include "base/Random.h"
#include "fx/EffectAssets.h"

namespace qel {
namespace {

// A random offset between -0.5 and 0.5 on each axis.
Vec3 Jitter()
{
    Random& random = Random::Shared();
    const float x = random.Value() - 0.5f;
    const float y = random.Value() - 0.5f;
    return {x, y, random.Value() - 0.5f};
}

} // namespace

void EffectPlayer::LightningInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    MakeRenderer("Bolt_" + L.Texture);
    _outGo = &owner.Object().CreateChild("BoltOut_" + L.TextureOut);
    _outMesh = qel::Mesh::Create("BoltOut");
    _outMesh->MarkDynamic();
    auto& renderer = _outGo->Add<MeshRenderer>(_outMesh, std::vector{EffectAssets::Material(L, L.TextureOut)});
    renderer.CastShadows = false;
    // At least two points, so that the path has two ends and the divisions by n - 1 are never by
    // zero.
    _root.assign(static_cast<size_t>(std::max(L.Division, 2)), Vec3(0));
}

void EffectPlayer::LightningInst::Dispose()
{
    Inst::Dispose();
    _outMesh.reset();
}

void EffectPlayer::LightningInst::Strip(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs,
                                        std::vector<Color32>& colours, std::vector<uint32_t>& indices, bool scatter,
                                        float width, Color colour, Vec3 view, float maxLen)
{
    const size_t n = _root.size();
    const Color32 bytes = colour.ToBytes();
    for (size_t i = 0; i < n; ++i) {
        // The last point has no next one and takes the direction of the segment before it.
        const Vec3 d = i + 1 < n ? _root[i + 1] - _root[i] : _root[i] - _root[i - 1];
        Vec3 side = glm::cross(d, view);
        // A segment of no length, or one along the view, has no sideways direction, so the world's
        // up stands in.
        side = LengthSquared(side) > 1e-8f ? glm::normalize(side) : Vec3(0, 1, 0);
        Vec3 p = _root[i];
        // Flagged ends stay on the path while the points between them scatter, which keeps the
        // ribbon attached there.
        const bool pinned =
            (i == 0 && (L.Flags & LightningProp::UseStart)) || (i == n - 1 && (L.Flags & LightningProp::UseEnd));
        if (scatter && !pinned)
            p += Jitter() * maxLen;
        // Indices count from what the lists already hold, so several ribbons can share one mesh.
        // The second point of the first ribbon has v = 2 and adds the triangles 0, 1, 2 and 2, 1,
        // 3.
        const auto v = static_cast<uint32_t>(vertices.size());
        const float along = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back(p + side * width);
        vertices.push_back(p - side * width);
        uvs.push_back({0, along});
        uvs.push_back({1, along});
        colours.push_back(bytes);
        colours.push_back(bytes);
        if (i > 0) {
            for (const uint32_t k : {v - 2, v - 1, v, v, v - 1, v + 1})
                indices.push_back(k);
        }
    }
}

void EffectPlayer::LightningInst::Draw(float age, float /*dt*/, Camera* camera)
{
    Begin();
    _outV.clear();
    _outUV.clear();
    _outC.clear();
    _outI.clear();
    if (Alive(age)) {
        const float t = T(age);
        const float s = Placement::FromMatrix(World).Scale.x;
        const Color colour{Lerp(L.ColorStart.R, L.ColorEnd.R, t), Lerp(L.ColorStart.G, L.ColorEnd.G, t),
                           Lerp(L.ColorStart.B, L.ColorEnd.B, t), EffectPlayer::EffAlpha(L.Alpha, t)};
        const size_t n = _root.size();
        _root[0] = TransformPoint(World, Vec3(0));
        _root[n - 1] = Owner->RootPosition();
        // One random push is shared by all the points of this frame's path; without the flag the
        // path is straight.
        const Vec3 j = (L.Flags & LightningProp::UseRandomRotate) ? Jitter() * s * L.Velocity : Vec3(0);
        for (size_t i = 1; i + 1 < n; ++i) {
            if (LengthSquared(j) < 1e-10f) {
                _root[i] = Lerp(_root[0], _root[n - 1], static_cast<float>(i) / static_cast<float>(n - 1));
            } else {
                // The push weakens with i, and then the point is drawn 1 / (n - i) of the way to
                // the end. On one axis, with 4 points from 0 to 9 and a push of 3, point 1 goes to
                // 3 and then 5, point 2 to 6.5 and then 7.75.
                _root[i] = _root[i - 1] + j / static_cast<float>(i);
                _root[i] += (_root[n - 1] - _root[i]) / static_cast<float>(n - i);
            }
        }
        const Vec3 f = camera ? camera->Object().Forward() : Vec3(0, 0, 1);
        const bool in = (L.Flags & LightningProp::UseIn) != 0;
        const bool out = (L.Flags & LightningProp::UseOut) != 0;
        // The inner ribbon is left out only when the outer flag stands alone; with neither flag it
        // is still drawn.
        if (!(out && !in))
            Strip(V, UV, C, I, false, s * L.WidthIn, colour, f, 0);
        if (out) {
            // Each bolt scatters the same path afresh, so they spread around the inner ribbon.
            for (int b = 0; b < std::max(L.Bolts, 1); ++b)
                Strip(_outV, _outUV, _outC, _outI, true, s * L.WidthOut, colour, f, s * L.MaxLength);
        }
    }
    Flush();
    if (_outMesh) {
        // Emptied before the check, so a dead node or a path with non-finite points leaves no
        // ribbon from the last frame. The triangles go first, as they refer to the vertices.
        _outMesh->SetTriangles({});
        _outMesh->SetVertices({});
        if (!_outV.empty() && AllFinite(_outV)) {
            _outMesh->SetVertices(_outV);
            _outMesh->SetUvs(_outUV);
            _outMesh->SetColors(_outC);
            _outMesh->SetTriangles(_outI);
            _outMesh->RecalculateBounds();
        }
    }
}

} // namespace qel
