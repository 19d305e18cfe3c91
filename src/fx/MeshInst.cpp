/*
 * Loads a mesh, shows it on a child object and drives that object from the node's age. Init
 * chooses the mesh, texture and material; Compute adds scale, spin and height to the parent's
 * matrix; Draw takes the result apart into the child's placement and sets colour and texture cell
 * through the renderer's overrides. When the mesh cannot be loaded there is no child object, and
 * Draw does nothing.
 */
#include "fx/MeshInst.h"

#include "fx/EffectAssets.h"

#include <cmath>

namespace qel {

void EffectPlayer::MeshInst::Init(EffectPlayer& owner)
{
    Owner = &owner;
    _src = EffectAssets::XMesh(M.MeshFile);
    if (!_src)
        return;
    Go = &owner.Object().CreateChild("Mesh_" + M.MeshFile);
    if (M.Flags & MeshProp::UseBlendMesh) {
        const auto k1 = EffectAssets::XMesh(M.MeshFile1);
        const auto k2 = EffectAssets::XMesh(M.MeshFile2);
        const size_t count = _src->Vertices().size();
        // Keys are blended vertex by vertex, so all three need the same count. Otherwise the first
        // mesh is shown unblended.
        if (k1 && k2 && k1->Vertices().size() == count && k2->Vertices().size() == count) {
            _keys = {_src->Vertices(), k1->Vertices(), k2->Vertices()};
            _blend.resize(count);
            // The blend is written to a copy, as the loaded mesh is also the first key.
            _morph = _src->Clone(_src->Name());
            _morph->MarkDynamic();
        }
    }
    std::string texture;
    if (M.Flags & MeshProp::UseOtherTex)
        texture = M.Texture;
    else
        texture = EffectAssets::XMeshTexture(M.MeshFile).value_or("");
    Renderer = &Go->Add<MeshRenderer>(_morph ? _morph : _src, std::vector{EffectAssets::Material(M, texture)});
    if (M.Flags & MeshProp::UseGroundTex) {
        if (auto ground = EffectPlayer::GroundTexture(owner.RootPosition()))
            Renderer->OwnMaterial()->SetMainTexture(std::move(ground));
    }
    Renderer->CastShadows = false;
    // Hidden until a Draw finds it visible and has it placed.
    Go->SetActive(false);
}

Mat4 EffectPlayer::MeshInst::Compute(const Mat4& parent, float age)
{
    const Mat4 b = parent * M.Local;
    const float a = std::max(0.f, age - M.Begin);
    // Not limited to 1: a call past the node's life carries the linear changes of size and height
    // further.
    const float u = a / std::max(M.Life, 0.0001f);
    Vec3 scale(1);
    if (M.Flags & MeshProp::UseScale)
        scale = Vec3(M.Size.Pc(u, 0.2f * M.Size.Start, 1, false));
    else if (M.Flags & MeshProp::UseSizeXYZ)
        scale = LerpUnclamped(Vec3(1), M.SizeXYZ, u);
    Quat spin = NoRotation;
    if (M.Flags & MeshProp::UseRotate) {
        // Type 6 spins about z, type 4 about x, and other values about y.
        const Vec3 axis = M.RotationType == 6 ? Vec3(0, 0, 1) : M.RotationType == 4 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        spin = AngleAxis(a * M.RotationAngle * 57.29578f, axis);
    }
    // The spin reaches the vertices before the scale, so uneven scaling keeps to the node's axes
    // and does not turn with the mesh.
    Mat4 world = b * glm::scale(Mat4(1), scale) * glm::mat4_cast(spin);
    // Raised along the world's Y, whatever the node's tilt: a height from 1 to 3 adds 2 halfway
    // through.
    if (M.Flags & MeshProp::UseHeight)
        world[3].y += M.Height.x + u * (M.Height.y - M.Height.x);
    return world;
}

void EffectPlayer::MeshInst::Draw(float age, float /*dt*/, Camera* /*camera*/)
{
    if (!Go)
        return;
    const float a = std::max(0.f, age - M.Begin);
    const float u = a / std::max(M.Life, 0.0001f);
    const float alpha = M.Alpha.Pc(u, M.Alpha.Start, 1, true);
    const Placement placement = Placement::FromMatrix(World);
    const Vec3 ls = placement.Scale;
    // A scale below 0.001 on any axis hides the mesh, as does an alpha of 0.
    const bool visible = Alive(age) && alpha > 0 && std::min({ls.x, ls.y, ls.z}) >= 0.001f;
    if (Go->IsActiveSelf() != visible)
        Go->SetActive(visible);
    if (!visible)
        return;

    if (_morph) {
        // The weights add up to 1. With one loop the mesh is key 0 at u = 0, key 1 at 0.5 and key
        // 2 at 1; at u = 2/3 the cosine is -0.5, half key 1 and half key 2. With two loops it is
        // back at key 0 by the end.
        const float e = std::cos(u * Pi * M.MorphLoops);
        const float w0 = std::max(e, 0.f);
        const float w1 = 1 - std::abs(e);
        const float w2 = std::max(-e, 0.f);
        for (size_t i = 0; i < _blend.size(); ++i)
            _blend[i] = _keys[0][i] * w0 + _keys[1][i] * w1 + _keys[2][i] * w2;
        _morph->SetVertices(_blend);
        _morph->RecalculateBounds();
    }
    Go->SetLocal({placement.Position, placement.Rotation, ls});

    MaterialProperties& block = Renderer->Overrides();
    // Colour runs from age 0, not from the node's begin: with a begin of 1 and a life of 3 it is a
    // quarter through when the mesh appears.
    const float c = age / std::max(M.Begin + M.Life, 0.0001f);
    block.SetColor("_Color",
                   {LerpUnclamped(M.ColorStart.R, M.ColorEnd.R, c), LerpUnclamped(M.ColorStart.G, M.ColorEnd.G, c),
                    LerpUnclamped(M.ColorStart.B, M.ColorEnd.B, c), alpha});
    // The product is taken in 64 bits so that large counts cannot overflow. A single cell needs no
    // offset.
    if ((M.Flags & MeshProp::UseSequence) && int64_t(M.Cols) * M.Rows > 1) {
        const int f = Frame(age, (M.Flags & MeshProp::UseSequenceLoop) != 0);
        const float cols = static_cast<float>(M.Cols);
        const float rows = static_cast<float>(M.Rows);
        block.SetTextureScale("_MainTex", {1 / cols, 1 / rows});
        // Cell 5 of a sheet of 4 columns and 2 rows gives the scale (0.25, 0.5) and the offset
        // (0.25, 0.5).
        block.SetTextureOffset(
            "_MainTex", {static_cast<float>(f % M.Cols) / cols, static_cast<float>((f / M.Cols) % M.Rows) / rows});
    }
}

void EffectPlayer::MeshInst::Dispose()
{
    Inst::Dispose();
    _morph.reset();
}

} // namespace qel
